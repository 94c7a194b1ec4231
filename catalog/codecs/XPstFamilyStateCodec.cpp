#include "catalog/codecs/XPstFamilyStateCodec.hpp"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "catalog/codecs/VST3ComponentStateCarrier.hpp"
#include "catalog/store/PluginCatalogFailure.hpp"
#include "platform/ByteCursor.hpp"
#include "platform/CheckedArithmetic.hpp"
#include "platform/text/Text.hpp"

namespace mavrelund::XPstFamilyStateCodec {

const std::array<std::string_view, 4> HeaderReader::identityPath = {
    "PresetChunkXMLTree", "Preset", "PresetHeader", "PluginSubComp"};

namespace {

constexpr std::uint64_t headerSize = 28;
constexpr std::string_view rootOpening = "<PresetChunkXMLTree";
constexpr std::string_view rootClosing = "</PresetChunkXMLTree>\n";
// Dialects of a source document by where its XML begins: the VST3 record's header, or an AAX
// carrier header of at least this size.
constexpr std::int64_t aaxCarrierMinimum = 56;

[[noreturn]] void fail(const char* detail) {
    throw PluginCatalogFailure(PluginCatalogErrorCode::semanticInvalid, detail);
}

// True when the bytes at `offset` are `expected`; false when they differ or do not all lie in
// the cursor.
bool bytesAre(const ByteCursor& whole, std::uint64_t offset, std::string_view expected) {
    if (!whole.holds(offset, expected.size()))
        return false;
    ByteCursor cursor = whole.at(offset);
    const auto bytes = cursor.take(expected.size());
    return std::equal(
        bytes.begin(), bytes.end(), expected.begin(), expected.end(),
        [](std::uint8_t byte, char c) { return byte == static_cast<std::uint8_t>(c); });
}

// The big-endian word at `offset`, or none when it does not lie in the cursor.
std::optional<std::uint32_t> wordAt(const ByteCursor& whole, std::uint64_t offset) {
    if (!whole.holds(offset, 4))
        return std::nullopt;
    ByteCursor cursor = whole.at(offset);
    return cursor.u32be();
}

std::span<const std::uint8_t> slice(const ByteCursor& whole, std::uint64_t offset,
                                    std::uint64_t count) {
    ByteCursor cursor = whole.at(offset);
    return cursor.take(count);
}

bool identityIs(std::span<const std::uint8_t> xml, std::string_view expected) {
    const auto identity = readIdentity(xml);
    return identity && *identity == expected;
}

// --- The XML parse -------------------------------------------------------------------------

struct Parse {
    XML_Parser parser = nullptr;
    HeaderReader reader;
    bool inCDATA = false;

    void stopUnless(bool proceed) {
        if (!proceed)
            XML_StopParser(parser, XML_FALSE);
    }
};

// Frees the expat parser when the parse leaves, however it leaves.
struct ParserOwner {
    XML_Parser parser;
    ~ParserOwner() {
        if (parser)
            XML_ParserFree(parser);
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
    auto* parse = static_cast<Parse*>(data);
    parse->stopUnless(parse->reader.startElement(name));
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
    auto* parse = static_cast<Parse*>(data);
    parse->stopUnless(parse->reader.endElement(name));
}

void XMLCALL onCharacters(void* data, const XML_Char* characters, int length) {
    auto* parse = static_cast<Parse*>(data);
    // CDATA sections are not collected as character data.
    if (parse->inCDATA || length <= 0)
        return;
    parse->stopUnless(parse->reader.characterData(
        std::string_view(characters, static_cast<std::size_t>(length))));
}

void XMLCALL onCDATAStart(void* data) {
    static_cast<Parse*>(data)->inCDATA = true;
}
void XMLCALL onCDATAEnd(void* data) {
    static_cast<Parse*>(data)->inCDATA = false;
}

// Preset chunks have no document type. One in a state that came from an outside file is
// refused at its start, before any entity can be declared, so nothing is ever expanded.
void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* parse = static_cast<Parse*>(data);
    parse->reader.invalid = true;
    XML_StopParser(parse->parser, XML_FALSE);
}

int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                             const XML_Char*) {
    return XML_STATUS_ERROR;
}

}  // namespace

// --- HeaderReader --------------------------------------------------------------------------

bool HeaderReader::atIdentity() const {
    return std::equal(path.begin(), path.end(), identityPath.begin(), identityPath.end());
}

bool HeaderReader::startElement(std::string_view name) {
    if (invalid)
        return false;
    if ((path.empty() && name != identityPath[0]) || path.size() >= maximumDepth || atIdentity()) {
        invalid = true;
        return false;
    }
    path.emplace_back(name);
    if (atIdentity()) {
        if (identity) {
            invalid = true;
            return false;
        }
        text.clear();
    }
    return true;
}

bool HeaderReader::characterData(std::string_view data) {
    if (invalid)
        return false;
    if (atIdentity()) {
        text += data;
        if (text.size() > 4) {
            invalid = true;
            return false;
        }
    }
    return true;
}

bool HeaderReader::endElement(std::string_view name) {
    if (invalid)
        return false;
    if (path.empty() || path.back() != name) {
        invalid = true;
        return false;
    }
    if (atIdentity()) {
        if (text.size() != 4 || !Text::isValidUTF8(text)) {
            invalid = true;
            return false;
        }
        identity = text;
    }
    path.pop_back();
    return true;
}

// --- Operations ----------------------------------------------------------------------------

std::optional<std::string> readIdentity(std::span<const std::uint8_t> xml) {
    Parse parse;
    ParserOwner owner{XML_ParserCreate(nullptr)};
    if (!owner.parser)
        return std::nullopt;
    parse.parser = owner.parser;
    XML_SetUserData(owner.parser, &parse);
    XML_SetElementHandler(owner.parser, onStart, onEnd);
    XML_SetCharacterDataHandler(owner.parser, onCharacters);
    XML_SetCdataSectionHandler(owner.parser, onCDATAStart, onCDATAEnd);
    XML_SetStartDoctypeDeclHandler(owner.parser, onDoctype);
    XML_SetExternalEntityRefHandler(owner.parser, onExternalEntity);
    XML_SetParamEntityParsing(owner.parser, XML_PARAM_ENTITY_PARSING_NEVER);

    // expat takes an int length: feed large inputs in pieces.
    constexpr std::size_t piece = std::size_t{1} << 24;
    std::size_t fed = 0;
    bool parsed = true;
    do {
        const std::size_t count = std::min(piece, xml.size() - fed);
        const bool last = fed + count == xml.size();
        if (XML_Parse(owner.parser, reinterpret_cast<const char*>(xml.data() + fed),
                      static_cast<int>(count), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK) {
            parsed = false;
            break;
        }
        fed += count;
    } while (fed < xml.size());

    const HeaderReader& reader = parse.reader;
    if (!parsed || reader.invalid || !reader.path.empty())
        return std::nullopt;
    return reader.identity;
}

Bytes presetChunkXML(std::span<const std::uint8_t> record, std::string_view identity) {
    constexpr const char* recordDetail = "Waves VST3 XPst record";
    const ByteCursor whole(record);
    const auto length = wordAt(whole, 0);
    const auto word4 = wordAt(whole, 4);
    const auto word8 = wordAt(whole, 8);
    if (!length || !word4 || word8 != 1u || whole.size() < headerSize)
        fail(recordDetail);
    const auto xmlLength = wordAt(whole, 20);
    if (identity.size() != 4 || !bytesAre(whole, 12, identity) || !bytesAre(whole, 16, "setA") ||
        !xmlLength || !bytesAre(whole, 24, "XPst"))
        fail(recordDetail);

    // 64-bit sums of 32-bit words cannot wrap.
    const std::uint64_t xmlEnd = headerSize + *xmlLength;
    // REAPER 7 with WaveShell 12 saves records four bytes longer than their XML, the four bytes
    // after the XML being zero; a host's own save must not lose its plug-in's state, so that
    // form is read too. Any other length is refused.
    const bool exact = *length == xmlEnd;
    const bool zeroWordAfter =
        *length == xmlEnd + 4 && whole.holds(xmlEnd, 4) && wordAt(whole, xmlEnd) == 0u;
    if (!(exact || zeroWordAfter) || *xmlLength < rootOpening.size() + rootClosing.size() ||
        whole.size() < *length)
        fail(recordDetail);
    if (!bytesAre(whole, headerSize, rootOpening) ||
        !bytesAre(whole, xmlEnd - rootClosing.size(), rootClosing))
        fail(recordDetail);

    const auto xml = slice(whole, headerSize, *xmlLength);
    if (!identityIs(xml, identity))
        fail("Waves XPst XML identity");
    return Bytes(xml.begin(), xml.end());
}

Bytes componentState(std::span<const std::uint8_t> reaperState) {
    Bytes component = VST3ComponentStateCarrier::componentState(reaperState);
    if (component.size() < headerSize)
        fail("native VST3 component frame");
    const std::string identity = Text::repairedUTF8(
        std::string_view(reinterpret_cast<const char*>(component.data() + 12), 4));
    presetChunkXML(component, identity);
    return component;
}

Bytes transformState(std::span<const std::uint8_t> source, std::span<const std::uint8_t> seed,
                     std::int64_t recordOffset, std::int64_t documentOffset,
                     std::int64_t targetOffset, std::string_view identity) {
    constexpr const char* carrierDetail = "XPst carrier";
    const ByteCursor src(source);

    // Source side. Offsets are compared with what remains, never summed first.
    if (recordOffset < 0 || documentOffset < static_cast<std::int64_t>(headerSize) ||
        static_cast<std::uint64_t>(recordOffset) > src.size() ||
        src.size() - static_cast<std::uint64_t>(recordOffset) <
            static_cast<std::uint64_t>(documentOffset) ||
        targetOffset < static_cast<std::int64_t>(headerSize))
        fail(carrierDetail);
    const std::uint64_t r = static_cast<std::uint64_t>(recordOffset);
    const std::uint64_t s = static_cast<std::uint64_t>(documentOffset);
    const auto length = wordAt(src, r);
    if (!length || !wordAt(src, r + 4))
        fail(carrierDetail);
    // The record's bytes from R; the checks above put R within the source.
    const std::uint64_t available = src.size() - r;

    std::uint64_t xmlLength = 0;
    if (documentOffset >= aaxCarrierMinimum) {
        if (*length < s || *length > available || !bytesAre(src, r + 20, "XPst"))
            fail("XPst AAX carrier");
        const auto zeros = slice(src, r + 24, s - 24);
        if (std::any_of(zeros.begin(), zeros.end(), [](std::uint8_t byte) { return byte != 0; }))
            fail("XPst AAX carrier");
        xmlLength = *length - s;
    } else if (s == headerSize) {
        constexpr const char* vst3Detail = "XPst VST3 carrier";
        if (*length < headerSize || *length > available || wordAt(src, r + 8) != 1u ||
            identity.size() != 4 || !bytesAre(src, r + 12, identity) ||
            !bytesAre(src, r + 16, "setA"))
            fail(vst3Detail);
        const auto declared = wordAt(src, r + 20);
        if (!declared || !bytesAre(src, r + 24, "XPst") || *length != *declared + headerSize)
            fail(vst3Detail);
        xmlLength = *declared;
    } else {
        fail("XPst source dialect");
    }
    if (xmlLength == 0 || s + xmlLength != *length)
        fail(carrierDetail);
    const auto sourceXML = slice(src, r + s, xmlLength);
    if (!identityIs(sourceXML, identity))
        fail("XPst source identity");

    // Target side.
    Bytes fresh;
    if (seed.empty())
        fresh = targetFrame(sourceXML, targetOffset, identity);
    const std::span<const std::uint8_t> target =
        seed.empty() ? std::span<const std::uint8_t>(fresh) : seed;
    const ByteCursor tgt(target);
    const std::uint64_t t = static_cast<std::uint64_t>(targetOffset);
    if (t > tgt.size())
        fail(carrierDetail);
    const std::uint64_t h = t - headerSize;  // the target's header begins here
    const auto targetLength = wordAt(tgt, h);
    const auto targetXMLLength = wordAt(tgt, h + 20);
    if (!targetLength || *targetLength < headerSize || !wordAt(tgt, h + 4) ||
        wordAt(tgt, h + 8) != 1u || identity.size() != 4 || !bytesAre(tgt, h + 12, identity) ||
        !bytesAre(tgt, h + 16, "setA") || !targetXMLLength || !bytesAre(tgt, h + 24, "XPst") ||
        *targetLength != std::uint64_t{*targetXMLLength} + headerSize || *targetXMLLength == 0 ||
        *targetXMLLength > tgt.size() - t)
        fail(carrierDetail);
    const std::uint64_t oldEnd = t + *targetXMLLength;
    if (!identityIs(slice(tgt, t, *targetXMLLength), identity))
        fail("XPst identity");

    // Rebuild: the target up to its XML, the source XML, the target after its old XML.
    const auto size = checkedAdd<std::uint64_t>(tgt.size() - *targetXMLLength, sourceXML.size());
    if (!size)
        fail(carrierDetail);
    Bytes result;
    result.reserve(static_cast<std::size_t>(*size));
    const auto before = slice(tgt, 0, t);
    const auto after = slice(tgt, oldEnd, tgt.size() - oldEnd);
    result.insert(result.end(), before.begin(), before.end());
    result.insert(result.end(), sourceXML.begin(), sourceXML.end());
    result.insert(result.end(), after.begin(), after.end());

    const auto newLength = static_cast<std::int64_t>(sourceXML.size());
    writeUInt32(newLength, result, targetOffset - 8);
    writeUInt32(newLength + static_cast<std::int64_t>(headerSize), result,
                targetOffset - static_cast<std::int64_t>(headerSize));

    const ByteCursor rebuilt(result);
    if (readUInt32(result, targetOffset - 8) != static_cast<std::uint64_t>(newLength) ||
        readUInt32(result, targetOffset - static_cast<std::int64_t>(headerSize)) !=
            static_cast<std::uint64_t>(newLength) + headerSize ||
        !rebuilt.holds(t, sourceXML.size()) ||
        !std::ranges::equal(slice(rebuilt, t, sourceXML.size()), sourceXML))
        fail("XPst rebuilt frame");
    return result;
}

Bytes targetFrame(std::span<const std::uint8_t> xml, std::int64_t targetOffset,
                  std::string_view identity) {
    if (targetOffset != static_cast<std::int64_t>(headerSize) || identity.size() != 4 ||
        !Text::isValidUTF8(identity))
        fail("XPst target framing");
    // A length beyond 32 bits is capped just above them, so that its write refuses it.
    const auto xmlLength = static_cast<std::int64_t>(std::min<std::uint64_t>(
        xml.size(), std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1));
    Bytes record(headerSize, 0);
    writeUInt32(xmlLength + static_cast<std::int64_t>(headerSize), record, 0);
    writeUInt32(3, record, 4);
    writeUInt32(1, record, 8);
    std::memcpy(record.data() + 12, identity.data(), 4);
    std::memcpy(record.data() + 16, "setA", 4);
    writeUInt32(xmlLength, record, 20);
    std::memcpy(record.data() + 24, "XPst", 4);
    record.insert(record.end(), xml.begin(), xml.end());
    return record;
}

std::optional<std::uint32_t> readUInt32(std::span<const std::uint8_t> bytes, std::int64_t offset) {
    if (offset < 0)
        return std::nullopt;
    return wordAt(ByteCursor(bytes), static_cast<std::uint64_t>(offset));
}

void writeUInt32(std::int64_t value, Bytes& bytes, std::int64_t offset) {
    if (value < 0 || value > std::int64_t{std::numeric_limits<std::uint32_t>::max()} ||
        offset < 0 || static_cast<std::uint64_t>(offset) > bytes.size() ||
        bytes.size() - static_cast<std::uint64_t>(offset) < 4)
        fail("XPst length write");
    const auto at = static_cast<std::size_t>(offset);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * (3 - i)));
}

}  // namespace mavrelund::XPstFamilyStateCodec
