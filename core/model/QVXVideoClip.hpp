#pragma once

#include "core/model/QVXFade.hpp"
#include "platform/Bytes.hpp"
#include "platform/FieldList.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXNestedClip;

// The REAPER item properties of a video item, kept with its clip so that a REAPER target can
// write the item back.
struct QVXVideoItemProperties {
    bool loop = false;
    std::vector<QVXFade> fades;
    std::optional<std::vector<double>> rppFadeInFields;
    std::optional<std::vector<double>> rppFadeOutFields;
    std::optional<bool> rppFadeNewParameters;

    QVXVideoItemProperties() = default;
    // The five item fields of a model clip.
    explicit QVXVideoItemProperties(const QVXNestedClip& clip);

    bool operator==(const QVXVideoItemProperties&) const = default;
};
MAVRELUND_FIELDS(QVXVideoItemProperties, loop, fades, rppFadeInFields, rppFadeOutFields,
                 rppFadeNewParameters)

// One video clip on the timeline, on the track named by `trackID`.
struct QVXVideoClip {
    std::string trackID;
    std::string trackName;
    // The media file as the source names it.
    std::string sourceFile;
    std::optional<std::string> sourcePoolID;
    std::int64_t timelineStartFrames = 0;
    std::int64_t timelineStartSamples = 0;
    std::int64_t sourceInFrames = 0;
    std::int64_t sourceInSamples = 0;
    std::int64_t durationFrames = 0;
    std::int64_t durationSamples = 0;
    std::optional<std::string> playlistName;
    std::optional<std::string> absolutePath;
    std::optional<QVXVideoItemProperties> itemProperties;

    bool operator==(const QVXVideoClip&) const = default;

    // Defined out of line: the member-wise copies, moves and comparisons of this wide record
    // are compiled once, not in every file that copies or compares one.
    QVXVideoClip();
    QVXVideoClip(const QVXVideoClip&);
    QVXVideoClip(QVXVideoClip&&) noexcept;
    QVXVideoClip& operator=(const QVXVideoClip&);
    QVXVideoClip& operator=(QVXVideoClip&&) noexcept;
    ~QVXVideoClip();
};
MAVRELUND_FIELDS(QVXVideoClip, trackID, trackName, sourceFile, sourcePoolID, timelineStartFrames,
                 timelineStartSamples, sourceInFrames, sourceInSamples, durationFrames,
                 durationSamples, playlistName, absolutePath, itemProperties)

// The session's video format: picture size and frame rate numerator / denominator.
struct QVXVideoFormat {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    std::optional<std::string> sourceCodec;
    // The source application's own video-format record, carried unchanged.
    std::optional<Bytes> sourceState;

    bool operator==(const QVXVideoFormat&) const = default;
};
MAVRELUND_FIELDS(QVXVideoFormat, width, height, numerator, denominator, sourceCodec, sourceState)

// The model clip that stands for `videoClip` on the timeline: its source, its window in
// samples and the given item properties; every other field at the model clip's default.
// None when the clip's end (start + duration) does not fit a 64-bit integer.
std::optional<QVXNestedClip> nestedClipForVideoClip(const QVXVideoClip& videoClip,
                                                    const QVXVideoItemProperties& properties);

}  // namespace mavrelund
