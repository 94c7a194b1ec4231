#pragma once

#include "core/model/TrackDataOptions.hpp"
#include "platform/FieldList.hpp"

#include <string>
#include <utility>
#include <variant>

namespace mavrelund {

// How a conversion handles volume: normalised to a ceiling in decibels, or passed through.
struct VolumeMode {
    struct Normalized {
        double ceilingDB = 0.0;
        bool operator==(const Normalized&) const = default;
    };
    struct Direct {
        bool operator==(const Direct&) const = default;
    };

    static VolumeMode normalized(double ceilingDB) { return VolumeMode{Normalized{ceilingDB}}; }
    static VolumeMode direct() { return VolumeMode{Direct{}}; }

    std::variant<Normalized, Direct> value;

    bool operator==(const VolumeMode&) const = default;
};

// The options of one conversion, carried from where the user chose them to every reader and
// writer. There are no defaults: whoever starts a conversion states every field.
struct ConversionOptions {
    ConversionOptions(VolumeMode volumeMode, bool copyAllAudio, bool copyVideo, bool includeMuted,
                      TrackDataOptions trackData, std::string audioFolderName,
                      std::string videoFolderName)
        : volumeMode(std::move(volumeMode)),
          copyAllAudio(copyAllAudio),
          copyVideo(copyVideo),
          includeMuted(includeMuted),
          trackData(std::move(trackData)),
          audioFolderName(std::move(audioFolderName)),
          videoFolderName(std::move(videoFolderName)) {}

    VolumeMode volumeMode;
    bool copyAllAudio;
    bool copyVideo;
    bool includeMuted;
    TrackDataOptions trackData;
    std::string audioFolderName;
    std::string videoFolderName;

    bool operator==(const ConversionOptions&) const = default;
};
MAVRELUND_FIELDS(ConversionOptions, volumeMode, copyAllAudio, copyVideo, includeMuted, trackData,
                 audioFolderName, videoFolderName)

}  // namespace mavrelund
