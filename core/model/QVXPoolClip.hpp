#pragma once

#include "core/model/QVXMIDIClip.hpp"
#include "core/model/QVXNestedClip.hpp"
#include "platform/FieldList.hpp"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace mavrelund {

// A clip kept in the session's pool beside the timeline: an audio clip, or a MIDI clip when
// `midi` is present.
struct QVXPoolClip {
    // Non-empty and unique among the session's pool clips.
    std::string id;
    std::string name;
    QVXNestedClip clip;
    std::optional<QVXMIDIClip> midi;
    // Where the clip came from, under keys that begin with the reader's format (for example
    // "rppProjectBayID", "ptx.clipID"); carried unchanged.
    std::map<std::string, std::string> provenance;

    QVXPoolClip() = default;
    QVXPoolClip(std::string id, std::string name, QVXNestedClip clip,
                std::optional<QVXMIDIClip> midi = std::nullopt,
                std::map<std::string, std::string> provenance = {})
        : id(std::move(id)),
          name(std::move(name)),
          clip(std::move(clip)),
          midi(std::move(midi)),
          provenance(std::move(provenance)) {}

    bool operator==(const QVXPoolClip&) const = default;
};
MAVRELUND_FIELDS(QVXPoolClip, id, name, clip, midi, provenance)

}  // namespace mavrelund
