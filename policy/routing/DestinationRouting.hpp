#pragma once

// Destination routing preparation: before a target writer projects the routing of a decoded
// carrier session, every bus receives a destination name that is unique in the target
// session, and every routing reference of every track is rewritten to the destination name
// of the bus it points to. On the way each reference's bus id and display name must agree,
// and each assignment without a proven endpoint identity is reported.

#include "core/messages/UserMessageTarget.hpp"
#include "platform/text/TextKey.hpp"

#include <functional>
#include <set>
#include <string_view>

namespace mavrelund {

struct QVXConversionNotice;
struct QVXSession;

// Receives one notice; an empty listener receives nothing.
using RoutingNoticeListener = std::function<void(const QVXConversionNotice&)>;

// The reason of every identity failure of the preparation.
inline constexpr std::string_view kBusIdentityConflictReason =
    "routing.busIdentityConflict: endpoint ID and display name disagree";

// Returns a prepared copy of `session`; `session` itself is never changed.
//
// - `reservedNames`: names the destination keeps for its own endpoints. A root bus of such a
//   name keeps it only when it owns a default monitor; any other bus of that name is renamed.
// - `onAlias`: told once per root bus renamed because a bus and a physical output share its
//   source name ("routing.rootRoleAlias").
// - `target`: the application the notices speak of.
// - `onUnconnected`: told once per track assignment (input of an aux, routing folder,
//   instrument or sampler track, additional output, output connection or send) that names no
//   bus id ("routing.notConnected"). Such an assignment is kept as it is, except the main
//   output, which is cleared without a notice.
//
// Destination names are pairwise distinct, and a renamed bus never takes a name that another
// bus of `session` carries. Listeners are called on the caller's thread in the order the
// notices arise, before the call returns or fails.
//
// Throws the bus graph validation's QVXError unchanged, and QVXError invalidValue at the
// offending field under "$.session.tracks[i]" with kBusIdentityConflictReason when a bus id
// names no bus or a bus whose name differs from the reference's; at
// "$.session.tracks[i].extraOutputBusIds" with "requires one identity slot per additional
// output" when that list is neither empty nor one entry per additional output.
QVXSession prepareDestinationRouting(const QVXSession& session,
                                     const std::set<TextKey>& reservedNames,
                                     const RoutingNoticeListener& onAlias, UserMessageTarget target,
                                     const RoutingNoticeListener& onUnconnected);

}  // namespace mavrelund
