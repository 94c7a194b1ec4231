#include "reaper/import/RPPItemReadGuards.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/model/QVXMediaClassifier.hpp"
#include "platform/text/TextCase.hpp"
#include "reaper/import/RPPClipPlacementGuards.hpp"
#include "reaper/read/RPPNumericDomain.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>
#include <cmath>

namespace mavrelund::RPPToQVXAdapter {

namespace {

constexpr double twoTo63 = 9223372036854775808.0;
constexpr const char* curveMessage = "The curve contains an unreadable point.";

void addOmission(RPPPreflightReport& report, std::string category, const std::string& message,
                 std::string subject) {
    report.entries.emplace_back(RPPPreflightReport::Entry::Severity::warn, std::move(category),
                                std::nullopt, std::nullopt, std::nullopt, message,
                                "source.sectionOmitted", message, std::move(subject));
}

double sampleResolution(std::int64_t sampleRate) {
    return std::max(1.0, static_cast<double>(sampleRate));
}

bool fadeReadable(const RPPFade& fade, double rate) {
    if (!isRepresentable(fade.time, rate) || !isRepresentable(fade.shape, 1.0) ||
        !(std::fabs(fade.shape) < twoTo63) || !isRepresentable(fade.curveType, 1.0))
        return false;
    if (fade.sourceFields) {
        for (const double value : *fade.sourceFields) {
            if (!std::isfinite(value))
                return false;
        }
    }
    return true;
}

bool curveReadable(const std::vector<RPPEnvPoint>& points, double valueScale, double rate) {
    return allPointsReadable(points, valueScale, false, rate);
}

}  // namespace

bool itemIsVideo(const RPPItem& item) {
    if (item.isVideo) {
        const std::string extension = QVXMediaClassifier::fileExtension(item.sourceFile);
        if (QVXMediaClassifier::audioExtensions().contains(Text::lowercased(extension)))
            return false;
    }
    const QVXMediaKind declared = item.isVideo ? QVXMediaKind::video : QVXMediaKind::unknown;
    return QVXMediaClassifier::kind(item.sourceFile, declared) == QVXMediaKind::video;
}

bool itemPlacementReadable(const RPPItem& item, std::int64_t sampleRate, double rate) {
    if (std::isnan(item.length) || item.length < 0)
        return false;
    for (const double value :
         {item.position, item.length, item.soffs, item.position + item.length}) {
        if (!isRepresentable(value, rate))
            return false;
    }
    if (itemIsVideo(item))
        return true;
    return std::isfinite(item.playRate) && item.playRate > 0 && std::isfinite(item.pitchOffset) &&
           isRepresentable(item.pan, 100.0) &&
           isRepresentable(item.soffs, sampleResolution(sampleRate));
}

std::optional<RPPItem> guardItem(const RPPItem& item, const std::string& ownerLabel,
                                 std::int64_t sampleRate, bool laneRequired,
                                 RPPPreflightReport& report, double rate) {
    const std::string subject = ownerLabel + ": " + item.name;
    if (!itemPlacementReadable(item, sampleRate, rate) ||
        (laneRequired && !std::isfinite(item.ypos))) {
        addOmission(report, "Clip placement",
                    "The clip timing, lane or required playback setting could not be read; only "
                    "that placement was left out.",
                    subject);
        return std::nullopt;
    }
    RPPItem guarded = item;
    if (!std::isfinite(item.volume)) {
        addOmission(report, "Clip gain",
                    "The clip gain could not be read; the clip was retained without that gain "
                    "setting.",
                    subject);
    }
    if (!std::all_of(item.volumeEnvelope.begin(), item.volumeEnvelope.end(),
                     [rate](const RPPEnvPoint& point) {
                         return isRepresentable(point.position, rate) && std::isfinite(point.value);
                     })) {
        addOmission(report, "Clip gain automation", curveMessage, subject);
        guarded.volumeEnvelope.clear();
    }

    if (!item.takes.empty()) {
        const auto last = static_cast<std::int64_t>(item.takes.size()) - 1;
        const auto active =
            static_cast<std::size_t>(std::clamp<std::int64_t>(item.activeTakeIndex, 0, last));
        std::vector<RPPTake> takes;
        std::optional<std::size_t> newActive;
        for (std::size_t k = 0; k < item.takes.size(); ++k) {
            const RPPTake& take = item.takes[k];
            if (k == active) {
                newActive = takes.size();
                takes.push_back(take);
                continue;
            }
            const std::string takeSubject = subject + ", take " + std::to_string(k + 1);
            const bool timingReadable = std::isfinite(take.playRate) && take.playRate > 0 &&
                                        std::isfinite(take.pitchOffset) &&
                                        isRepresentable(take.pan, 100.0) &&
                                        isRepresentable(take.soffs, sampleResolution(sampleRate));
            if (!timingReadable) {
                addOmission(report, "Clip take",
                            "The take timing or required playback setting could not be read; "
                            "only that alternative was left out.",
                            takeSubject);
                continue;
            }
            if (!std::isfinite(take.volume)) {
                addOmission(report, "Clip gain",
                            "The take gain could not be read; the take was retained without "
                            "that gain setting.",
                            takeSubject);
            }
            takes.push_back(take);
        }
        // The active take keeps its place among the takes that remain.
        guarded.takes = std::move(takes);
        // The count stays the number of takes the item holds.
        guarded.takeCount = static_cast<std::int64_t>(guarded.takes.size());
        guarded.activeTakeIndex = static_cast<std::int64_t>(newActive.value_or(0));
    }

    for (const bool fadeIn : {true, false}) {
        RPPFade& fade = fadeIn ? guarded.fadeIn : guarded.fadeOut;
        if (fadeReadable(fade, rate))
            continue;
        const std::string which = fadeIn ? "fade-in" : "fade-out";
        fade = RPPFade();
        addOmission(report, "Clip fade",
                    "The clip " + which + " could not be read; only that fade was left out.",
                    subject + ", " + which);
    }

    if (item.snapoffs && !isRepresentable(*item.snapoffs, sampleResolution(sampleRate))) {
        guarded.snapoffs = std::nullopt;
        addOmission(report, "Clip sync",
                    "The clip sync offset could not be read; only that setting was left out.",
                    subject);
    }
    return guarded;
}

std::vector<RPPProjectBayItem> guardRetainedItems(const std::vector<RPPProjectBayItem>& items,
                                                  const RPPProject& project,
                                                  RPPPreflightReport& report, double rate) {
    std::vector<RPPProjectBayItem> kept;
    for (const RPPProjectBayItem& bayItem : items) {
        RPPPreflightReport fresh;
        std::optional<RPPItem> guarded = guardItem(bayItem.item, "Project Bay: " + bayItem.name,
                                                   project.sampleRate, false, fresh, rate);
        if (!guarded) {
            report.retainedReadFailures.push_back(bayItem.name);
            continue;
        }
        const std::string poolClipID = "rpp-retained:" + Text::uppercased(bayItem.id);
        for (const RPPPreflightReport::Entry& entry : fresh.entries) {
            report.retainedReadIssues.emplace_back(entry.category, entry.subject.value_or(""),
                                                   entry.message, std::nullopt, poolClipID,
                                                   std::nullopt, std::nullopt);
        }
        RPPProjectBayItem keptItem = bayItem;
        keptItem.item = std::move(*guarded);
        kept.push_back(std::move(keptItem));
    }
    return kept;
}

RPPProject guardProjectItems(const RPPProject& project, RPPPreflightReport& report) {
    const double rate = RPPNumericDomain::conversionRate(project);
    RPPProject guarded = project;
    for (RPPTrack& track : guarded.tracks) {
        const std::size_t before = report.entries.size();
        const std::int64_t lanes =
            track.itemLanes ? *track.itemLanes : static_cast<std::int64_t>(track.laneNames.size());
        const bool laneRequired = track.freeMode == 2 && lanes > 1;
        std::vector<RPPItem> items;
        items.reserve(track.items.size());
        for (const RPPItem& item : track.items) {
            if (item.isMIDI) {
                items.push_back(item);
                continue;
            }
            if (std::optional<RPPItem> kept =
                    guardItem(item, track.name, project.sampleRate, laneRequired, report, rate))
                items.push_back(std::move(*kept));
        }
        track.items = std::move(items);
        report.assignOwnerTrackID(track.sourceIdentity, before);
    }
    guarded.retainedItems = guardRetainedItems(project.retainedItems, project, report, rate);
    return guarded;
}

RPPAuxRecv guardReceiveEnvelopes(const RPPAuxRecv& receive, const std::string& receiveLabel,
                                 RPPPreflightReport& report, double rate) {
    RPPAuxRecv guarded = receive;
    struct Curve {
        std::vector<RPPEnvPoint>& points;
        double valueScale;
        const char* category;
    };
    for (const Curve& curve : {Curve{guarded.volEnvelope, 1.0, "Send volume automation"},
                               Curve{guarded.panEnvelope, 100.0, "Send pan automation"},
                               Curve{guarded.muteEnvelope, 1.0, "Send mute automation"}}) {
        if (curveReadable(curve.points, curve.valueScale, rate))
            continue;
        curve.points.clear();
        addOmission(report, curve.category, curveMessage, receiveLabel);
    }
    return guarded;
}

}  // namespace mavrelund::RPPToQVXAdapter
