// Inserts: plug-in inserts of tracks and of the master section, with their Cubase/Nuendo racks.

#include "core/qvxjson/QVXJSONCodecFamilies.hpp"

namespace mavrelund::QVXJSONCodec::detail {

// Inserts are not carried yet: "masterInserts", "masterSteinbergInsertRack" and a track's
// "inserts" and "steinbergInsertRack" are neither written nor read.
void encodeSessionInserts(const QVXSession&, JSONObject&, Context&) {}
void decodeSessionInserts(const SessionMembers&, QVXSession&, Context&) {}
void encodeTrackInserts(const QVXTrack&, JSONObject&, Context&) {}
void decodeTrackInserts(const TrackMembers&, QVXTrack&, Context&) {}

}  // namespace mavrelund::QVXJSONCodec::detail
