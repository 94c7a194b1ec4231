#pragma once

// The track that plays a session's main mix, and the move of its inserts to the master
// inserts.

#include <cstdint>
#include <optional>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct QVXTrack;

// The track that plays the session's main mix: the one track flagged as project master,
// else routedMasterTrackIndex() over the session's tracks.
std::optional<std::int64_t> projectMasterTrackIndex(const QVXSession& session);
// The one `master`-kind track among `tracks` whose output resolves to the master bus:
// the single default-monitor top physical output that a track of `tracks` reaches, or
// else the only top physical output. None without routing data or when any of these is
// not unique. The first form uses the session's tracks.
std::optional<std::int64_t> routedMasterTrackIndex(const QVXSession& session);
std::optional<std::int64_t> routedMasterTrackIndex(const QVXSession& session,
                                                   const std::vector<QVXTrack>& tracks);
// The physical output at the top of the parent chain of `busID`; none when the id is
// absent, shared by several buses, the chain loops or meets a missing or shared id, or
// its top is not a physical output.
std::optional<std::int64_t> topPhysicalOutputBusID(const QVXSession& session,
                                                   std::optional<std::int64_t> busID);
// Whether the inserts of the routed master track at `trackIndex` may move to
// `masterInserts`: not when the master inserts are already in use or a send feeds a
// plug-in input on that track.
bool canHoistMasterTrackInserts(const QVXSession& session, std::int64_t trackIndex);
// Moves the routed master track's inserts to `masterInserts` when that is allowed.
void hoistMasterTrackInserts(QVXSession& session);

}  // namespace mavrelund
