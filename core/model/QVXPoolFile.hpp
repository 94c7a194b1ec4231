#pragma once

#include "core/model/AudioFileInfo.hpp"
#include "core/model/QVXMediaAvailability.hpp"
#include "core/model/QVXMediaKind.hpp"
#include "platform/EnumRaw.hpp"
#include "platform/FieldList.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// How the channels of a multichannel file are meant; carried for the targets.
enum class QVXAudioChannelMeaning { speakerLayout, independentInputs, unclassified };
MAVRELUND_ENUM_RAW(QVXAudioChannelMeaning, {QVXAudioChannelMeaning::speakerLayout, "speakerLayout"},
                   {QVXAudioChannelMeaning::independentInputs, "independentInputs"},
                   {QVXAudioChannelMeaning::unclassified, "unclassified"})

// A named region of a pool file, in (possibly fractional) samples of the file.
struct QVXPoolFileRegion {
    std::string name;
    double startSamples = 0;
    double lengthSamples = 0;
    double originSeconds = 0;

    bool operator==(const QVXPoolFileRegion&) const = default;
};
MAVRELUND_FIELDS(QVXPoolFileRegion, name, startSamples, lengthSamples, originSeconds)

// One audio or video file of the session pool. It has no equality of its own.
//
// `cachedAudioInfo` holds the facts read from the file at `path`: change the path with
// setPath(), which forgets the facts when the path really changes. `isOurOwnFile` and
// `cachedAudioInfo` live in memory only and never travel in a QVX document.
struct QVXPoolFile {
    // The pool identity that clips name in `sourcePoolID`.
    std::optional<std::string> id;
    std::string path;
    std::optional<std::string> originalPath;
    std::optional<std::string> name;
    // The name under which the source retains the file as a pool item of its own.
    std::optional<std::string> retainedName;
    std::vector<QVXPoolFileRegion> regions;
    std::optional<double> originSeconds;
    std::optional<std::int64_t> durationFrames;
    std::optional<std::int64_t> durationSamples;
    std::optional<std::int64_t> fileFrameCountHint;
    std::optional<QVXAudioChannelMeaning> channelMeaning;
    // WAV extensible channel mask: one bit per speaker.
    std::optional<std::uint32_t> speakerMaskHint;
    std::optional<std::vector<std::string>> channelNamesHint;
    std::optional<std::int64_t> channelsHint;
    bool channelsHintIsEstimated = false;
    std::optional<std::int64_t> sampleRateHint;
    std::optional<std::int64_t> bitDepthHint;
    QVXMediaKind declaredKind = QVXMediaKind::unknown;
    QVXMediaAvailability declaredAvailability = QVXMediaAvailability::unknown;
    bool isOurOwnFile = false;
    std::optional<AudioFileInfo> cachedAudioInfo;

    // The fields that it does not take start absent (and the estimate flag false); callers
    // that know them assign them afterwards.
    QVXPoolFile(std::optional<std::string> id, std::string path,
                std::optional<std::string> originalPath, std::optional<std::string> name,
                std::vector<QVXPoolFileRegion> regions, std::optional<double> originSeconds,
                std::optional<std::int64_t> durationFrames,
                std::optional<std::int64_t> durationSamples,
                std::optional<std::int64_t> fileFrameCountHint,
                std::optional<std::int64_t> channelsHint,
                std::optional<std::int64_t> sampleRateHint,
                std::optional<std::int64_t> bitDepthHint, QVXMediaKind declaredKind,
                QVXMediaAvailability declaredAvailability, bool isOurOwnFile,
                std::optional<AudioFileInfo> cachedAudioInfo);

    // Stores `newPath`; a path that differs from the current one (byte for byte) forgets the
    // cached audio facts, an equal one keeps them.
    void setPath(std::string newPath);

    // `name` when present, even when empty; else the last component of `path`.
    std::string displayName() const;
    // The declared kind when it is audio or video; else audio for a file with a sample
    // length or cached audio facts, video for one with a frame length; else the kind its
    // path's extension gives.
    QVXMediaKind mediaKind() const;
    bool isVideo() const { return mediaKind() == QVXMediaKind::video; }

    // The pool files grouped under their display names, in order within each group.
    static std::map<TextKey, std::vector<QVXPoolFile>> indexByName(
        const std::vector<QVXPoolFile>& files);
    // The pool files grouped under their ids, in order; files without an id share the
    // absent key.
    static std::map<std::optional<TextKey>, std::vector<QVXPoolFile>> indexByID(
        const std::vector<QVXPoolFile>& files);

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXPoolFile();
    QVXPoolFile(const QVXPoolFile&);
    QVXPoolFile(QVXPoolFile&&) noexcept;
    QVXPoolFile& operator=(const QVXPoolFile&);
    QVXPoolFile& operator=(QVXPoolFile&&) noexcept;
    ~QVXPoolFile();
};
MAVRELUND_FIELDS(QVXPoolFile, id, path, originalPath, name, retainedName, regions, originSeconds,
                 durationFrames, durationSamples, fileFrameCountHint, channelMeaning,
                 speakerMaskHint, channelNamesHint, channelsHint, channelsHintIsEstimated,
                 sampleRateHint, bitDepthHint, declaredKind, declaredAvailability, isOurOwnFile,
                 cachedAudioInfo)

}  // namespace mavrelund
