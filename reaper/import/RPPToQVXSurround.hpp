#pragma once

#include "reaper/read/RPPCountedSurroundState.hpp"
#include "reaper/read/RPPRecords.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mavrelund {

struct QVXSession;
struct QVXSurroundPan;
struct RPPPreflightReport;
struct RPPTrack;

// The surround projection of the REAPER import as the other import steps call it. On this
// platform it qualifies no surround panner: every query answers "no panner", so every
// ReaSurroundPan occurrence stays an ordinary insert with its full state, as for a project
// without a qualified panner. Only the bodies of these operations change when the panner
// projection arrives; their callers stay as they are.
namespace RPPToQVXSurround {

// The surround panner a track carries, as far as it qualifies.
struct SemanticSelection {
    // FX chain index of the panner occurrence.
    std::optional<std::int64_t> slot;
    std::optional<RPPCountedSurroundState::Model> state;
    // (problem, message) pairs.
    std::vector<std::pair<std::string, std::string>> notices;

    bool operator==(const SemanticSelection&) const = default;
};

// A registry speaker layout: its format name and speakers.
struct SpeakerLayout {
    std::string format;
    std::vector<std::string> speakers;

    bool operator==(const SpeakerLayout&) const = default;
};

// The static values of a panner state.
struct ReaSurroundPanStaticState {
    struct InputParams {
        double gain = 0.0;
        double lfe = 0.0;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double divergence = 0.0;

        bool operator==(const InputParams&) const = default;
    };
    double center = 0.0;
    double side = 0.0;
    double panDepthDB = 0.0;
    std::vector<InputParams> inputs;

    bool operator==(const ReaSurroundPanStaticState&) const = default;
};

// Parameter index to envelope points, as the panner projection merges them.
using ParameterEnvelopes = std::map<std::int64_t, std::vector<RPPEnvPoint>>;

SemanticSelection selectSemanticPanner(const RPPTrack& track, RPPPreflightReport& report);
std::optional<std::int64_t> neutralPannerSlot(const RPPTrack& track,
                                              const std::optional<SemanticSelection>& selection);
std::optional<RPPCountedSurroundState::Model> decodePannerState(std::string_view openLine,
                                                                std::string_view state);
std::optional<ReaSurroundPanStaticState> decodeStaticState(std::string_view state);
void mergeStaticState(const ReaSurroundPanStaticState& state, ParameterEnvelopes& envelopes,
                      bool isStereo, const std::optional<std::string>& outputLayout);
std::optional<QVXSurroundPan> buildSurroundPan(const ParameterEnvelopes& envelopes,
                                               std::int64_t sampleRate, bool isStereo,
                                               const std::optional<std::string>& outputLayout);
// The number of inputs of the selected panner state.
std::optional<std::int64_t> inputCount(const SemanticSelection& selection);
// The speaker role of a panner input.
std::optional<std::string> speakerRole(const SemanticSelection& selection, std::int64_t input);
std::optional<std::string> outputLayoutName(const RPPTrack& track,
                                            const SemanticSelection& selection);
std::string fallbackOutputLayout(std::int64_t nchan);
bool hasCountedPanner(const RPPTrack& track);
std::optional<std::string> surroundLayout(const RPPTrack& track,
                                          const SemanticSelection& selection);
// The registry layout that qualifies a decoded state, or its format name alone.
std::optional<SpeakerLayout> qualifiedLayout(const RPPCountedSurroundState::Model& model);
std::optional<std::string> qualifiedLayoutFormat(const RPPCountedSurroundState::Model& model);
// The surround pass over the session tracks, after the hardware outputs.
void projectTracks(QVXSession& session, RPPPreflightReport& report);

}  // namespace RPPToQVXSurround

}  // namespace mavrelund
