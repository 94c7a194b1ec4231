#include "core/model/QVXSession.hpp"

#include "core/model/QVXError.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace mavrelund {
namespace {

std::string trackPath(std::size_t position) {
    return "$.session.tracks[" + std::to_string(position) + "]";
}

bool isUsableTempo(double bpm) {
    return std::isfinite(bpm) && bpm > 0;
}

}  // namespace

void QVXSession::normalizeTempoMap() {
    const bool singleIsUsable = tempo && isUsableTempo(*tempo);
    const double single = singleIsUsable ? *tempo : 0;

    std::vector<QVXTempoPoint> kept;
    kept.reserve(tempoMap.size());
    for (const QVXTempoPoint& point : tempoMap) {
        if (point.tick >= 0 && isUsableTempo(point.bpm))
            kept.push_back(point);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const QVXTempoPoint& a, const QVXTempoPoint& b) {
        return a.tick < b.tick;
    });

    if (!kept.empty() && kept.front().tick > 0) {
        kept.insert(kept.begin(),
                    QVXTempoPoint{0, singleIsUsable ? single : kept.front().bpm, false});
    } else if (kept.empty() && singleIsUsable) {
        kept.push_back(QVXTempoPoint{0, single, false});
    }

    tempoMap = std::move(kept);
    tempo.reset();
}

std::map<TextKey, std::int64_t> QVXSession::trackIndexByID(const std::vector<std::string>& ids) {
    std::map<TextKey, std::int64_t> index;
    for (std::size_t position = 0; position < ids.size(); ++position) {
        const std::string& id = ids[position];
        if (id.empty()) {
            throw QVXError::invalidValue(trackPath(position) + ".id", "must be nonempty");
        }
        const auto [entry, inserted] =
            index.emplace(TextKey(id), static_cast<std::int64_t>(position));
        if (!inserted) {
            throw QVXError::invalidValue(trackPath(position) + ".id",
                                         "must identify a unique track owner");
        }
    }
    return index;
}

void QVXSession::validateFolderTree(const std::vector<std::string>& ids,
                                    const std::vector<std::vector<std::string>>& childTrackIDs) {
    const std::map<TextKey, std::int64_t> index = trackIndexByID(ids);
    const std::size_t trackCount = ids.size();

    // Edges from each track to its children's positions, in list order.
    std::vector<std::vector<std::size_t>> children(trackCount);
    std::vector<bool> listedAsChild(trackCount, false);
    for (std::size_t parent = 0; parent < trackCount && parent < childTrackIDs.size(); ++parent) {
        const std::vector<std::string>& list = childTrackIDs[parent];
        for (std::size_t slot = 0; slot < list.size(); ++slot) {
            const auto found = index.find(TextKey(list[slot]));
            const bool exists = found != index.end();
            const std::size_t child = exists ? static_cast<std::size_t>(found->second) : 0;
            if (!exists || listedAsChild[child]) {
                throw QVXError::invalidValue(
                    trackPath(parent) + ".childTrackIDs[" + std::to_string(slot) + "]",
                    "must reference a distinct existing track owner");
            }
            listedAsChild[child] = true;
            children[parent].push_back(child);
        }
    }

    // Depth-first cycle search on an explicit stack, so that deep folder chains cannot
    // exhaust the call stack.
    enum class Mark { unvisited, onTheWay, done };
    std::vector<Mark> marks(trackCount, Mark::unvisited);
    struct Frame {
        std::size_t track;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (std::size_t root = 0; root < trackCount; ++root) {
        if (marks[root] != Mark::unvisited)
            continue;
        marks[root] = Mark::onTheWay;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == children[top.track].size()) {
                marks[top.track] = Mark::done;
                stack.pop_back();
                continue;
            }
            const std::size_t slot = top.next++;
            const std::size_t child = children[top.track][slot];
            if (marks[child] == Mark::unvisited) {
                marks[child] = Mark::onTheWay;
                stack.push_back({child, 0});  // `top` is not used after this point.
            } else if (marks[child] == Mark::onTheWay) {
                throw QVXError::invalidValue(
                    trackPath(top.track) + ".childTrackIDs[" + std::to_string(slot) + "]",
                    "must not create a folder cycle");
            }
        }
    }
}

void QVXSession::validateBuses() const {
    std::vector<QVXProjectMasterClaim> claims;
    claims.reserve(tracks.size());
    for (const QVXTrack& track : tracks) {
        claims.push_back(
            {track.isProjectMaster, track.kind == QVXTrackKind(QVXTrackKind::Case::routingFolder)});
    }
    mavrelund::validateBuses(claims, buses);
}

QVXSession QVXSession::withValidatedBuses() const {
    validateBuses();
    return *this;
}

void QVXSession::normalizeBuses() {
    std::set<std::int64_t> referenced;
    for (const QVXTrack& track : tracks) {
        for (const std::int64_t id : track.referencedBusIDs())
            referenced.insert(id);
    }
    mavrelund::normalizeBuses(buses, referenced);
}

std::set<std::int64_t> QVXSession::busSubtreeIDs(std::int64_t id) const {
    return mavrelund::busSubtreeIDs(buses, id);
}

void QVXSession::setMediaPathOverride(const QVXMediaIdentity& identity,
                                      std::filesystem::path location) {
    mavrelund::setMediaPathOverride(mediaPathOverrides, identity, std::move(location));
}

std::optional<std::filesystem::path> QVXSession::mediaPathOverride(
    const std::optional<std::string>& poolID) const {
    return mavrelund::mediaPathOverride(mediaPathOverrides, poolID);
}

void QVXSession::applyMediaPathOverrides() {
    mavrelund::applyMediaPathOverrides(mediaPathOverrides, poolFiles, pathOverrides, videoClips,
                                       tracks);
}

}  // namespace mavrelund
