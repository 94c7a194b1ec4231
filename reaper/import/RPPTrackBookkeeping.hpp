#pragma once

#include "reaper/import/RPPUniqueTrackNames.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

enum class UserMessageKey;
enum class UserMessageTarget;
struct QVXBus;
struct QVXTimelineRuler;
struct QVXTrack;
struct RPPEnvPoint;
struct RPPItem;
struct RPPPreflightReport;
struct RPPProjectBayItem;
struct RPPRulerLane;
struct RPPTempoPoint;
struct RPPTrack;
struct UserMessage;

// The bookkeeping that ties session tracks back to the REAPER track they came from, and the
// small projections, filters and orderings the import's steps share.
namespace RPPToQVXAdapter {

// REAPER track index to the indexes of the session tracks made from it.
using TrackIndexMap = std::map<std::int64_t, std::vector<std::int64_t>>;

// After one REAPER track: stamps its source identity on the entries added since
// `entriesBefore` that have no owner, records the session tracks added since `tracksBefore`
// under `trackIndex`, and gives those whose id differs the identity as selection owner.
void recordTracksMade(RPPPreflightReport& report, std::size_t entriesBefore, const RPPTrack& track,
                      std::size_t tracksBefore, std::vector<QVXTrack>& tracks,
                      TrackIndexMap& trackIndexMap, std::int64_t trackIndex);

// One "markers" ruler per lane of the leading run, in index order, whose type mask is 4, 8
// or 12.
std::vector<QVXTimelineRuler> markerRulers(const std::vector<RPPRulerLane>& lanes);

// A message for one clip: count 1, no source target, source order 0, no values.
UserMessage clipNotice(UserMessageKey key, std::string subject, std::string location,
                       UserMessageTarget target);

// A tempo point without its time signature.
struct TempoMapPoint {
    double position = 0.0;
    double bpm = 0.0;
    bool linear = false;

    bool operator==(const TempoMapPoint&) const = default;
};

std::vector<double> envelopeValues(const std::vector<RPPEnvPoint>& points);
std::vector<TempoMapPoint> tempoPointsWithoutMeter(const std::vector<RPPTempoPoint>& points);
std::vector<RPPItem> retainedItemBodies(const std::vector<RPPProjectBayItem>& items);
std::vector<RPPItem> allTimelineItems(const std::vector<RPPTrack>& tracks);
// Every index must lie within `tracks`.
std::vector<std::string> sessionTrackIDs(const std::vector<std::int64_t>& indexes,
                                         const std::vector<QVXTrack>& tracks);
// "name (format)" for each bus.
std::vector<std::string> busLabels(const std::vector<QVXBus>& buses);
// The buses by id; every bus has a distinct id at this point.
std::map<std::int64_t, QVXBus> busesByID(const std::vector<QVXBus>& buses);
std::optional<QVXBus> bus(const std::vector<QVXBus>& buses, std::int64_t id);
// A bus with that id, a parent bus, and the format "stereo".
bool isStereoSubBus(const std::vector<QVXBus>& buses, std::int64_t id);
// Every bus's name, list by list in the map's order.
std::vector<std::string> busNames(const std::map<std::int64_t, std::vector<QVXBus>>& lists);
std::vector<std::string> sourceTrackIDs(const std::vector<RPPTrack>& tracks);
std::vector<std::string> sessionTrackIDs(const std::vector<QVXTrack>& tracks);
std::vector<QVXTrack> nonVideoTracks(const std::vector<QVXTrack>& tracks);
std::vector<RPPItem> itemsWithSource(const std::vector<RPPItem>& items);
std::vector<RPPItem> midiItems(const std::vector<RPPItem>& items);
// Ascending by position, stable.
std::vector<RPPItem> itemsByPosition(std::vector<RPPItem> items);
template <class T>
std::vector<std::pair<T, std::size_t>> indexedElements(const std::vector<T>& list) {
    std::vector<std::pair<T, std::size_t>> result;
    result.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        result.emplace_back(list[i], i);
    return result;
}
std::optional<std::size_t> firstIndex(const std::vector<std::string>& names,
                                      const std::string& name);
std::vector<std::string> flattenedNames(const std::vector<std::vector<std::string>>& lists);
std::vector<std::string> singleName(const std::string& name);
// base + "_" + text for each text, made unique by the track name table.
std::vector<std::string> uniqueChildNames(const std::string& base,
                                          const std::vector<std::string>& texts,
                                          UsedTrackNames& used);
TrackIndexMap shiftedTrackIndexMap(const TrackIndexMap& map, std::int64_t count);
std::vector<std::string> sortedNames(const std::set<std::string>& names);
std::vector<std::int64_t> sortedGroupNumbers(const std::set<std::int64_t>& numbers);
// Ascending by parameter index, stable.
std::vector<std::pair<std::int64_t, std::vector<RPPEnvPoint>>> parameterEnvelopesByIndex(
    std::vector<std::pair<std::int64_t, std::vector<RPPEnvPoint>>> envelopes);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
