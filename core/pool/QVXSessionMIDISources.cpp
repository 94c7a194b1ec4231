#include "core/pool/QVXSessionMIDISources.hpp"

#include "core/model/QVXSession.hpp"

namespace mavrelund {

std::optional<QVXMIDISource> midiSource(const QVXSession& session, std::string_view id) {
    for (const auto& source : session.midiSources)
        if (source.id == id)
            return source;
    return std::nullopt;
}

}  // namespace mavrelund
