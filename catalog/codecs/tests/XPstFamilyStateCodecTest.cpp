#include "catalog/codecs/XPstFamilyStateCodec.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/store/PluginCatalogFailure.hpp"

namespace mavrelund {
namespace {

namespace Codec = XPstFamilyStateCodec;

constexpr const char* recordDetail = "Waves VST3 XPst record";
constexpr const char* xmlIdentityDetail = "Waves XPst XML identity";

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string presetXML(std::string_view subComp, std::string_view extraInHeader = "") {
    return "<PresetChunkXMLTree version=\"3\"><Preset Name=\"\"><PresetHeader><PluginSubComp>" +
           std::string(subComp) + "</PluginSubComp>" + std::string(extraInHeader) +
           "</PresetHeader></Preset></PresetChunkXMLTree>\n";
}

const std::string minimalXML = presetXML("ABCD");

// Big-endian words, as XPst headers are written.
struct BE {
    Bytes bytes;
    BE& u32(std::uint64_t value) {
        for (int i = 3; i >= 0; --i)
            bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        return *this;
    }
    BE& text(std::string_view text) {
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    BE& raw(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

struct RecordShape {
    std::string identity = "ABCD";
    std::int64_t lengthDelta = 28;  // record length = XML length + this
    std::uint32_t word8 = 1;
    std::string setA = "setA";
    std::string marker = "XPst";
    Bytes after = {};  // bytes after the XML
};

Bytes record(const std::string& xml, const RecordShape& shape = {}) {
    return BE{}
        .u32(static_cast<std::uint64_t>(static_cast<std::int64_t>(xml.size()) + shape.lengthDelta))
        .u32(3)
        .u32(shape.word8)
        .text(shape.identity)
        .text(shape.setA)
        .u32(xml.size())
        .text(shape.marker)
        .text(xml)
        .raw(shape.after)
        .bytes;
}

// REAPER's little-endian envelope around a component, with one input and two output pins.
Bytes reaperEnvelope(const Bytes& component) {
    Bytes out;
    auto le = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    le(0);
    out.insert(out.end(), {0xEE, 0x5E, 0xED, 0xFE});
    le(1), le(1), le(0);
    le(2), le(1), le(0), le(2), le(0);
    le(static_cast<std::uint32_t>(component.size() + 16)), le(1), le(0x10FFFF);
    le(static_cast<std::uint32_t>(component.size())), le(1);
    out.insert(out.end(), component.begin(), component.end());
    le(0), le(0);
    return out;
}

Bytes prefix(const Bytes& bytes, std::size_t count) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
}

std::string failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure.code, PluginCatalogErrorCode::semanticInvalid);
        return failure.detail;
    }
    return "(no failure)";
}

std::optional<std::string> identityOf(std::string_view xml) {
    return Codec::readIdentity(bytesOf(xml));
}

std::string nested(std::size_t levels) {
    std::string open, close;
    for (std::size_t i = 0; i < levels; ++i) {
        open += "<n>";
        close += "</n>";
    }
    return open + close;
}

TEST(XPstFamilyStateCodec, ReadsTheIdentityOnlyFromAWellFormedPresetChunk) {
    struct Case {
        const char* name;
        std::string xml;
        std::optional<std::string> identity;
    };
    // The root plus 255 levels below it reach the limit of 256 open elements.
    const std::string deepest =
        "<PresetChunkXMLTree>" + nested(255) +
        "<Preset><PresetHeader><PluginSubComp>ABCD</PluginSubComp></PresetHeader></Preset>"
        "</PresetChunkXMLTree>";
    const std::string tooDeep =
        "<PresetChunkXMLTree>" + nested(256) +
        "<Preset><PresetHeader><PluginSubComp>ABCD</PluginSubComp></PresetHeader></Preset>"
        "</PresetChunkXMLTree>";
    const Case cases[] = {
        {"minimal preset chunk", minimalXML, "ABCD"},
        {"attributes and other elements ignored",
         "<?xml version=\"1.0\"?><PresetChunkXMLTree a=\"1\"><Other>x</Other><Preset><PresetHeader>"
         "<PluginName>Tune</PluginName><PluginSubComp>LVLM</PluginSubComp></PresetHeader>"
         "<PresetData/></Preset></PresetChunkXMLTree>",
         "LVLM"},
        {"text split by a comment", presetXML("AB<!-- c -->CD"), "ABCD"},
        {"predefined entity", presetXML("A&amp;CD"), "A&CD"},
        {"four bytes of UTF-8", presetXML("\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9"},
        {"nesting 256 deep", deepest, "ABCD"},
        {"nesting 257 deep", tooDeep, std::nullopt},
        {"five letters", presetXML("ABCDE"), std::nullopt},
        {"three letters", presetXML("ABC"), std::nullopt},
        {"second PluginSubComp", presetXML("ABCD", "<PluginSubComp>ABCD</PluginSubComp>"),
         std::nullopt},
        {"element inside PluginSubComp", presetXML("AB<b/>CD"), std::nullopt},
        {"identity in a CDATA section", presetXML("<![CDATA[ABCD]]>"), std::nullopt},
        {"mismatched closing tag",
         "<PresetChunkXMLTree><Preset><PresetHeader><PluginSubComp>ABCD</PluginSubComp>"
         "</Preset></PresetHeader></PresetChunkXMLTree>",
         std::nullopt},
        {"foreign root",
         "<Other><Preset><PresetHeader><PluginSubComp>ABCD</PluginSubComp></PresetHeader></Preset>"
         "</Other>",
         std::nullopt},
        {"no identity element", "<PresetChunkXMLTree><Preset/></PresetChunkXMLTree>", std::nullopt},
        {"unclosed root",
         "<PresetChunkXMLTree><Preset><PresetHeader><PluginSubComp>ABCD"
         "</PluginSubComp></PresetHeader></Preset>",
         std::nullopt},
        {"junk after the root", minimalXML + "<x/>", std::nullopt},
        {"empty", "", std::nullopt},
        {"not XML", "\x01\x02\xFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(identityOf(c.xml), c.identity);
    }
}

TEST(XPstFamilyStateCodec, DocumentTypeDeclarationsGiveNoIdentityAtOnce) {
    std::string laughs = "<!DOCTYPE PresetChunkXMLTree [<!ENTITY a0 \"lol\">";
    for (int i = 1; i < 30; ++i)
        laughs += "<!ENTITY a" + std::to_string(i) + " \"&a" + std::to_string(i - 1) + ";&a" +
                  std::to_string(i - 1) + ";&a" + std::to_string(i - 1) + ";\">";
    laughs += "]>" + presetXML("&a29;");
    const std::string cases[] = {
        "<!DOCTYPE PresetChunkXMLTree>" + minimalXML,
        "<!DOCTYPE PresetChunkXMLTree [<!ENTITY id \"ABCD\">]>" + presetXML("&id;"),
        "<!DOCTYPE PresetChunkXMLTree SYSTEM \"file:///etc/passwd\">" + minimalXML,
        "<!DOCTYPE PresetChunkXMLTree [<!ENTITY x SYSTEM \"file:///etc/hostname\">]>" +
            presetXML("&x;"),
        laughs,
    };
    for (const auto& xml : cases) {
        SCOPED_TRACE(xml.substr(0, 60));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(identityOf(xml), std::nullopt);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(XPstFamilyStateCodec, HeaderReaderStopsAtTheFirstBrokenRule) {
    Codec::HeaderReader reader;
    EXPECT_TRUE(reader.startElement("PresetChunkXMLTree"));
    EXPECT_FALSE(reader.endElement("Preset"));
    EXPECT_TRUE(reader.invalid);
    // Once invalid, nothing proceeds.
    EXPECT_FALSE(reader.startElement("Preset"));
    EXPECT_FALSE(reader.characterData("x"));
}

TEST(XPstFamilyStateCodec, PresetChunkXMLAcceptsTheRecordForms) {
    struct Case {
        const char* name;
        Bytes record;
    };
    const Case cases[] = {
        {"exact record", record(minimalXML)},
        {"bytes after the record length", record(minimalXML, {.after = bytesOf("<Bypass/>\n")})},
        // REAPER 7 / WaveShell 12 form: a zero word after the XML, counted in the length.
        {"length XML + 32 with a zero word",
         record(minimalXML, {.lengthDelta = 32, .after = Bytes(4, 0)})},
        {"length XML + 32, zero word, then more bytes",
         record(minimalXML, {.lengthDelta = 32, .after = Bytes{0, 0, 0, 0, '<', 'B'}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::presetChunkXML(c.record, "ABCD"), bytesOf(minimalXML));
        EXPECT_EQ(Codec::componentState(reaperEnvelope(c.record)), c.record);
    }
}

TEST(XPstFamilyStateCodec, PresetChunkXMLRefusesBrokenRecords) {
    struct Case {
        const char* name;
        Bytes record;
        std::string identity;
        std::string detail;
    };
    Bytes cut = record(minimalXML);
    cut.pop_back();
    const std::string shortXML = "<PresetChunkXMLTree></PresetChunkXMLTree>\n";  // 41 bytes
    const std::string otherXML = presetXML("WXYZ");
    const Case cases[] = {
        {"length XML + 24", record(minimalXML, {.lengthDelta = 24}), "ABCD", recordDetail},
        {"length XML + 36 with zeros",
         record(minimalXML, {.lengthDelta = 36, .after = Bytes(8, 0)}), "ABCD", recordDetail},
        {"length XML + 32 with a non-zero word",
         record(minimalXML, {.lengthDelta = 32, .after = Bytes{0, 0, 1, 0}}), "ABCD", recordDetail},
        {"length XML + 32 without the word", record(minimalXML, {.lengthDelta = 32}), "ABCD",
         recordDetail},
        {"XML of 40 bytes", record(shortXML.substr(1)), "ABCD", recordDetail},
        {"buffer shorter than the record", cut, "ABCD", recordDetail},
        {"header only", prefix(record(minimalXML), 28), "ABCD", recordDetail},
        {"27 bytes", prefix(record(minimalXML), 27), "ABCD", recordDetail},
        {"empty", Bytes{}, "ABCD", recordDetail},
        {"word at 8 is 0", record(minimalXML, {.word8 = 0}), "ABCD", recordDetail},
        {"identity bytes differ", record(minimalXML, {.identity = "ABCE"}), "ABCD", recordDetail},
        {"expected identity of five bytes", record(minimalXML), "ABCDE", recordDetail},
        {"no setA", record(minimalXML, {.setA = "setB"}), "ABCD", recordDetail},
        {"no XPst", record(minimalXML, {.marker = "XPsT"}), "ABCD", recordDetail},
        {"wrong opening", record("<PresetChunkXMLTreX" + minimalXML.substr(19)), "ABCD",
         recordDetail},
        {"no final line feed", record(minimalXML.substr(0, minimalXML.size() - 1) + " "), "ABCD",
         recordDetail},
        {"XML names another plug-in", record(otherXML), "ABCD", xmlIdentityDetail},
        {"five letters", record(presetXML("ABCDE")), "ABCD", xmlIdentityDetail},
        {"second PluginSubComp", record(presetXML("ABCD", "<PluginSubComp>ABCD</PluginSubComp>")),
         "ABCD", xmlIdentityDetail},
        {"no identity element", record(shortXML), "ABCD", xmlIdentityDetail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { Codec::presetChunkXML(c.record, c.identity); }), c.detail);
    }
}

TEST(XPstFamilyStateCodec, ComponentStateRefusals) {
    struct Case {
        const char* name;
        Bytes state;
        std::string detail;
    };
    Bytes illFormed = record(minimalXML);
    illFormed[12] = 0xFF;  // decodes to U+FFFD, which cannot match the bytes
    const Case cases[] = {
        {"no envelope", Bytes(7, 0), "Reaper VST3 state envelope"},
        {"component of 27 bytes", reaperEnvelope(Bytes(27, 'x')), "native VST3 component frame"},
        {"ill-formed identity bytes", reaperEnvelope(illFormed), recordDetail},
        {"record length + 24", reaperEnvelope(record(minimalXML, {.lengthDelta = 24})),
         recordDetail},
        {"XML names another plug-in", reaperEnvelope(record(minimalXML, {.identity = "WXYZ"})),
         xmlIdentityDetail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureOf([&] { Codec::componentState(c.state); }), c.detail);
    }
}

// An AAX-style carrier: length (header + XML), a word, twelve unexamined bytes, "XPst", zero
// bytes up to S, then the XML.
Bytes aaxCarrier(const std::string& xml, std::uint32_t s) {
    BE out;
    out.u32(s + xml.size()).u32(7).text("abcdefghijkl").text("XPst");
    out.raw(Bytes(s - 24, 0)).text(xml);
    return out.bytes;
}

TEST(XPstFamilyStateCodec, TransformStateIntoAFreshRecord) {
    const Bytes source = record(minimalXML);
    const Bytes fresh = Codec::transformState(source, {}, 0, 28, 28, "ABCD");
    const Bytes expected = BE{}.u32(minimalXML.size() + 28)
                               .u32(3)
                               .u32(1)
                               .text("ABCD")
                               .text("setA")
                               .u32(minimalXML.size())
                               .text("XPst")
                               .text(minimalXML)
                               .bytes;
    EXPECT_EQ(fresh, expected);
    EXPECT_EQ(Codec::targetFrame(bytesOf(minimalXML), 28, "ABCD"), expected);

    // The source may sit anywhere in its document, and be an AAX carrier.
    Bytes prefixed = bytesOf("0123456789");
    prefixed.insert(prefixed.end(), source.begin(), source.end());
    prefixed.push_back(0x55);
    EXPECT_EQ(Codec::transformState(prefixed, {}, 10, 28, 28, "ABCD"), expected);
    EXPECT_EQ(Codec::transformState(aaxCarrier(minimalXML, 64), {}, 0, 64, 28, "ABCD"), expected);
}

TEST(XPstFamilyStateCodec, TransformStateChangesOnlyTheTwoLengthWords) {
    // A seed with an outer header of 32 bytes before the record and a trailer after it.
    const std::string seedXML = presetXML("ABCD", "<PresetName>seed preset</PresetName>");
    const Bytes outer = bytesOf("OUTER-HEADER-32-BYTES-----------");
    const Bytes trailer = bytesOf("TRAILER");
    Bytes seed = outer;
    const Bytes seedRecord = record(seedXML);
    seed.insert(seed.end(), seedRecord.begin(), seedRecord.end());
    seed.insert(seed.end(), trailer.begin(), trailer.end());
    const std::int64_t t = 32 + 28;

    for (const std::string& xml :
         {minimalXML, presetXML("ABCD", "<Long>" + std::string(500, 'x') + "</Long>")}) {
        SCOPED_TRACE(xml.size());
        const Bytes result = Codec::transformState(record(xml), seed, 0, 28, t, "ABCD");
        ASSERT_EQ(static_cast<std::int64_t>(result.size()),
                  static_cast<std::int64_t>(seed.size()) + static_cast<std::int64_t>(xml.size()) -
                      static_cast<std::int64_t>(seedXML.size()));
        Bytes expected = seed;
        expected.erase(expected.begin() + t,
                       expected.begin() + t + static_cast<std::ptrdiff_t>(seedXML.size()));
        expected.insert(expected.begin() + t, xml.begin(), xml.end());
        Codec::writeUInt32(static_cast<std::int64_t>(xml.size()) + 28, expected, t - 28);
        Codec::writeUInt32(static_cast<std::int64_t>(xml.size()), expected, t - 8);
        EXPECT_EQ(result, expected);
        EXPECT_EQ(Codec::readUInt32(result, t - 28), xml.size() + 28);
        EXPECT_EQ(Codec::readUInt32(result, t - 8), xml.size());
    }
}

TEST(XPstFamilyStateCodec, TransformStateRefusals) {
    struct Case {
        const char* name;
        Bytes source;
        Bytes seed;
        std::int64_t r, s, t;
        std::string identity;
        std::string detail;
    };
    const Bytes good = record(minimalXML);
    Bytes aaxNonZero = aaxCarrier(minimalXML, 56);
    aaxNonZero[30] = 1;
    Bytes aaxNoMarker = aaxCarrier(minimalXML, 56);
    aaxNoMarker[20] = 'x';
    const Bytes padded = [&] {
        Bytes b = good;
        b.insert(b.end(), 64, 0);
        return b;
    }();
    const Case cases[] = {
        {"empty seed, T = 60", good, {}, 0, 28, 60, "ABCD", "XPst target framing"},
        {"empty seed, five-byte identity",
         aaxCarrier(presetXML("ABCD"), 56),
         {},
         0,
         56,
         28,
         "ABCDE",
         "XPst source identity"},
        {"S = 40", padded, {}, 0, 40, 28, "ABCD", "XPst source dialect"},
        {"S = 55", padded, {}, 0, 55, 28, "ABCD", "XPst source dialect"},
        {"S = 56 with a non-zero byte at R+30",
         aaxNonZero,
         {},
         0,
         56,
         28,
         "ABCD",
         "XPst AAX carrier"},
        {"AAX carrier without its marker", aaxNoMarker, {}, 0, 56, 28, "ABCD", "XPst AAX carrier"},
        {"AAX carrier longer than the source",
         prefix(aaxCarrier(minimalXML, 56), aaxCarrier(minimalXML, 56).size() - 1),
         {},
         0,
         56,
         28,
         "ABCD",
         "XPst AAX carrier"},
        {"AAX carrier with no XML", aaxCarrier("", 56), {}, 0, 56, 28, "ABCD", "XPst carrier"},
        {"VST3 record of another identity",
         record(minimalXML, {.identity = "WXYZ"}),
         {},
         0,
         28,
         28,
         "ABCD",
         "XPst VST3 carrier"},
        {"VST3 record length + 32",
         record(minimalXML, {.lengthDelta = 32, .after = Bytes(4, 0)}),
         {},
         0,
         28,
         28,
         "ABCD",
         "XPst VST3 carrier"},
        {"VST3 record word at 8 is 0",
         record(minimalXML, {.word8 = 0}),
         {},
         0,
         28,
         28,
         "ABCD",
         "XPst VST3 carrier"},
        {"source XML of another plug-in",
         record(presetXML("WXYZ"), {.identity = "ABCD"}),
         {},
         0,
         28,
         28,
         "ABCD",
         "XPst source identity"},
        {"negative R", good, {}, -1, 28, 28, "ABCD", "XPst carrier"},
        {"R past the source", good, {}, 1000, 28, 28, "ABCD", "XPst carrier"},
        {"S below 28", good, {}, 0, 27, 28, "ABCD", "XPst carrier"},
        {"T below 28", good, {}, 0, 28, 27, "ABCD", "XPst carrier"},
        {"S beyond the source", good, {}, 0, 1 << 20, 28, "ABCD", "XPst carrier"},
        {"huge offsets", good, {}, INT64_MAX, INT64_MAX, INT64_MAX, "ABCD", "XPst carrier"},
        {"T past the seed", good, good, 0, 28, 1 << 20, "ABCD", "XPst carrier"},
        {"T misplaced in the seed", good, good, 0, 28, 29, "ABCD", "XPst carrier"},
        {"seed XML runs past the seed", good, prefix(good, good.size() - 1), 0, 28, 28, "ABCD",
         "XPst carrier"},
        {"seed of another identity", good, record(presetXML("ABCD"), {.identity = "WXYZ"}), 0, 28,
         28, "ABCD", "XPst carrier"},
        {"seed XML of another plug-in", good, record(presetXML("WXYZ")), 0, 28, 28, "ABCD",
         "XPst identity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            failureOf([&] { Codec::transformState(c.source, c.seed, c.r, c.s, c.t, c.identity); }),
            c.detail);
    }
}

TEST(XPstFamilyStateCodec, WordsReadAndWriteBigEndianWithinTheBuffer) {
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
    EXPECT_EQ(Codec::readUInt32(bytes, 0), 0x01020304u);
    EXPECT_EQ(Codec::readUInt32(bytes, 1), 0x02030405u);
    EXPECT_EQ(Codec::readUInt32(bytes, 2), std::nullopt);
    EXPECT_EQ(Codec::readUInt32(bytes, -1), std::nullopt);
    EXPECT_EQ(Codec::readUInt32(bytes, INT64_MAX), std::nullopt);

    Bytes target(6, 0);
    Codec::writeUInt32(0xFFFFFFFF, target, 2);
    EXPECT_EQ(target, (Bytes{0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    struct Case {
        const char* name;
        std::int64_t value, offset;
    };
    const Case refused[] = {
        {"value above 32 bits", 0x100000000, 0},
        {"negative value", -1, 0},
        {"negative offset", 1, -1},
        {"three bytes left", 1, 3},
        {"offset past the end", 1, INT64_MAX},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        Bytes unchanged(6, 7);
        EXPECT_EQ(failureOf([&] { Codec::writeUInt32(c.value, unchanged, c.offset); }),
                  "XPst length write");
        EXPECT_EQ(unchanged, Bytes(6, 7));
    }
}

}  // namespace
}  // namespace mavrelund
