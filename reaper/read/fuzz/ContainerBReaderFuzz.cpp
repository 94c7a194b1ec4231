// Feeds arbitrary text to the REAPER project reader, behind a project header so that the
// block readers are reached, and decodes every plug-in state it keeps. The same bytes also go
// to the state decoders directly, as state text and as the decoded bytes of a state, so that
// the binary layouts are reached without having to form base64 first. Anything but the
// reader's own errors escaping, a crash or a sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/Error.hpp"
#include "platform/text/Base64.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPCountedSurroundState.hpp"
#include "reaper/read/RPPInspection.hpp"
#include "reaper/read/RPPVST2State.hpp"

namespace {

using namespace mavrelund;

void decodeStates(const RPPTrack& track) {
    for (std::size_t s = 0; s < track.fxStates.size() && s < track.fxOpenLines.size(); ++s) {
        RPPVST2State::decode(track.fxOpenLines[s], track.fxStates[s]);
        RPPCountedSurroundState::decode(track.fxStates[s]);
        RPPCountedSurroundState::nativeID(track.fxOpenLines[s]);
    }
}

void readProject(std::string_view text) {
    try {
        const RPPProject project = ContainerBReader::parse(text);
        for (const RPPTrack& track : project.tracks)
            decodeStates(track);
        decodeStates(project.masterFX);
        RPPInspection::fromProject(project).toJSON();
    } catch (const Error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    readProject("<REAPER_PROJECT 0.1 \"7.0/linux\" 0\n" + std::string(input));
    readProject(input);
    try {
        ContainerBReader::parseLines(input);
    } catch (const Error&) {
    }

    const std::string openLine =
        "VST \"VST: x\" x.dll 0 \"\" 1919247729<5653547265657172656165710000>";
    RPPVST2State::decode(openLine, input);
    RPPCountedSurroundState::decode(input);
    const std::string encoded = Base64::encode(std::span(data, size));
    RPPVST2State::decode(openLine, encoded);
    RPPCountedSurroundState::decode(encoded);
    RPPCountedSurroundState::nativeID(input);
    return 0;
}
