// Arbitrary bytes through the whole QVX reading path: the JSON reader, the wire-shape checker
// and the session decoder. Every input must end in a return or a QVXError / JSONReadError,
// never a crash, hang or runaway allocation.

#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/json/JSONReader.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        mavrelund::QVXSerialization::decode(std::span<const std::uint8_t>(data, size));
    } catch (const mavrelund::Error&) {
        // Refusals are expected: what matters is that they are orderly.
    }
    return 0;
}
