// Feeds arbitrary text to the REAPER project reader, behind a project header so that the
// block readers are reached. Anything but the reader's own errors escaping is a finding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Error.hpp"
#include "reaper/read/ContainerBReader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string text = "<REAPER_PROJECT 0.1 \"7.0/linux\" 0\n" + std::string(input);
    try {
        mavrelund::ContainerBReader::parse(text);
    } catch (const mavrelund::Error&) {
    }
    try {
        mavrelund::ContainerBReader::parseLines(input);
    } catch (const mavrelund::Error&) {
    }
    return 0;
}
