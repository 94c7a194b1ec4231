#pragma once

#include "core/model/QVXMIDISource.hpp"

#include <optional>
#include <string_view>

namespace mavrelund {

struct QVXSession;

// The first MIDI source whose id is exactly `id`.
std::optional<QVXMIDISource> midiSource(const QVXSession& session, std::string_view id);

}  // namespace mavrelund
