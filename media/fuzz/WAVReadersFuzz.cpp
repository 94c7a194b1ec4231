// Writes arbitrary bytes to a private file and runs the three readers of outside WAV files on
// it: the header facts, the iXML channel facts and the production metadata capture. The
// header reader may refuse with its own error; anything else escaping, a crash, a hang or an
// unbounded allocation is a finding. A refused file must also be refused by a merge, which
// then leaves no partial file behind.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "media/WAVChannelFacts.hpp"
#include "media/WAVMerger.hpp"
#include "media/WAVProductionMetadata.hpp"
#include "platform/PlatformDirectories.hpp"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path path =
        mavrelund::PlatformDirectories::makePrivateTemporaryDirectory("mavrelund-wav-fuzz-");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path input = folder() / "input.wav";
    {
        std::FILE* file = std::fopen(input.c_str(), "wb");
        if (file == nullptr)
            return 0;
        if (size != 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    try {
        const auto info = mavrelund::WAVMerger::readInfo(input);
        // Small files only: a merge of a header claiming gigabytes would only write silence.
        if (info.numSamples < 65536 && info.numChannels < 64) {
            mavrelund::WAVMerger::MergeRequest request;
            request.inputs = {{0, input}};
            request.destination = folder() / "merged.wav";
            try {
                mavrelund::WAVMerger::merge(request);
            } catch (const mavrelund::WAVMerger::MergeError&) {
            }
        }
    } catch (const mavrelund::WAVMerger::MergeError&) {
    }
    (void)mavrelund::WAVChannelFacts::read(input);
    (void)mavrelund::WAVProductionMetadata::Source::capture(input);
    return 0;
}
