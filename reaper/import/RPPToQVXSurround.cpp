#include "reaper/import/RPPToQVXSurround.hpp"

#include "core/model/QVXAudioFormats.hpp"
#include "core/model/QVXSurroundPan.hpp"

namespace mavrelund::RPPToQVXSurround {

SemanticSelection selectSemanticPanner(const RPPTrack&, RPPPreflightReport&) {
    return {};
}

std::optional<std::int64_t> neutralPannerSlot(const RPPTrack&,
                                              const std::optional<SemanticSelection>&) {
    return std::nullopt;
}

std::optional<RPPCountedSurroundState::Model> decodePannerState(std::string_view,
                                                                std::string_view) {
    return std::nullopt;
}

std::optional<ReaSurroundPanStaticState> decodeStaticState(std::string_view) {
    return std::nullopt;
}

void mergeStaticState(const ReaSurroundPanStaticState&, ParameterEnvelopes&, bool,
                      const std::optional<std::string>&) {}

std::optional<QVXSurroundPan> buildSurroundPan(const ParameterEnvelopes&, std::int64_t, bool,
                                               const std::optional<std::string>&) {
    return std::nullopt;
}

std::optional<std::int64_t> inputCount(const SemanticSelection&) {
    return std::nullopt;
}

std::optional<std::string> speakerRole(const SemanticSelection&, std::int64_t) {
    return std::nullopt;
}

std::optional<std::string> outputLayoutName(const RPPTrack&, const SemanticSelection&) {
    return std::nullopt;
}

std::string fallbackOutputLayout(std::int64_t nchan) {
    // Without a panner the layout is the track's own width, as the session model names it.
    return QVXAudioFormats::formatName(nchan).value_or("unknown");
}

bool hasCountedPanner(const RPPTrack&) {
    return false;
}

std::optional<std::string> surroundLayout(const RPPTrack&, const SemanticSelection&) {
    return std::nullopt;
}

std::optional<SpeakerLayout> qualifiedLayout(const RPPCountedSurroundState::Model&) {
    return std::nullopt;
}

std::optional<std::string> qualifiedLayoutFormat(const RPPCountedSurroundState::Model& model) {
    if (const std::optional<SpeakerLayout> layout = qualifiedLayout(model))
        return layout->format;
    return std::nullopt;
}

void projectTracks(QVXSession&, RPPPreflightReport&) {}

}  // namespace mavrelund::RPPToQVXSurround
