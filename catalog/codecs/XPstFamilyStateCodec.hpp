#pragma once

// Waves plug-ins keep their whole state as an XPst record: a 28-byte big-endian header
// (record length, two header words, the four-character sub-component identity, "setA", the
// XML length, "XPst") followed by an XML preset chunk rooted at "PresetChunkXMLTree". The same
// record is a Waves VST3 plug-in's component state, and sits inside an AAX settings chunk
// behind a longer carrier header.
//
// The codec's guard is the identity: whatever hands out or moves XML first proves, by parsing
// it, that the XML's "PluginSubComp" names the expected plug-in. Inputs are never changed;
// every refusal is a PluginCatalogFailure with the code semanticInvalid and a detail naming
// what was wrong, and no partial result is left behind.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bytes.hpp"

namespace mavrelund::XPstFamilyStateCodec {

// The delegate of one parse of a preset chunk: follows the open elements and collects the
// text of the identity element. The first broken rule sets `invalid`, and each event
// operation then answers false so that the parse stops at once.
struct HeaderReader {
    // Deeper documents are refused; a preset chunk is a few levels deep.
    static constexpr std::size_t maximumDepth = 256;
    static const std::array<std::string_view, 4> identityPath;

    std::vector<std::string> path;
    std::optional<std::string> identity;
    bool invalid = false;
    std::string text;

    // Each returns false once the document is invalid.
    bool startElement(std::string_view name);
    bool characterData(std::string_view data);
    bool endElement(std::string_view name);

    // True when `path` is exactly `identityPath`.
    bool atIdentity() const;
};

// The text of the single "PresetChunkXMLTree"/"Preset"/"PresetHeader"/"PluginSubComp" element
// when it is exactly four bytes, the document is well-formed and breaks no rule of
// HeaderReader; otherwise none. A document with a document type declaration gives none, and
// its parse stops there, so no entity is ever expanded.
std::optional<std::string> readIdentity(std::span<const std::uint8_t> xml);

// The XML of a VST3 record (bytes 28 up to 28 + the XML length) whose identity bytes and XML
// identity are `identity`. Fails with "Waves VST3 XPst record" or "Waves XPst XML identity".
Bytes presetChunkXML(std::span<const std::uint8_t> record, std::string_view identity);

// The component state of a REAPER-stored VST3 state, proved to be an XPst VST3 record of the
// identity its bytes 12 to 15 name. Fails as VST3ComponentStateCarrier::envelope does, with
// "native VST3 component frame" for a component under 28 bytes, or as presetChunkXML does.
Bytes componentState(std::span<const std::uint8_t> reaperState);

// Moves the XML of `source` into the target document: `seed`, or when that is empty a fresh
// record built by targetFrame. `recordOffset` (R) is where the source's XPst header begins,
// `documentOffset` (S) where its XML begins counted from R (28: a VST3 record; 56 or more: an
// AAX carrier), `targetOffset` (T) where the target's XML begins. Only the two length words of
// the target's header change.
Bytes transformState(std::span<const std::uint8_t> source, std::span<const std::uint8_t> seed,
                     std::int64_t recordOffset, std::int64_t documentOffset,
                     std::int64_t targetOffset, std::string_view identity);

// A fresh VST3 record holding `xml`: the words XML length + 28, 3 and 1, the identity, "setA",
// the XML length, "XPst", then the XML. `targetOffset` must be 28 and `identity` four bytes
// of UTF-8, else "XPst target framing".
Bytes targetFrame(std::span<const std::uint8_t> xml, std::int64_t targetOffset,
                  std::string_view identity);

// The big-endian word at `offset`, or none when the offset is negative or fewer than four
// bytes remain from it.
std::optional<std::uint32_t> readUInt32(std::span<const std::uint8_t> bytes, std::int64_t offset);

// Writes `value` big-endian at `offset`. Fails with "XPst length write" when the value does
// not fit 32 unsigned bits or the four bytes do not lie within `bytes`.
void writeUInt32(std::int64_t value, Bytes& bytes, std::int64_t offset);

}  // namespace mavrelund::XPstFamilyStateCodec
