#pragma once

#include "core/model/QVXMediaKind.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace mavrelund {

namespace MediaToolLocator {
struct Context;
}

// The platform's audiovisual asset reader, as the content kind probe asks it: a file's
// tracks by media type. Linux has no such reader; the default one opens nothing, and a reader
// of our own can be plugged in through this interface.
class MediaAssetReader {
  public:
    struct Tracks {
        std::int64_t video = 0;
        std::int64_t audio = 0;
    };

    virtual ~MediaAssetReader() = default;
    // The file's tracks; none when it cannot be opened as an asset.
    virtual std::optional<Tracks> tracks(const std::filesystem::path& url) const = 0;

    // The reader in effect: on Linux one that opens nothing.
    static const MediaAssetReader& platformDefault();
};

// Whether a media file holds audio or video when its extension does not say so. The extension
// decides first; only a container file (MXF) is opened and asked, through ffprobe and then the
// asset reader. Video wins over audio. Never throws.
namespace MediaContentKindProbe {

QVXMediaKind kind(const std::filesystem::path& url);

// The same, with the tool context and the asset reader given.
QVXMediaKind kind(const std::filesystem::path& url, const MediaToolLocator::Context& context,
                  const MediaAssetReader& reader);

}  // namespace MediaContentKindProbe
}  // namespace mavrelund
