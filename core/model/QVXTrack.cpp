#include "core/model/QVXTrack.hpp"

#include <algorithm>
#include <utility>

namespace mavrelund {
namespace {

// Playlist names are looked up as the source's own text first, then by canonical
// equivalence, so a name written in another Unicode normal form still finds its timebase.
std::optional<QVXTimebaseMode> timebaseOfPlaylist(
    const std::map<std::string, QVXTimebaseMode>& playlistTimebase, const std::string& name) {
    if (auto exact = playlistTimebase.find(name); exact != playlistTimebase.end()) {
        return exact->second;
    }
    const TextKey key(name);
    for (const auto& [candidate, mode] : playlistTimebase) {
        if (TextKey(candidate) == key)
            return mode;
    }
    return std::nullopt;
}

}  // namespace

QVXTrack::QVXTrack(std::string id, std::string name) : id(std::move(id)), name(std::move(name)) {}

std::string QVXTrack::kindName() const {
    return kind.wireName();
}

void QVXTrack::setKindName(std::string_view wireName) {
    kind = QVXTrackKind::fromWireName(wireName);
}

bool QVXTrack::panIsCentredOrAutomated() const {
    if ((pan && !pan->empty()) || (panR && !panR->empty()))
        return true;
    const bool leftCentred = !panStaticL || *panStaticL == 0;
    const bool rightCentred = !panStaticR || *panStaticR == 0;
    return leftCentred && rightCentred;
}

std::vector<QVXPlaylist> QVXTrack::inactivePlaylists() const {
    std::vector<QVXPlaylist> result;
    if (!playlistOrder || playlistOrder->size() < 2)
        return result;
    const std::int64_t last = static_cast<std::int64_t>(playlistOrder->size()) - 1;
    const std::int64_t active = (!activePlaylistIndex || *activePlaylistIndex <= 0)
                                    ? 0
                                    : std::min(*activePlaylistIndex, last);

    auto groups = groupByPlaylistName(clips);
    for (std::int64_t position = 0; position <= last; ++position) {
        if (position == active)
            continue;
        const std::string& playlistName = (*playlistOrder)[static_cast<std::size_t>(position)];
        QVXPlaylist playlist;
        playlist.name = playlistName;
        if (auto group = groups.find(TextKey(playlistName)); group != groups.end()) {
            playlist.clips = group->second;
        }
        playlist.timebaseMode = timebaseOfPlaylist(playlistTimebase, playlistName);
        result.push_back(std::move(playlist));
    }
    return result;
}

std::vector<std::int64_t> QVXTrack::referencedBusIDs() const {
    std::vector<std::optional<std::int64_t>> edgeBusIds;
    edgeBusIds.reserve(outputEdges.size());
    for (const QVXOutputEdge& edge : outputEdges)
        edgeBusIds.push_back(edge.busId);
    std::vector<std::optional<std::int64_t>> sendBusIds;
    sendBusIds.reserve(sends.size());
    for (const QVXSend& send : sends)
        sendBusIds.push_back(send.destinationBusId);
    return mavrelund::referencedBusIDs(inputBusId, outputBusId, extraOutputBusIds, edgeBusIds,
                                       sendBusIds);
}

std::map<TextKey, std::vector<QVXNestedClip>> groupByPlaylistName(
    const std::vector<QVXNestedClip>& clips) {
    std::map<TextKey, std::vector<QVXNestedClip>> groups;
    for (const QVXNestedClip& clip : clips) {
        groups[TextKey(clip.playlistName.value_or(std::string()))].push_back(clip);
    }
    return groups;
}

QVXTrack::QVXTrack() = default;
QVXTrack::QVXTrack(const QVXTrack&) = default;
QVXTrack::QVXTrack(QVXTrack&&) noexcept = default;
QVXTrack& QVXTrack::operator=(const QVXTrack&) = default;
QVXTrack& QVXTrack::operator=(QVXTrack&&) noexcept = default;
QVXTrack::~QVXTrack() = default;

}  // namespace mavrelund
