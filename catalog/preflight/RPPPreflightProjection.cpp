#include "catalog/preflight/RPPPreflightProjection.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/log/ConversionLog.hpp"
#include "core/model/QVXBus.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <algorithm>
#include <set>
#include <utility>
#include "platform/text/TextKey.hpp"

namespace mavrelund {

namespace {

std::string identityErrorText(const std::vector<std::string>& diagnostics) {
    std::string text = "RPP MIDI pool identity is ambiguous; no output was written.\n";
    for (std::size_t i = 0; i < diagnostics.size(); ++i) {
        if (i > 0)
            text += "\n";
        text += diagnostics[i];
    }
    return text;
}

bool inSet(const std::optional<std::string>& id, const std::set<TextKey>& ids) {
    return id && ids.contains(TextKey(*id));
}

std::int64_t count(std::size_t n) {
    return static_cast<std::int64_t>(n);
}

}  // namespace

namespace RPPPreflightProjection {

bool isVideoTrack(const QVXTrack& track) {
    return track.kind.wireName() == "video";
}

Statistics::Statistics(const std::vector<QVXTrack>& tracks, const std::vector<QVXBus>& buses,
                       const std::vector<QVXPoolFile>& poolFiles, std::int64_t sampleRate) {
    trackCount = count(tracks.size());
    busCount = count(buses.size());
    std::set<TextKey> videoFiles;
    std::int64_t latestEnd = 0;
    for (const QVXTrack& track : tracks) {
        clipCount += count(track.clips.size());
        sendCount += count(track.sends.size());
        for (const QVXNestedClip& clip : track.clips) {
            fadeCount += count(clip.fades.size());
            latestEnd = std::max(latestEnd, clip.end);
        }
        if (isVideoTrack(track)) {
            ++videoTrackCount;
            videoClipCount += count(track.clips.size());
            for (const QVXNestedClip& clip : track.clips)
                videoFiles.emplace(clip.sourceFile.value_or(""));
        }
    }
    videoFileCount = count(videoFiles.size());
    audioFileCount = count(std::count_if(poolFiles.begin(), poolFiles.end(),
                                         [](const QVXPoolFile& file) { return !file.isVideo(); }));
    if (latestEnd >= 1 && sampleRate >= 1)
        sessionLengthSeconds = static_cast<double>(latestEnd) / static_cast<double>(sampleRate);
}

}  // namespace RPPPreflightProjection

RPPMIDIPoolIdentityError::RPPMIDIPoolIdentityError(std::vector<std::string> diagnostics)
    : Error(identityErrorText(diagnostics)), diagnostics_(std::move(diagnostics)) {}

namespace {

// The counts a refresh takes over from the tracks alone; video and the session length come
// from the whole session.
void applyTrackCounts(RPPPreflightReport& report,
                      const RPPPreflightProjection::Statistics& statistics) {
    report.trackCount = statistics.trackCount;
    report.busCount = statistics.busCount;
    report.clipCount = statistics.clipCount;
    report.fadeCount = statistics.fadeCount;
    report.sendCount = statistics.sendCount;
    report.videoTrackCount = statistics.videoTrackCount;
    report.audioFileCount = statistics.audioFileCount;
}

}  // namespace

void RPPPreflightReport::apply(const RPPPreflightProjection::Statistics& statistics) {
    applyTrackCounts(*this, statistics);
    videoClipCount = statistics.videoClipCount;
    videoFileCount = statistics.videoFileCount;
    sessionLengthSeconds = statistics.sessionLengthSeconds;
}

void RPPPreflightReport::removeDiagnostics(const std::set<std::string>& removedTrackIDs) {
    if (removedTrackIDs.empty())
        return;
    const std::set<TextKey> trackIDs(removedTrackIDs.begin(), removedTrackIDs.end());
    std::erase_if(entries, [&](const Entry& entry) {
        return inSet(entry.ownerTrackID, trackIDs) || inSet(entry.relatedTrackID, trackIDs);
    });
    std::erase_if(retainedReadIssues, [&](const QVXSourceReadIssue& issue) {
        return inSet(issue.ownerTrackID, trackIDs) || inSet(issue.relatedTrackID, trackIDs);
    });
    std::erase_if(sourceIssueLedger,
                  [&](const auto& row) { return inSet(row.first.ownerTrackID, trackIDs); });
}

void RPPPreflightReport::refreshStatistics(const QVXSession& session,
                                           const std::set<std::string>& trackIDs) {
    removeDiagnostics(trackIDs);
    const RPPPreflightProjection::Statistics statistics(session.tracks, session.buses,
                                                        session.poolFiles, session.sampleRate);
    applyTrackCounts(*this, statistics);
    videoClipCount = count(session.videoClips.size());
    std::set<TextKey> files;
    for (const QVXVideoClip& clip : session.videoClips)
        files.emplace(clip.sourcePoolID ? *clip.sourcePoolID : clip.sourceFile);
    videoFileCount = count(files.size());
}

void RPPPreflightReport::recordSourceIssues(const std::vector<Entry>& sourceEntries) {
    for (const Entry& entry : sourceEntries)
        sourceIssueLedger[entry.sourceIssueCopy()].push_back(entry.insertContentOwner);
}

void RPPPreflightReport::logDeferredLines(
    const std::unordered_set<QVXInsertReportOwner>& omitted) const {
    for (const Entry& entry : entries) {
        if (entry.insertContentOwner && omitted.contains(*entry.insertContentOwner))
            continue;
        if (entry.deferredLogLine)
            ConversionLog::log(*entry.deferredLogLine);
    }
}

void RPPPreflightReport::checkMIDIPoolIdentity() const {
    std::vector<std::string> diagnostics;
    for (const Entry& entry : entries) {
        if (entry.severity == Entry::Severity::error &&
            (entry.category == "MIDI pool conflict" || entry.category == "MIDI pool owner"))
            diagnostics.push_back(entry.description());
    }
    if (!diagnostics.empty())
        throw RPPMIDIPoolIdentityError(std::move(diagnostics));
}

}  // namespace mavrelund
