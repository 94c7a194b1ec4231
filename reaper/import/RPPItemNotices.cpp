#include "reaper/import/RPPItemNotices.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/log/ConversionLog.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/messages/UserMessageKey.hpp"
#include "core/model/DAWFormat.hpp"
#include "core/model/QVXMediaClassifier.hpp"
#include "reaper/import/RPPTrackBookkeeping.hpp"
#include "reaper/read/RPPItem.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace mavrelund::RPPToQVXAdapter {

namespace {

std::string printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The log keeps the value in full: a rate of 1.0002 is logged as such.
std::string shortest(double value) {
    char buffer[64];
    const auto done = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, done.ptr);
}

struct Notices {
    const RPPItem& item;
    const std::string& clipName;
    const std::string& trackName;
    RPPPreflightReport& report;

    std::optional<UserMessage> message(std::optional<UserMessageKey> key) const {
        if (!key)
            return std::nullopt;
        return clipNotice(*key, clipName, trackName, messageTarget(report.targetDAWFormat()));
    }

    void warn(std::string category, std::string text, std::optional<UserMessageKey> key) const {
        report.addWarning(std::move(category), trackName, item.name, item.position, std::nullopt,
                          message(key), std::move(text));
    }
};

}  // namespace

bool reportItemNotices(const RPPItem& item, bool isVideo, const std::string& clipName,
                       const std::string& trackName, bool playlistsFromTakes,
                       RPPPreflightReport& report) {
    const Notices notices{item, clipName, trackName, report};
    if (item.hasItemFX)
        notices.warn("Item FX",
                     "Item-level FX dropped — apply FX to take in Reaper before exporting",
                     UserMessageKey::clip_itemFx);
    if (item.isReversed)
        notices.warn("Reversed clip",
                     "Reversed take — reversed playback isn't carried; render/reverse the take "
                     "in Reaper before exporting",
                     UserMessageKey::clip_reversed);
    if (item.phaseInverted)
        notices.warn("Phase invert",
                     "Inverted polarity — not carried; commit/render the take in Reaper before "
                     "exporting",
                     UserMessageKey::clip_polarity);

    if (std::abs(item.playRate - 1.0) > 1e-4) {
        const std::string rate = printed("%.4g", item.playRate);
        if (isVideo)
            notices.warn("Video playrate",
                         "PLAYRATE " + rate +
                             " dropped — video clips can't be retimed; glue the clip in Reaper "
                             "first to bake the speed change.",
                         UserMessageKey::clip_videoRetimed);
        else
            ConversionLog::log("[PLAYRATE] " + trackName + ": " + item.name + ", rate " +
                               shortest(item.playRate) + " (" +
                               (item.preservePitch == 1 ? "preserve pitch" : "vary pitch") +
                               ") retained in QVX");
    }
    if (isVideo && item.muted)
        notices.warn("Video mute",
                     "Muted video clip placed un-muted — video clips carry no mute. Delete the "
                     "clip in Reaper if it shouldn't appear.",
                     UserMessageKey::clip_videoMuted);
    if (std::abs(item.pitchOffset) > 1e-4) {
        const std::string semitones = printed("%+.2f", item.pitchOffset);
        if (isVideo)
            notices.warn("Pitch offset", "Pitch offset " + semitones + " semitones dropped",
                         std::nullopt);
        else
            ConversionLog::log("[Pitch offset] " + trackName + ": " + item.name + ", " + semitones +
                               " semitones retained in QVX");
    }
    if (!isVideo && std::abs(item.pan) > 0.001)
        notices.warn("Item pan",
                     "Item pan " + printed("%+.0f%%", item.pan * 100.0) +
                         " dropped — clip pan isn't carried; use track pan or automation "
                         "instead.",
                     UserMessageKey::clip_pan);
    if (item.takeCount >= 2) {
        const std::string count = std::to_string(item.takeCount);
        report.addInfo(
            "Multi-take", trackName, item.name, item.position, std::nullopt, std::nullopt,
            playlistsFromTakes ? count +
                                     " takes on a fixed-lane track — active take kept (lanes carry "
                                     "the comping)"
                               : count +
                                     " takes — active take kept (Takes → Playlists disabled in the "
                                     "filter)");
    }

    const bool recognised = QVXMediaClassifier::mediaExtensions().contains(
                                QVXMediaClassifier::fileExtension(item.sourceFile)) ||
                            item.isVideo ||
                            item.sourceAvailability != QVXMediaAvailability::unknown;
    if (recognised)
        return true;
    RPPPreflightReport::Entry entry(
        RPPPreflightReport::Entry::Severity::warn, "Unsupported media source", trackName, item.name,
        item.position,
        "Source '" + item.sourceFile +
            "' has no recognized media declaration or file extension; its clip could not be "
            "imported.",
        "source.sectionOmitted", "The source media declaration and file type are not recognized",
        item.sourceFile);
    report.entries.push_back(std::move(entry));
    return false;
}

}  // namespace mavrelund::RPPToQVXAdapter
