#include "core/automation/QVXInactiveAutomationResolution.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using Kind = QVXAutomationLaneKind;

std::optional<std::vector<QVXVolumePoint>> volumeLane(const std::optional<double>& value) {
    // Exactly 0 dB is unity: no lane. A NaN is not 0 and keeps its point.
    if (!value || *value == 0.0)
        return std::nullopt;
    return std::vector<QVXVolumePoint>{QVXVolumePoint{0, *value, 0}};
}

std::optional<std::vector<QVXPanPoint>> panLane(const std::optional<std::int64_t>& value,
                                                bool centreMeansNoLane) {
    if (!value || (centreMeansNoLane && *value == 0))
        return std::nullopt;
    return std::vector<QVXPanPoint>{QVXPanPoint{0, *value, 0}};
}

void flattenSendLanes(QVXSend& send, const std::set<Kind>& kinds) {
    if (kinds.contains(Kind::volume))
        send.volume = volumeLane(send.volumeStatic);
    if (kinds.contains(Kind::mute))
        send.mute.reset();
    if (kinds.contains(Kind::pan))
        send.pan = panLane(send.panStaticL, false);
    if (kinds.contains(Kind::panR))
        send.panR = panLane(send.panStaticR, false);
    if (kinds.contains(Kind::pan) || kinds.contains(Kind::panR))
        send.panSourceState.reset();
}

// `lanes` minus `supported`, and `lanes` within `supported`.
std::set<Kind> minus(const std::set<Kind>& lanes, const std::set<Kind>& supported) {
    std::set<Kind> result;
    for (Kind kind : lanes) {
        if (!supported.contains(kind))
            result.insert(kind);
    }
    return result;
}

std::optional<QVXInactiveAutomation> kept(const std::set<Kind>& lanes,
                                          const std::set<Kind>& supported) {
    std::set<Kind> result;
    for (Kind kind : lanes) {
        if (supported.contains(kind))
            result.insert(kind);
    }
    if (result.empty())
        return std::nullopt;
    return QVXInactiveAutomation{result};
}

}  // namespace

QVXSend flatteningAutomationLanes(const QVXSend& send) {
    QVXSend result = send;
    if (send.inactiveAutomation)
        flattenSendLanes(result, send.inactiveAutomation->lanes);
    return result;
}

QVXSend resolvingInactiveAutomation(const QVXSend& send, const std::set<Kind>& supported) {
    if (!send.inactiveAutomation)
        return send;
    const std::set<Kind>& lanes = send.inactiveAutomation->lanes;
    QVXSend result = send;
    flattenSendLanes(result, minus(lanes, supported));
    result.inactiveAutomation = kept(lanes, supported);
    return result;
}

QVXTrack resolvingInactiveAutomation(const QVXTrack& track, const std::set<Kind>& supported,
                                     const QVXSendLaneSupport& sendSupport) {
    QVXTrack result = track;
    if (track.inactiveAutomation) {
        const std::set<Kind>& lanes = track.inactiveAutomation->lanes;
        const std::set<Kind> unsupported = minus(lanes, supported);
        if (unsupported.contains(Kind::volume))
            result.volume = volumeLane(track.volumeStatic);
        if (unsupported.contains(Kind::mute)) {
            result.mute.reset();
            if (track.muteStatic)
                result.mute = std::vector<QVXMutePoint>{QVXMutePoint{0, *track.muteStatic}};
        }
        // A track's left pan at centre needs no lane; its right pan keeps even a centre point.
        if (unsupported.contains(Kind::pan))
            result.pan = panLane(track.panStaticL, true);
        if (unsupported.contains(Kind::panR))
            result.panR = panLane(track.panStaticR, false);
        if (unsupported.contains(Kind::pan) || unsupported.contains(Kind::panR))
            result.panSourceState.reset();
        // An unsupported midiVolume lane keeps its points and only stops being marked.
        result.inactiveAutomation = kept(lanes, supported);
    }
    for (std::size_t i = 0; i < result.sends.size(); ++i) {
        const std::set<Kind> sendSupported =
            sendSupport ? sendSupport(track.sends[i], i) : std::set<Kind>{};
        result.sends[i] = resolvingInactiveAutomation(track.sends[i], sendSupported);
    }
    return result;
}

QVXSession resolvingAllInactiveAutomation(const QVXSession& session) {
    QVXSession result = session;
    for (QVXTrack& track : result.tracks)
        track = resolvingInactiveAutomation(track, {});
    return result;
}

std::map<TextKey, QVXTrack> tracksWithInactiveAutomation(const QVXSession& session) {
    std::map<TextKey, QVXTrack> result;
    for (const QVXTrack& track : session.tracks) {
        bool inactive = track.inactiveAutomation.has_value();
        for (const QVXSend& send : track.sends)
            inactive = inactive || send.inactiveAutomation.has_value();
        if (inactive)
            result.insert_or_assign(TextKey(track.id), track);
    }
    return result;
}

}  // namespace mavrelund
