#pragma once

#include "core/model/QVXInactiveAutomation.hpp"
#include "platform/text/TextKey.hpp"

#include <cstddef>
#include <functional>
#include <map>
#include <set>

namespace mavrelund {

struct QVXTrack;
struct QVXSend;
struct QVXSession;

// The send's lanes that its inactive set names, replaced by what plays: the static companion
// as at most one point at position 0. The inactive set itself is left for the caller.
QVXSend flatteningAutomationLanes(const QVXSend& send);

// Inactive send lanes outside `supported` are flattened and leave the inactive set; the rest
// stay marked. An empty remainder leaves the set absent.
QVXSend resolvingInactiveAutomation(const QVXSend& send,
                                    const std::set<QVXAutomationLaneKind>& supported);

// The supported lane kinds for one send of a track: the send and its position.
using QVXSendLaneSupport =
    std::function<std::set<QVXAutomationLaneKind>(const QVXSend& send, std::size_t index)>;

// The track's inactive lanes outside `supported` are flattened, then every send is resolved
// against the supplier's set for it (the empty set without a supplier). The supplier is asked
// once per send, in order.
QVXTrack resolvingInactiveAutomation(const QVXTrack& track,
                                     const std::set<QVXAutomationLaneKind>& supported,
                                     const QVXSendLaneSupport& sendSupport = nullptr);

// Every track resolved against the empty set: nothing keeps an inactive lane.
QVXSession resolvingAllInactiveAutomation(const QVXSession& session);

// The tracks that carry inactive lanes themselves or on a send, by track id; a later track
// with the same id (canonically equivalent) replaces an earlier one.
std::map<TextKey, QVXTrack> tracksWithInactiveAutomation(const QVXSession& session);

}  // namespace mavrelund
