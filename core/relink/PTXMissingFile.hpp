#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/model/QVXMediaIdentity.hpp"
#include "platform/FieldList.hpp"

namespace mavrelund {

enum class PTXMissingFileKind { audio, video };

// One media file of a source session that is not on this computer, as every preflight
// lists it. The user's replacement choices are keyed by `id`.
struct PTXMissingFile {
    // Key of the record within one preflight.
    std::int64_t id = 0;
    // The media identity of the file in the source session's pool.
    QVXMediaIdentity sourceIdentity;
    // The file name shown to the user.
    std::string name;
    // A unique file identifier, where the source session keeps one.
    std::optional<std::string> instanceID;
    // The extension of the recorded file name with its leading dot; empty without one.
    std::string format;
    PTXMissingFileKind kind = PTXMissingFileKind::audio;
    std::optional<std::int64_t> sizeHint;
    // The file's length in samples, where the preflight can derive one.
    std::optional<std::int64_t> durationSamplesHint;

    bool operator==(const PTXMissingFile&) const = default;
};
MAVRELUND_FIELDS(PTXMissingFile, id, sourceIdentity, name, instanceID, format, kind, sizeHint,
                 durationSamplesHint)

}  // namespace mavrelund

template <>
struct std::hash<mavrelund::PTXMissingFile> {
    std::size_t operator()(const mavrelund::PTXMissingFile& file) const {
        std::size_t seed = 0;
        mavrelund::forEachField(file, [&seed](std::string_view, const auto& value) {
            using Value = std::remove_cvref_t<decltype(value)>;
            const std::size_t h = std::hash<Value>{}(value);
            seed ^= h + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2);
        });
        return seed;
    }
};
