// Arbitrary bytes through both QVX readers: the streaming reader of document bytes and the
// whole-document reader. Each must end in a return or an orderly refusal. Where both accept a
// document they must agree: the sessions they give are written again and must be the same
// bytes, else the run aborts.

#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/Error.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

namespace {

using mavrelund::QVXSerialization::Decoded;

std::optional<Decoded> attempt(Decoded (*reader)(std::span<const std::uint8_t>),
                               std::span<const std::uint8_t> bytes) {
    try {
        return reader(bytes);
    } catch (const mavrelund::Error&) {
        return std::nullopt;
    }
}

std::optional<mavrelund::Bytes> written(const Decoded& decoded) {
    try {
        return mavrelund::QVXSerialization::writeContainer(decoded.session, decoded.audioDir,
                                                           false);
    } catch (const mavrelund::Error&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<Decoded> streamed =
        attempt(&mavrelund::QVXSerialization::decodeDocumentBytes, bytes);
    if (!streamed)
        return 0;
    const std::optional<Decoded> whole =
        attempt(&mavrelund::QVXSerialization::readContainer, bytes);
    if (!whole)
        return 0;
    const std::optional<mavrelund::Bytes> streamedBytes = written(*streamed);
    const std::optional<mavrelund::Bytes> wholeBytes = written(*whole);
    if (streamedBytes != wholeBytes) {
        std::fprintf(stderr, "the streaming and the whole-document reader disagree\n");
        std::abort();
    }
    return 0;
}
