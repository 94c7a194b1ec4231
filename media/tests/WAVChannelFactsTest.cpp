#include "media/WAVChannelFacts.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "media/tests/WAVTestSupport.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

using testing::chunk;
using testing::fmtBody;
using testing::riff;

Bytes text(const std::string& value) {
    return Bytes(value.begin(), value.end());
}

std::string trackXML(const std::string& inner) {
    return "<TRACK>" + inner + "</TRACK>";
}
std::string indexed(int channel, int interleave, const std::string& more = "") {
    return trackXML("<CHANNEL_INDEX>" + std::to_string(channel) +
                    "</CHANNEL_INDEX><INTERLEAVE_INDEX>" + std::to_string(interleave) +
                    "</INTERLEAVE_INDEX>" + more);
}
std::string doc(const std::string& count, const std::string& tracks,
                const std::string& prefix = "") {
    return prefix + "<BWFXML><TRACK_LIST><TRACK_COUNT>" + count + "</TRACK_COUNT>" + tracks +
           "</TRACK_LIST></BWFXML>";
}

using Map = std::map<std::int64_t, std::int64_t>;
using Names = std::vector<std::string>;

TEST(WAVChannelFactsTest, TrackListTable) {
    struct Case {
        const char* name;
        std::string ixml;
        std::int64_t channels;
        std::optional<Map> map;
        std::optional<Names> names;
    };
    const std::string two = indexed(1, 1, "<NAME>MKH</NAME>") + indexed(2, 2, "<NAME>Boom</NAME>");
    const std::vector<Case> cases = {
        {"plain", doc("2", two), 2, Map{{1, 1}, {2, 2}}, Names{"MKH", "Boom"}},
        {"BOM, comments and PIs",
         doc("2", two, "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n <!-- c --><?pi x?>"), 2,
         Map{{1, 1}, {2, 2}}, Names{"MKH", "Boom"}},
        {"DOCTYPE", doc("2", two, "<!DOCTYPE BWFXML>"), 2, std::nullopt, std::nullopt},
        {"entity declaration",
         "<?xml version=\"1.0\"?><!DOCTYPE B [<!ENTITY a \"x\">]>" + doc("2", two), 2, std::nullopt,
         std::nullopt},
        {"count with blank", doc("2 ", two), 2, Map{{1, 1}, {2, 2}}, Names{"MKH", "Boom"}},
        {"leading zero", doc("02", two), 2, Map{{1, 1}, {2, 2}}, Names{"MKH", "Boom"}},
        {"plus sign", doc("+2", two), 2, std::nullopt, std::nullopt},
        {"trailing letter", doc("2a", two), 2, std::nullopt, std::nullopt},
        {"zero", doc("0", two), 2, std::nullopt, std::nullopt},
        {"twenty digits", doc("00000000000000000002", two), 2, Map{{1, 1}, {2, 2}},
         Names{"MKH", "Boom"}},
        {"beyond 64 bits", doc("99999999999999999999", two), 2, std::nullopt, std::nullopt},
        {"count differs", doc("2", two), 3, std::nullopt, std::nullopt},
        {"too few tracks", doc("3", two), 3, std::nullopt, std::nullopt},
        {"no interleave", doc("1", trackXML("<CHANNEL_INDEX>1</CHANNEL_INDEX>")), 1, std::nullopt,
         std::nullopt},
        {"two lists",
         "<BWFXML><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT>" + indexed(1, 1) +
             "</TRACK_LIST><TRACK_LIST></TRACK_LIST></BWFXML>",
         1, std::nullopt, std::nullopt},
        {"other root",
         "<OTHER><TRACK_LIST><TRACK_COUNT>1</TRACK_COUNT>" + indexed(1, 1) +
             "</TRACK_LIST></OTHER>",
         1, std::nullopt, std::nullopt},
        {"nested in index",
         doc("1",
             trackXML(
                 "<CHANNEL_INDEX><X/>1</CHANNEL_INDEX><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX>")),
         1, std::nullopt, std::nullopt},
        {"repeated channel index", doc("1", indexed(1, 1, "<CHANNEL_INDEX>1</CHANNEL_INDEX>")), 1,
         std::nullopt, std::nullopt},
        {"same interleave", doc("2", indexed(1, 1) + indexed(2, 1)), 2, std::nullopt, std::nullopt},
        {"same channel", doc("2", indexed(1, 1) + indexed(1, 2)), 2, std::nullopt, std::nullopt},
        {"interleave above count", doc("2", indexed(1, 1) + indexed(2, 3)), 2, std::nullopt,
         std::nullopt},
        {"recorder tracks 7 and 8", doc("2", indexed(7, 1) + indexed(8, 2)), 2, Map{{7, 1}, {8, 2}},
         Names{"", ""}},
        {"labels",
         doc("3", indexed(1, 3, "<NAME>  Lav  </NAME>") +
                      indexed(2, 1, "<NAME></NAME><FUNCTION>MIX</FUNCTION>") + indexed(3, 2)),
         3, Map{{1, 3}, {2, 1}, {3, 2}}, Names{"MIX", "", "Lav"}},
        {"two names", doc("1", indexed(1, 1, "<NAME>a</NAME><NAME>b</NAME>")), 1, Map{{1, 1}},
         std::nullopt},
        {"CDATA name", doc("1", indexed(1, 1, "<NAME><![CDATA[a<b]]></NAME>")), 1, Map{{1, 1}},
         Names{"a<b"}},
        {"not XML", "hello", 1, std::nullopt, std::nullopt},
        {"closing tag first", "</BWFXML>", 1, std::nullopt, std::nullopt},
        {"unclosed", "<BWFXML><TRACK_LIST>", 1, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WAVChannelFacts::selectionMapIxml(text(c.ixml), c.channels), c.map);
        EXPECT_EQ(WAVChannelFacts::channelNamesIxml(text(c.ixml), c.channels), c.names);
    }
    EXPECT_EQ(WAVChannelFacts::selectionMapIxml(text(doc("1", indexed(1, 1))), 0), std::nullopt);

    // A million TRACK elements: a bounded, prompt refusal (the count disagrees).
    std::string many;
    for (int i = 0; i < 1000000; ++i)
        many += "<TRACK><X/></TRACK>";
    EXPECT_EQ(WAVChannelFacts::selectionMapIxml(text(doc("2", many)), 2), std::nullopt);
}

TEST(WAVChannelFactsTest, FileStructureTable) {
    const Bytes fmt = chunk("fmt ", fmtBody(1, 2, 48000, 16));
    const Bytes data = chunk("data", Bytes(8));
    const Bytes ixml = chunk("iXML", text(doc("2", indexed(1, 1) + indexed(2, 2))));
    Bytes fmt18 = fmtBody(1, 2, 48000, 16);
    fmt18.resize(18, 0);
    Bytes fmt17 = fmtBody(1, 2, 48000, 16);
    fmt17.resize(17, 0);
    Bytes ext39 = fmtBody(1, 2, 48000, 16, 0x3);
    ext39.resize(39);
    Bytes ext21 = fmtBody(1, 2, 48000, 16, 0x3);
    ext21[16] = 21;
    Bytes withJunk = riff({fmt, data});
    withJunk.push_back(0);
    Bytes junkInside = riff({fmt, data});
    junkInside.push_back(0);
    junkInside[4] += 1;
    struct Case {
        const char* name;
        Bytes file;
        bool present;
        bool hasMap = false;
        std::optional<std::uint32_t> mask = std::nullopt;
    };
    const auto rf64 = [&](std::vector<Bytes> chunks, std::uint64_t dataSize,
                          std::vector<std::pair<std::string, std::uint64_t>> table = {}) {
        Bytes body;
        testing::putLE(body, 0, 8);
        testing::putLE(body, dataSize, 8);
        testing::putLE(body, 0, 8);
        testing::putLE(body, table.size(), 4);
        for (const auto& [id, size] : table) {
            testing::putText(body, id);
            testing::putLE(body, size, 8);
        }
        chunks.insert(chunks.begin(), chunk("ds64", body));
        Bytes file = riff(chunks, "RF64", 0xFFFFFFFF);
        const std::uint64_t riffSize = file.size() - 8;
        for (int i = 0; i < 8; ++i)
            file[20 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
        return file;
    };
    const std::vector<Case> cases = {
        {"plain with iXML", riff({fmt, ixml, data}), true, true},
        {"junk after the extent", withJunk, true},
        {"junk inside the extent", junkInside, false},
        {"RIFF size 0xFFFFFFFF chunk", riff({fmt, chunk("data", Bytes(8), 0xFFFFFFFF)}), false},
        {"two fmt", riff({fmt, fmt, data}), false},
        {"two iXML", riff({fmt, ixml, ixml, data}), false},
        {"two data", riff({fmt, data, data}), false},
        {"no data", riff({fmt}), false},
        {"fmt 16", riff({fmt, data}), true},
        {"fmt 17", riff({chunk("fmt ", fmt17), data}), false},
        {"fmt 18", riff({chunk("fmt ", fmt18), data}), true},
        {"extensible", riff({chunk("fmt ", fmtBody(1, 2, 48000, 16, 0x3)), data}), true, false, 0x3u},
        {"extensible 39", riff({chunk("fmt ", ext39), data}), false},
        {"extensible cbSize 21", riff({chunk("fmt ", ext21), data}), false},
        {"zero channels", riff({chunk("fmt ", fmtBody(1, 0, 48000, 16)), data}), false},
        {"zero rate", riff({chunk("fmt ", fmtBody(1, 2, 0, 16)), data}), false},
        {"zero tag", riff({chunk("fmt ", fmtBody(0, 2, 48000, 16)), data}), false},
        {"DOCTYPE iXML", riff({fmt, chunk("iXML", text("<!DOCTYPE x>" + doc("2", indexed(1, 1) + indexed(2, 2)))), data}),
         true, false},
        {"RF64", rf64({fmt, ixml, chunk("data", Bytes(8), 0xFFFFFFFF)}, 8), true, true},
        {"RF64 explicit data size differs", rf64({fmt, chunk("data", Bytes(8))}, 6), false},
        {"RF64 table entry", rf64({fmt, chunk("JUNK", Bytes(4), 0xFFFFFFFF), chunk("data", Bytes(8))}, 8, {{"JUNK", 4}}),
         true},
        {"RF64 unused table entry", rf64({fmt, chunk("data", Bytes(8))}, 8, {{"JUNK", 4}}), false},
        {"RF64 table id differs", rf64({fmt, chunk("LIST", Bytes(4), 0xFFFFFFFF), chunk("data", Bytes(8))}, 8, {{"JUNK", 4}}),
         false},
        {"RF64 ds64 disagrees with the file", [&] {
             Bytes file = rf64({fmt, chunk("data", Bytes(8))}, 8);
             file[27] = 0x7F;
             return file;
         }(), false},
        {"truncated", Bytes(withJunk.begin(), withJunk.begin() + 30), false},
        {"odd chunk without pad room", riff({fmt, data, chunk("LIST", Bytes(3), -1, false)}), false},
    };
    testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeBytes(folder / "c.wav", c.file);
        const auto facts = WAVChannelFacts::read(folder / "c.wav");
        ASSERT_EQ(facts.has_value(), c.present);
        if (!facts)
            continue;
        EXPECT_EQ(facts->channels, 2);
        EXPECT_EQ(facts->speakerMask, c.mask);
        EXPECT_EQ(facts->selectionMap.has_value(), c.hasMap);
    }
    EXPECT_FALSE(WAVChannelFacts::read(folder / "absent.wav"));
}

TEST(WAVChannelFactsTest, Fixtures) {
    struct Case {
        const char* name;
        bool present;
        std::optional<Names> names;
    };
    // The EBU file keeps its true size at offset 4 instead of 0xFFFFFFFF: a structural doubt,
    // so it has no facts.
    for (const Case& c : {Case{"iluvcapra__A101_3.WAV", true, Names{"MKH516 A", "Boom"}},
                          Case{"iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav", true,
                               Names{"L-MIX", "R-MIX"}},
                          Case{"ebu__rect_24bit_rf64.wav", false, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        const auto path = testing::fixturePath(std::string("audio/") + c.name);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "fixture " << path << " is absent";
        const auto facts = WAVChannelFacts::read(path);
        ASSERT_EQ(facts.has_value(), c.present);
        if (!facts)
            continue;
        EXPECT_EQ(facts->channels, 2);
        EXPECT_EQ(facts->channelNames, c.names);
        EXPECT_EQ(facts->selectionMap, (Map{{1, 1}, {2, 2}}));
    }
}

}  // namespace
}  // namespace mavrelund
