#include "reaper/read/RPPCountedSurroundState.hpp"

#include <charconv>
#include <cstddef>
#include <span>
#include <string>
#include <system_error>
#include <utility>

#include "platform/ByteCursor.hpp"
#include "platform/text/Base64.hpp"
#include "platform/text/Text.hpp"
#include "reaper/read/RPPBase64Blocks.hpp"
#include "reaper/read/RPPTokenizer.hpp"

namespace mavrelund::RPPCountedSurroundState {

namespace {

constexpr std::uint32_t stateMagic = 0xFEED5EEE;
constexpr std::size_t opaqueHeaderSize = 28;
constexpr std::size_t inputOpaqueSize = 12;
constexpr std::size_t inputValueCount = 6;
constexpr std::size_t outputValueCount = 5;
// The smallest stored input and output records: their doubles and fixed words, empty names.
constexpr std::size_t minimumInputSize = inputValueCount * 8 + inputOpaqueSize + 4 + 4;
constexpr std::size_t minimumOutputSize = outputValueCount * 8 + 4 + 4;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template <class Integer>
std::optional<Integer> wholeNumber(std::string_view text, int base = 10) {
    Integer value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The identifier before a "<": unsigned decimal, or else signed decimal taken as its 32-bit
// pattern.
std::optional<std::uint32_t> identifierValue(std::string_view prefix) {
    std::string_view unsignedDigits = prefix;
    if (unsignedDigits.starts_with('+'))
        unsignedDigits.remove_prefix(1);
    if (!unsignedDigits.empty() && isDigit(unsignedDigits.front())) {
        if (const auto value = wholeNumber<std::uint32_t>(unsignedDigits))
            return value;
    }
    // One sign at most: "+-5" is no number.
    const bool plus = prefix.starts_with('+');
    std::string_view signedDigits = plus ? prefix.substr(1) : prefix;
    const std::size_t firstDigit = !plus && signedDigits.starts_with('-') ? 1 : 0;
    if (firstDigit >= signedDigits.size() || !isDigit(signedDigits[firstDigit]))
        return std::nullopt;
    if (const auto value = wholeNumber<std::int32_t>(signedDigits))
        return static_cast<std::uint32_t>(*value);
    return std::nullopt;
}

// The readers below throw ByteCursorError when the bytes run out and return false when what
// they read does not fit the layout.

void copyTo(std::span<const std::uint8_t> bytes, Bytes& out) {
    out.assign(bytes.begin(), bytes.end());
}

bool readDoubles(ByteCursor& cursor, std::size_t count, std::vector<double>& values) {
    if (count > cursor.remaining() / 8)
        return false;
    values.resize(count);
    for (double& value : values)
        value = cursor.finiteF64le();
    return true;
}

bool readPins(ByteCursor& cursor, std::vector<std::uint64_t>& pins) {
    const std::uint32_t count = cursor.u32le();
    if (count > cursor.remaining() / 8)
        return false;
    pins.resize(count);
    for (std::uint64_t& pin : pins)
        pin = cursor.u64le();
    return true;
}

bool readName(ByteCursor& cursor, Bytes& name) {
    const std::uint32_t length = cursor.u32le();
    copyTo(cursor.take(length), name);
    const std::string_view text(reinterpret_cast<const char*>(name.data()), name.size());
    return Text::isValidUTF8(text);
}

bool readInput(ByteCursor& cursor, Input& input) {
    if (!readDoubles(cursor, inputValueCount, input.values))
        return false;
    copyTo(cursor.take(inputOpaqueSize), input.opaque);
    if (!readName(cursor, input.name))
        return false;
    input.trailing = cursor.u32le();
    return true;
}

bool readOutput(ByteCursor& cursor, Output& output) {
    if (!readDoubles(cursor, outputValueCount, output.values))
        return false;
    output.flags = cursor.u32le();
    return readName(cursor, output.name);
}

bool readChunk(ByteCursor& chunk, Model& model) {
    model.version = chunk.u32le();
    if (model.version != 4 && model.version != 5)
        return false;
    copyTo(chunk.take(opaqueHeaderSize), model.opaqueHeader);
    model.center = chunk.finiteF64le();
    model.side = chunk.finiteF64le();
    const std::uint32_t inputCount = chunk.u32le();
    const std::uint32_t outputCount = chunk.u32le();
    // Both counts against the same bytes, before anything is reserved.
    const std::uint64_t left = chunk.remaining();
    if (inputCount > left / minimumInputSize || outputCount > left / minimumOutputSize)
        return false;
    model.inputs.resize(inputCount);
    for (Input& input : model.inputs) {
        if (!readInput(chunk, input))
            return false;
    }
    model.outputs.resize(outputCount);
    for (Output& output : model.outputs) {
        if (!readOutput(chunk, output))
            return false;
    }
    model.panDepthDB = chunk.finiteF64le();
    if (model.version == 5)
        model.codecFiveTail = chunk.u32le();
    return chunk.atEnd();
}

// The model read from the decoded bytes of a state.
std::optional<Model> decodeBytes(const Bytes& bytes) {
    ByteCursor cursor(bytes);
    Model model;
    model.nativeID = cursor.u32le();
    if (cursor.u32le() != stateMagic)
        return std::nullopt;
    if (!readPins(cursor, model.inputPins) || !readPins(cursor, model.outputPins))
        return std::nullopt;
    const std::uint32_t chunkLength = cursor.u32le();
    if (cursor.u32le() != 1)
        return std::nullopt;
    model.hostFlags = cursor.u32le();
    ByteCursor chunk = cursor.sub(chunkLength);
    if (!readChunk(chunk, model))
        return std::nullopt;
    copyTo(cursor.take(cursor.remaining()), model.trailer);
    return model;
}

}  // namespace

std::optional<std::uint32_t> nativeID(std::string_view openLine) {
    const std::vector<std::string_view> tokens = ContainerBReader::tokenize(openLine);
    if (tokens.size() < 6 || tokens[0] != "VST")
        return std::nullopt;
    const std::string_view token = tokens[5];
    const std::size_t bracket = token.find('<');
    const std::string_view prefix = token.substr(0, bracket);
    if (prefix.empty())
        return std::nullopt;
    const auto value = identifierValue(prefix);
    if (!value || bracket == std::string_view::npos)
        return value;
    const std::string_view rest = token.substr(bracket);
    if (rest.size() < 2 || !rest.ends_with('>'))
        return std::nullopt;
    const std::string_view hex = rest.substr(1, rest.size() - 2);
    if (hex.size() < 14 || hex.size() % 2 != 0)
        return std::nullopt;
    for (const char c : hex) {
        if (!isHexDigit(c))
            return std::nullopt;
    }
    // "VST" in hexadecimal, then the identifier again.
    constexpr std::string_view vstTag = "565354";
    if (hex.substr(0, vstTag.size()) != vstTag)
        return std::nullopt;
    if (wholeNumber<std::uint32_t>(hex.substr(vstTag.size(), 8), 16) != *value)
        return std::nullopt;
    return value;
}

std::vector<Bytes> decodedSegments(std::string_view state) {
    std::vector<Bytes> segments;
    RPPBase64Blocks::forEachBlock(state, [&segments](std::string_view block) {
        if (auto bytes = Base64::decode(block))
            segments.push_back(std::move(*bytes));
        return true;
    });
    return segments;
}

std::optional<Model> decode(std::string_view state) {
    Bytes bytes;
    for (const Bytes& segment : decodedSegments(state))
        bytes.insert(bytes.end(), segment.begin(), segment.end());

    try {
        return decodeBytes(bytes);
    } catch (const ByteCursorError&) {
        // A layout that runs past the bytes is not a panner state.
        return std::nullopt;
    }
}

}  // namespace mavrelund::RPPCountedSurroundState
