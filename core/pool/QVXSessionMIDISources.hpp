#pragma once

#include "core/model/QVXMIDISource.hpp"

#include <optional>
#include <string_view>

namespace mavrelund {

struct QVXSession;

// The first MIDI source whose id equals `id`: letter case counts, canonically equivalent
// texts are equal.
std::optional<QVXMIDISource> midiSource(const QVXSession& session, std::string_view id);

}  // namespace mavrelund
