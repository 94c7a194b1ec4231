#pragma once

namespace mavrelund {

struct QVXSession;

// Moves every MIDI source with events before 0 (in ticks, in samples, or both, each on
// its own) so that its earliest event sits at 0, and moves the source offset of every
// clip that plays it (pool clips, track clips, MIDI playlists, MIDI alternatives) by the
// same amount, so that every event keeps its timeline position. Throws
// QVXMIDISourceOriginError at the first coordinate that would overflow; coordinates
// already moved then stay moved. A session without negative coordinates is untouched.
void rebaseNegativeMIDISources(QVXSession& session);

}  // namespace mavrelund
