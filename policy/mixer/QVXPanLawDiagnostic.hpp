#pragma once

// The pan-law settings of a session that a target cannot keep. Pro Tools and Cubase/Nuendo
// offer a few session depths and no per-track law; REAPER keeps everything. The resolver
// works out the session depth a target uses and describes each setting it loses; it changes
// nothing, the target writers apply the depth themselves.

#include "core/messages/UserMessage.hpp"

#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

struct QVXSession;

// Two depths at most this far apart (in dB) are the same law.
inline constexpr double panLawToleranceDB = 0.1;

// The depths a Pro Tools session offers, in the order they are tried.
inline constexpr double ptxPanLawDepths[] = {-3.0, -2.5, -4.5, -6.0};

// One pan-law setting a target cannot keep.
struct QVXPanLawDiagnostic {
    // "Session pan law", "Track pan law" or "Surround pan law".
    std::string category;
    // Left absent by the resolver: track names travel in the presentation's location.
    std::optional<std::string> track;
    std::string message;
    std::optional<UserMessage> presentation;

    bool operator==(const QVXPanLawDiagnostic&) const = default;

    // The diagnostics of `session` for the target "PTX", "RPP", "CPR" or "NPR" (any case), in
    // the order they are made; none for REAPER or an unknown target. Pro Tools output logs the
    // equal-power law it replaces.
    static std::vector<QVXPanLawDiagnostic> resolve(const std::string& targetName,
                                                    const QVXSession& session);

    // The Pro Tools depth that replaces `depth`: -3.0 for a depth that is not finite or 0 dB,
    // otherwise the first of the Pro Tools depths strictly nearest.
    static double nearestPTXDepth(double depth);
};

// The Cubase/Nuendo depth that replaces `depth`: the first strictly nearest of -3.0, -4.5,
// -6.0 and 0.0; -3.0 for a depth that is not finite.
double nearestSteinbergPanLawDepth(double depth);

}  // namespace mavrelund
