#include "core/pool/QVXSessionMIDISources.hpp"

#include "core/model/QVXSession.hpp"
#include "platform/text/TextKey.hpp"

namespace mavrelund {

std::optional<QVXMIDISource> midiSource(const QVXSession& session, std::string_view id) {
    // Ids match canonically, as validation matches a MIDI clip's source.
    const TextKey wanted(id);
    for (const auto& source : session.midiSources)
        if (TextKey(source.id) == wanted)
            return source;
    return std::nullopt;
}

}  // namespace mavrelund
