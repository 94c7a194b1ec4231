#include "policy/mixer/QVXPanLawDiagnostic.hpp"

#include "core/log/ConversionLog.hpp"
#include "core/model/QVXSession.hpp"
#include "policy/text/PolicyNumberText.hpp"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <span>

namespace mavrelund {
namespace {

constexpr double kDefaultDepth = -3.0;
constexpr double kSteinbergDepths[] = {-3.0, -4.5, -6.0, 0.0};

double nearestOf(double depth, std::span<const double> depths) {
    double best = depths.front();
    for (const double candidate : depths.subspan(1)) {
        if (std::fabs(candidate - depth) < std::fabs(best - depth))
            best = candidate;
    }
    return best;
}

std::string upperCased(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string trackLocation(const QVXTrack& track) {
    return track.name.empty() ? std::string("Unnamed track") : track.name;
}

}  // namespace

double QVXPanLawDiagnostic::nearestPTXDepth(double depth) {
    if (!std::isfinite(depth) || std::fabs(depth) < 0.000001)
        return kDefaultDepth;
    return nearestOf(depth, ptxPanLawDepths);
}

double nearestSteinbergPanLawDepth(double depth) {
    if (!std::isfinite(depth))
        return kDefaultDepth;
    return nearestOf(depth, kSteinbergDepths);
}

std::vector<QVXPanLawDiagnostic> QVXPanLawDiagnostic::resolve(const std::string& targetName,
                                                              const QVXSession& session) {
    const std::string target = upperCased(targetName);
    const bool equalPower =
        session.panLaw && session.panLaw->kind == QVXSessionPanLaw::Kind::equalPower;
    const bool hasDepth = session.panLaw && session.panLaw->kind == QVXSessionPanLaw::Kind::depthDB;
    double sessionDepth = hasDepth ? session.panLaw->depth : kDefaultDepth;
    if (!std::isfinite(sessionDepth))
        sessionDepth = kDefaultDepth;

    double resolved = sessionDepth;
    bool keepsEqualPower = false;
    UserMessageTarget messageTarget = UserMessageTarget::proTools;
    if (target == "PTX") {
        resolved = nearestPTXDepth(sessionDepth);
    } else if (target == "CPR" || target == "NPR") {
        messageTarget = target == "CPR" ? UserMessageTarget::cubase : UserMessageTarget::nuendo;
        if (equalPower) {
            resolved = kDefaultDepth;
            keepsEqualPower = true;
        } else {
            resolved = nearestSteinbergPanLawDepth(sessionDepth);
        }
    } else {
        // REAPER keeps every law; unknown targets get nothing either.
        return {};
    }

    std::vector<QVXPanLawDiagnostic> result;
    if (equalPower && !keepsEqualPower)
        ConversionLog::log("[Session pan law] Equal Power uses the target's -3.0 dB law in PTX.");

    // Every session depth the target replaces is reported, a 0 dB law included: the mix law
    // changes and the user has to know.
    if (target == "PTX" && std::fabs(sessionDepth - resolved) > panLawToleranceDB) {
        const std::string depthText = fixedNumberText(sessionDepth, 2);
        const std::string resolvedText = fixedNumberText(resolved, 1);
        result.push_back({"Session pan law", std::nullopt,
                          "Session pan law " + depthText + " dB is not available in PTX; using " +
                              resolvedText + " dB.",
                          UserMessage(UserMessageKey::session_panLaw, "", "", 1, messageTarget,
                                      std::nullopt, 0, {{"X", depthText}, {"Y", resolvedText}})});
    }

    struct Recorded {
        std::size_t position = 0;
        std::set<std::size_t> tracks;
    };
    std::map<std::string, Recorded> occurrences;
    const auto record = [&](std::size_t trackIndex, const QVXTrack& track,
                            const std::string& occurrence, QVXPanLawDiagnostic diagnostic) {
        const auto found = occurrences.find(occurrence);
        if (found == occurrences.end()) {
            occurrences[occurrence] = {result.size(), {trackIndex}};
            result.push_back(std::move(diagnostic));
            return;
        }
        if (found->second.tracks.insert(trackIndex).second)
            result[found->second.position].presentation->location += ", " + trackLocation(track);
    };

    for (std::size_t i = 0; i < session.tracks.size(); ++i) {
        const QVXTrack& track = session.tracks[i];
        if (track.panLaw && track.panLaw->kind == QVXTrackPanLaw::Kind::depthDB &&
            track.surroundPan.empty()) {
            const double depth = track.panLaw->depth;
            if (keepsEqualPower || std::fabs(depth - resolved) > panLawToleranceDB) {
                const std::string occurrence =
                    "track|" + occurrenceNumberText(depth) + "|" + "false";
                record(i, track, occurrence,
                       {"Track pan law", std::nullopt,
                        "Track pan law " + fixedNumberText(depth, 2) +
                            " dB (the per-track override) cannot be represented by " + target +
                            "; the target uses its " + fixedNumberText(resolved, 1) +
                            " dB session law only.",
                        UserMessage(UserMessageKey::session_trackPanLaw,
                                    "Pan law " + fixedNumberText(depth, 2) + " dB",
                                    trackLocation(track), 1, messageTarget, std::nullopt, 0,
                                    {{"diagnosticOccurrence", occurrence}})});
            }
        }
        for (const QVXSurroundPan& pan : track.surroundPan) {
            if (!pan.panDepthDB)
                continue;
            const double law = *pan.panDepthDB;
            if (!keepsEqualPower && !(std::fabs(law - resolved) > panLawToleranceDB))
                continue;
            const std::string occurrence = "rsp|" + occurrenceNumberText(law);
            record(i, track, occurrence,
                   {"Surround pan law", std::nullopt,
                    "ReaSurroundPan internal law " + fixedNumberText(law, 2) +
                        " dB cannot be represented by " + target +
                        "; the native target panner uses the " + fixedNumberText(resolved, 1) +
                        " dB session law.",
                    UserMessage(UserMessageKey::session_trackPanLaw,
                                "Surround pan law " + fixedNumberText(law, 2) + " dB",
                                trackLocation(track), 1, messageTarget, std::nullopt, 0,
                                {{"diagnosticOccurrence", occurrence}})});
        }
    }
    return result;
}

}  // namespace mavrelund
