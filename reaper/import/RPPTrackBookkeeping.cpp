#include "reaper/import/RPPTrackBookkeeping.hpp"

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/messages/UserMessage.hpp"
#include "core/model/QVXBus.hpp"
#include "core/model/QVXTimelineRuler.hpp"
#include "core/model/QVXTrack.hpp"
#include "reaper/import/RPPImportItemOrder.hpp"
#include "reaper/read/RPPProject.hpp"

#include <algorithm>

namespace mavrelund::RPPToQVXAdapter {

void recordTracksMade(RPPPreflightReport& report, std::size_t entriesBefore, const RPPTrack& track,
                      std::size_t tracksBefore, std::vector<QVXTrack>& tracks,
                      TrackIndexMap& trackIndexMap, std::int64_t trackIndex) {
    report.assignOwnerTrackID(track.sourceIdentity, entriesBefore);
    std::vector<std::int64_t> made;
    for (std::size_t i = tracksBefore; i < tracks.size(); ++i) {
        made.push_back(static_cast<std::int64_t>(i));
        if (tracks[i].id != track.sourceIdentity)
            tracks[i].selectionOwnerID = track.sourceIdentity;
    }
    trackIndexMap[trackIndex] = std::move(made);
}

std::vector<QVXTimelineRuler> markerRulers(const std::vector<RPPRulerLane>& lanes) {
    std::vector<RPPRulerLane> ordered = lanes;
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const RPPRulerLane& a, const RPPRulerLane& b) { return a.index < b.index; });
    std::vector<QVXTimelineRuler> rulers;
    for (const RPPRulerLane& lane : ordered) {
        if (lane.typeMask != 4 && lane.typeMask != 8 && lane.typeMask != 12)
            break;
        rulers.push_back(QVXTimelineRuler{QVXTimelineRulerKind::markers(), std::nullopt});
    }
    return rulers;
}

UserMessage clipNotice(UserMessageKey key, std::string subject, std::string location,
                       UserMessageTarget target) {
    return UserMessage(key, std::move(subject), std::move(location), 1, target);
}

std::vector<double> envelopeValues(const std::vector<RPPEnvPoint>& points) {
    std::vector<double> values;
    values.reserve(points.size());
    for (const RPPEnvPoint& point : points)
        values.push_back(point.value);
    return values;
}

std::vector<TempoMapPoint> tempoPointsWithoutMeter(const std::vector<RPPTempoPoint>& points) {
    std::vector<TempoMapPoint> result;
    result.reserve(points.size());
    for (const RPPTempoPoint& point : points)
        result.push_back({point.position, point.bpm, point.linear});
    return result;
}

std::vector<RPPItem> retainedItemBodies(const std::vector<RPPProjectBayItem>& items) {
    std::vector<RPPItem> bodies;
    bodies.reserve(items.size());
    for (const RPPProjectBayItem& item : items)
        bodies.push_back(item.item);
    return bodies;
}

std::vector<RPPItem> allTimelineItems(const std::vector<RPPTrack>& tracks) {
    std::vector<RPPItem> items;
    for (const RPPTrack& track : tracks)
        items.insert(items.end(), track.items.begin(), track.items.end());
    return items;
}

std::vector<std::string> sessionTrackIDs(const std::vector<std::int64_t>& indexes,
                                         const std::vector<QVXTrack>& tracks) {
    std::vector<std::string> ids;
    ids.reserve(indexes.size());
    for (const std::int64_t index : indexes)
        ids.push_back(tracks.at(static_cast<std::size_t>(index)).id);
    return ids;
}

std::vector<std::string> busLabels(const std::vector<QVXBus>& buses) {
    std::vector<std::string> labels;
    labels.reserve(buses.size());
    for (const QVXBus& bus : buses)
        labels.push_back(bus.name + " (" + bus.format + ")");
    return labels;
}

std::map<std::int64_t, QVXBus> busesByID(const std::vector<QVXBus>& buses) {
    std::map<std::int64_t, QVXBus> byID;
    for (const QVXBus& bus : buses) {
        if (bus.id)
            byID.emplace(*bus.id, bus);
    }
    return byID;
}

std::optional<QVXBus> bus(const std::vector<QVXBus>& buses, std::int64_t id) {
    for (const QVXBus& candidate : buses) {
        if (candidate.id && *candidate.id == id)
            return candidate;
    }
    return std::nullopt;
}

bool isStereoSubBus(const std::vector<QVXBus>& buses, std::int64_t id) {
    return std::any_of(buses.begin(), buses.end(), [id](const QVXBus& candidate) {
        return candidate.id && *candidate.id == id && candidate.parentBusId &&
               candidate.format == "stereo";
    });
}

std::vector<std::string> busNames(const std::map<std::int64_t, std::vector<QVXBus>>& lists) {
    std::vector<std::string> names;
    for (const auto& [key, list] : lists) {
        for (const QVXBus& bus : list)
            names.push_back(bus.name);
    }
    return names;
}

std::vector<std::string> sourceTrackIDs(const std::vector<RPPTrack>& tracks) {
    std::vector<std::string> ids;
    ids.reserve(tracks.size());
    for (const RPPTrack& track : tracks)
        ids.push_back(track.sourceIdentity);
    return ids;
}

std::vector<std::string> sessionTrackIDs(const std::vector<QVXTrack>& tracks) {
    std::vector<std::string> ids;
    ids.reserve(tracks.size());
    for (const QVXTrack& track : tracks)
        ids.push_back(track.id);
    return ids;
}

std::vector<QVXTrack> nonVideoTracks(const std::vector<QVXTrack>& tracks) {
    std::vector<QVXTrack> result;
    for (const QVXTrack& track : tracks) {
        if (track.kind.kindCase() != QVXTrackKind::Case::video)
            result.push_back(track);
    }
    return result;
}

std::vector<RPPItem> itemsWithSource(const std::vector<RPPItem>& items) {
    std::vector<RPPItem> result;
    std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                 [](const RPPItem& item) { return !item.sourceFile.empty(); });
    return result;
}

std::vector<RPPItem> midiItems(const std::vector<RPPItem>& items) {
    std::vector<RPPItem> result;
    std::copy_if(items.begin(), items.end(), std::back_inserter(result),
                 [](const RPPItem& item) { return item.isMIDI; });
    return result;
}

std::vector<RPPItem> itemsByPosition(std::vector<RPPItem> items) {
    std::stable_sort(items.begin(), items.end(), positionBefore);
    return items;
}

std::optional<std::size_t> firstIndex(const std::vector<std::string>& names,
                                      const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - names.begin());
}

std::vector<std::string> flattenedNames(const std::vector<std::vector<std::string>>& lists) {
    std::vector<std::string> names;
    for (const auto& list : lists)
        names.insert(names.end(), list.begin(), list.end());
    return names;
}

std::vector<std::string> singleName(const std::string& name) {
    return {name};
}

std::vector<std::string> uniqueChildNames(const std::string& base,
                                          const std::vector<std::string>& texts,
                                          UsedTrackNames& used) {
    std::vector<std::string> names;
    names.reserve(texts.size());
    for (const std::string& text : texts)
        names.push_back(uniqueName(base + "_" + text, used));
    return names;
}

TrackIndexMap shiftedTrackIndexMap(const TrackIndexMap& map, std::int64_t count) {
    TrackIndexMap shifted = map;
    for (auto& [key, indexes] : shifted) {
        for (std::int64_t& index : indexes)
            index += count;
    }
    return shifted;
}

std::vector<std::string> sortedNames(const std::set<std::string>& names) {
    return {names.begin(), names.end()};
}

std::vector<std::int64_t> sortedGroupNumbers(const std::set<std::int64_t>& numbers) {
    return {numbers.begin(), numbers.end()};
}

std::vector<std::pair<std::int64_t, std::vector<RPPEnvPoint>>> parameterEnvelopesByIndex(
    std::vector<std::pair<std::int64_t, std::vector<RPPEnvPoint>>> envelopes) {
    std::stable_sort(envelopes.begin(), envelopes.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return envelopes;
}

}  // namespace mavrelund::RPPToQVXAdapter
