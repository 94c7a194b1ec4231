#include "core/notices/QVXSourceReadNotices.hpp"
#include "core/geometry/QVXPluginInputRouting.hpp"

#include "core/log/ConversionLog.hpp"
#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

#include <map>
#include <set>

namespace mavrelund {

namespace QVXSourceReadNotices {

namespace {

const std::map<std::string, std::pair<std::string, std::string>, std::less<>>& copyTable() {
    static const auto table = [] {
        const std::vector<
            std::pair<std::string, std::vector<std::pair<std::vector<std::string>, std::string>>>>
            groups = {
                {"Video",
                 {{{"Video"}, "Video clips"},
                  {{"Video engine settings"}, "Video settings"},
                  {{"Video media bindings"}, "Video files"}}},
                {"Outputs",
                 {{{"Hardware output", "Hardware output bindings"}, "Hardware outputs"},
                  {{"Devices"}, "Device setup"}}},
                {"Routing",
                 {{{"Output routing"}, "Output routing"},
                  {{"Routing"}, "Routing"},
                  {{"Send"}, "Sends"}}},
                {"Tracks",
                 {{{"Track timebase"}, "Timebase"},
                  {{"Track Versions", "Track Version allocation"}, "Track versions"},
                  {{"Track data"}, "Track data"}}},
                {"Groups", {{{"Track groups"}, "Track groups"}, {{"VCA"}, "VCA"}}},
                {"Panning",
                 {{{"Grouped pan offsets"}, "Grouped pan"},
                  {{"Project pan law", "Track pan law"}, "Pan law"},
                  {{"Track pan"}, "Pan"}}},
                {"Volume", {{{"Track volume", "Master volume"}, "Volume"}}},
                {"Automation",
                 {{{"Track volume automation", "Track mute automation", "Track pan automation",
                    "Track right pan automation", "Surround pan automation", "Clip gain automation",
                    "Send volume automation", "Send pan automation", "Send mute automation"},
                   "Automation"}}},
                {"Source structure", {{{"PTX source owner"}, "Unreadable source part"}}},
                {"Clip groups", {{{"Clip groups"}, "Clip groups"}}},
                {"Fades",
                 {{{"Fades", "Fade data", "Fade"}, "Fades"}, {{"Clip fade"}, "Clip fades"}}},
                {"Crossfades", {{{"Crossfade", "Crossfade editor state"}, "Crossfades"}}},
                {"MIDI",
                 {{{"MIDI playlist ownership"}, "MIDI playlists"},
                  {{"MIDI part"}, "MIDI part"},
                  {{"MIDI events"}, "MIDI events"},
                  {{"MIDI track data"}, "MIDI track data"},
                  {{"MIDI pool conflict", "MIDI pool owner", "MIDI source end"}, "MIDI items"}}},
                {"Plug-ins",
                 {{{"Plug-in insert rack", "Plug-in input send"}, "Plug-in inserts"},
                  {{"Plug-in automation", "PTX plug-in automation"}, "Plug-in automation"}}},
                {"Folders", {{{"Folder membership"}, "Folder membership"}}},
                {"Clips",
                 {{{"Audio source clock"}, "Clip timing"},
                  {{"Clip gain", "Clip gain curve"}, "Clip gain"},
                  {{"Audio placements", "Audio clip", "Clip placement"}, "Clips"},
                  {{"Clip take"}, "Takes"},
                  {{"Clip sync"}, "Clip sync"}}},
                {"Media",
                 {{{"Audio pool metadata"}, "Audio metadata"},
                  {{"Media copy", "Unsupported media source"}, "Media files"},
                  {{"Project Bay identity"}, "Project Bay items"},
                  {{"Detached audio files"}, "Detached audio files"},
                  {{"Audio media bindings"}, "Audio files"},
                  {{"Unused media pool"}, "Unused media"},
                  {{"Video media pool"}, "Video files"}}},
                {"Media links", {{{"Relink override"}, "Media links"}}},
                {"Session settings",
                 {{{"Recording format"}, "Recording format"},
                  {{"Session settings"}, "Session settings"}}},
                {"Colours", {{{"Event colour palette"}, "Colours"}}},
                {"Markers", {{{"Markers"}, "Markers"}}},
                {"View",
                 {{{"Window layout", "Project layout", "WindowLayouts", "ProjectLayouts",
                    "UWindowLayout"},
                   "Window layout"}}},
                {"Project info",
                 {{{"Project metadata", "Metadata", "PAppVersion", "Version", "ComputerGuid",
                    "FAttributes", "CmString"},
                   "Project info"}}},
            };
        std::map<std::string, std::pair<std::string, std::string>, std::less<>> rows;
        for (const auto& [section, entries] : groups)
            for (const auto& [keys, subject] : entries)
                for (const auto& key : keys)
                    rows.emplace(key, std::make_pair(section, subject));
        return rows;
    }();
    return table;
}

constexpr std::string_view sectionOmitted = "source.sectionOmitted";

}  // namespace

std::pair<std::string, std::string> copyTexts(std::string_view section) {
    const auto& table = copyTable();
    if (auto found = table.find(section); found != table.end())
        return found->second;
    ConversionLog::log("[Source message classification] Unmapped section=" + std::string(section) +
                       "; raw issue retained.");
    return {"Source structure", "Unreadable source part"};
}

QVXConversionNotice conversionNotice(const QVXSourceReadIssue& issue) {
    const std::string& subjectOrSection = issue.subject.empty() ? issue.section : issue.subject;
    if (!issue.problem) {
        const std::string explanation = issue.section + " could not be converted and was left out.";
        std::string message = explanation;
        if (!issue.subject.empty())
            message += " " + issue.subject + ".";
        message += " " + issue.detail;
        return QVXConversionNotice(std::move(message), std::string(sectionOmitted), explanation,
                                   subjectOrSection);
    }
    return QVXConversionNotice(issue.detail, *issue.problem, issue.detail, subjectOrSection);
}

QVXConversionNotice conversionNotice(const QVXSourceReadIssue& issue, UserMessageTarget target) {
    QVXConversionNotice notice = conversionNotice(issue);
    if (issue.presentation) {
        UserMessage message = *issue.presentation;
        message.target = target;
        notice.userMessage = std::move(message);
        return notice;
    }
    if (issue.problem && *issue.problem != sectionOmitted)
        return notice;

    const std::string& section = issue.section;
    std::optional<UserMessageKey> key = UserMessageKey::source_partNotRead;
    std::map<std::string, std::string> values;
    if (!issue.problem) {
        if (section == "Audio pool metadata") {
            key.reset();
            values["logOnlyCode"] = "source.retainedPoolClock";
        } else if (section == "Relink override" || section == "Crossfade editor state") {
            key.reset();
        } else if (section == "Video engine settings" && target != UserMessageTarget::proTools) {
            key.reset();
            values["logOnlyCode"] = "source.independentVideoSettings";
        } else if (section == "Fade data") {
            key = UserMessageKey::clip_fadeNotWritten;
        } else if (section == "Crossfade") {
            key = UserMessageKey::clip_crossfadeDropped;
        } else if (section == "Media copy") {
            key = UserMessageKey::media_unreadable;
        }
    } else if (section == "Event colour palette") {
        key.reset();
    } else if (section == "Crossfade") {
        key = UserMessageKey::clip_crossfadeDropped;
    }
    const auto [userSection, userSubject] = copyTexts(section);
    UserMessage message(key, issue.subject.empty() ? userSubject : issue.subject,
                        section == "Crossfade" ? std::string() : userSection, 1, target,
                        std::nullopt, 0, std::move(values));
    notice.userMessage = std::move(message);
    return notice;
}

QVXConversionNotice targetNotice(const QVXSourceReadIssue& issue, std::int64_t index,
                                 UserMessageTarget target) {
    QVXConversionNotice notice = conversionNotice(issue, target);
    if (notice.userMessage && notice.userMessage->key == UserMessageKey::clip_crossfadeDropped &&
        notice.userMessage->values.count("fadeIdentity") == 0)
        notice.userMessage->values["diagnosticOccurrence"] =
            "sourceReadIssue:" + std::to_string(index);
    return notice;
}

QVXSourceReadIssue withInsertContentOwner(const QVXSourceReadIssue& issue,
                                          std::optional<QVXInsertReportOwner> owner) {
    QVXSourceReadIssue copy = issue;
    copy.insertContentOwner = std::move(owner);
    return copy;
}

}  // namespace QVXSourceReadNotices

namespace {

bool isColourPaletteOmission(const QVXSourceReadIssue& issue) {
    return issue.section == "Event colour palette" && issue.problem == "source.sectionOmitted";
}

}  // namespace

std::vector<QVXSourceReadIssue> liveSourceReadIssues(const QVXSession& session) {
    std::set<TextKey> ids;
    for (const auto& poolClip : session.poolClips)
        ids.emplace(poolClip.id);
    std::vector<QVXSourceReadIssue> live;
    for (const auto& issue : session.sourceReadIssues)
        if (!issue.poolClipID || ids.count(TextKey(*issue.poolClipID)) > 0)
            live.push_back(issue);
    return live;
}

std::vector<QVXConversionNotice> sourceReadNotices(const QVXSession& session) {
    std::vector<QVXConversionNotice> notices;
    for (const auto& issue : liveSourceReadIssues(session))
        if (!isColourPaletteOmission(issue))
            notices.push_back(QVXSourceReadNotices::conversionNotice(issue));
    return notices;
}

std::vector<QVXConversionNotice> sourceReadNotices(const QVXSession& session,
                                                   UserMessageTarget target) {
    std::vector<QVXConversionNotice> notices;
    std::int64_t index = 0;
    for (const auto& issue : liveSourceReadIssues(session))
        if (!isColourPaletteOmission(issue))
            notices.push_back(QVXSourceReadNotices::targetNotice(issue, index++, target));
    return notices;
}

std::optional<QVXConversionNotice> poolReadFailureNotice(const QVXSession& session,
                                                         const std::string& source) {
    const auto found = session.poolReadFailures.find(source);
    if (found == session.poolReadFailures.end() || found->second.empty())
        return std::nullopt;
    const auto& items = found->second;
    const std::string explanation = std::to_string(items.size()) +
                                    " pool-only items could not be read from this " + source +
                                    " project and were skipped.";
    std::string joined;
    for (std::size_t i = 0; i < items.size(); ++i)
        joined += (i > 0 ? ", " : "") + items[i];
    return QVXConversionNotice(explanation + " " + joined, "qvx.poolReadFailure", explanation,
                               joined);
}

std::vector<QVXConversionNotice> poolReadFailureNotices(const QVXSession& session) {
    std::vector<QVXConversionNotice> notices;
    for (const auto& [source, items] : session.poolReadFailures)
        if (auto notice = poolReadFailureNotice(session, source))
            notices.push_back(std::move(*notice));
    return notices;
}

std::vector<QVXConversionNotice> readNotices(const QVXSession& session, UserMessageTarget target) {
    // The plug-in input passes may add read issues of their own, so the target notices come
    // from a prepared copy; the pool read failures are the session's as given.
    const QVXSession prepared = repairFolderMembership(dropUnresolvedInsertRacks(session));
    std::vector<QVXConversionNotice> notices = poolReadFailureNotices(session);
    for (QVXConversionNotice& notice : sourceReadNotices(prepared, target))
        notices.push_back(std::move(notice));
    for (const QVXSourceInsertReadDiagnostic& diagnostic : prepared.sourceInsertReadDiagnostics) {
        if (std::optional<QVXConversionNotice> notice = diagnostic.conversionNotice(target))
            notices.push_back(std::move(*notice));
    }
    return notices;
}

}  // namespace mavrelund
