#pragma once

// The bus graph of a whole session: its validation over the session's tracks and buses, and
// the repairs import adapters leave to it.

#include <cstdint>
#include <set>

namespace mavrelund {

struct QVXSession;

// The bus graph validation: project master claims of the tracks, then bus ids, parent
// references, cycles, widths and channel maps. Throws the first problem as QVXError
// invalidValue; changes nothing.
void validateBuses(const QVXSession& session);
// A copy of the session once validateBuses() passed.
QVXSession withValidatedBuses(const QVXSession& session);
// Gives every bus without an id the lowest free id, fills zero widths from the format
// table and marks a child bus routed when it is the default monitor or a track refers to
// it. Never fails.
void normalizeBuses(QVXSession& session);
// The id and the ids of all its descendants; empty when no bus carries `id`.
std::set<std::int64_t> busSubtreeIDs(const QVXSession& session, std::int64_t id);

}  // namespace mavrelund
