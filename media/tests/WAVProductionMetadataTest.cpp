#include "core/files/PlatformFileError.hpp"
#include "media/WAVProductionMetadata.hpp"
#include "media/tests/MediaTestSupport.hpp"
#include "media/tests/WAVTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace mavrelund {
namespace {

namespace M = WAVProductionMetadata;
using testing::chunk;
using testing::fmtBody;
using testing::riff;

Bytes text(const std::string& value) {
    return Bytes(value.begin(), value.end());
}
std::string str(const Bytes& value) {
    return std::string(value.begin(), value.end());
}

Bytes bextWithReference(std::uint64_t reference, std::size_t size = 602) {
    Bytes body(size, 0);
    const std::string description = "a recording";
    std::copy(description.begin(), description.end(), body.begin());
    for (int i = 0; i < 8; ++i)
        body[338 + i] = static_cast<std::uint8_t>(reference >> (8 * i));
    return body;
}

std::uint64_t referenceOf(const Bytes& bextBody) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bextBody[338 + i];
    return value;
}

bool isCorrupt(const std::function<void()>& action) {
    try {
        action();
    } catch (const PlatformFileError& error) {
        return error.code() == PlatformFileError::Code::readCorruptFile;
    }
    return false;
}

const Bytes fmt = chunk("fmt ", fmtBody(1, 1, 48000, 16));

struct CaptureCase {
    const char* name;
    Bytes file;
    std::optional<M::Source> expected;
};

M::Source source(std::optional<std::string> bext, std::optional<std::string> ixml,
                 std::uint32_t rate) {
    M::Source result;
    if (bext)
        result.bextPayload = text(*bext);
    if (ixml)
        result.ixmlPayload = text(*ixml);
    result.sampleRate = rate;
    return result;
}

TEST(WAVProductionMetadataTest, CaptureTable) {
    std::vector<CaptureCase> cases;
    cases.push_back({"RIFF size too small is walked to the end",
                     riff({fmt, chunk("data", Bytes(4)), chunk("bext", text("after"))}, "RIFF", 4),
                     source("after", std::nullopt, 48000)});
    cases.push_back({"two bext: the second wins",
                     riff({chunk("bext", text("one")), fmt, chunk("bext", text("two")),
                           chunk("iXML", text("<x/>"))}),
                     source("two", "<x/>", 48000)});
    {
        Bytes file = riff({fmt, chunk("bext", text("kept")), chunk("iXML", text("<y/>"))});
        file.resize(file.size() - 2);
        cases.push_back({"last chunk past the end", file, source("kept", std::nullopt, 48000)});
    }
    cases.push_back({"RF64 data skipped by ds64",
                     riff({chunk("ds64", testing::ds64Body(0, 4, 2)), fmt,
                           chunk("data", Bytes(4), 0xFFFFFFFF), chunk("iXML", text("<z/>"))},
                          "RF64"),
                     source(std::nullopt, "<z/>", 48000)});
    {
        Bytes shortDs64(12, 0);
        cases.push_back({"RF64 short ds64 stops at data",
                         riff({chunk("ds64", shortDs64), fmt, chunk("data", Bytes(4), 0xFFFFFFFF),
                               chunk("iXML", text("<z/>"))},
                              "RF64"),
                         source(std::nullopt, std::nullopt, 48000)});
    }
    {
        Bytes file = riff({});
        file.resize(19, 0);
        cases.push_back({"nineteen bytes", file, M::Source{}});
    }
    cases.push_back({"four-byte fmt", riff({chunk("fmt ", Bytes(4, 7)), chunk("data", Bytes(2))}),
                     M::Source{}});
    cases.push_back({"not WAVE", riff({fmt}, "RIFX"), std::nullopt});
    {
        Bytes file = riff({fmt});
        std::memcpy(file.data() + 8, "AVI ", 4);
        cases.push_back({"RIFF without WAVE", file, std::nullopt});
    }
    cases.push_back({"short", Bytes(11, 0), std::nullopt});
    testing::TemporaryFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::writeBytes(folder / "c.wav", c.file);
        EXPECT_EQ(M::Source::capture(folder / "c.wav"), c.expected);
    }
    EXPECT_EQ(M::Source::capture(folder / "absent.wav"), std::nullopt);
}

TEST(WAVProductionMetadataTest, ForChannelAndTrackBlocks) {
    const std::string doc =
        "<BWFXML><TRACK_LIST><TRACK_COUNT>2</TRACK_COUNT><TRACK><NAME>A</NAME></TRACK>"
        "<TRACK "
        "a=\"1\"><NAME>skip</NAME></TRACK><TRACK><NAME>B</NAME></TRACK></TRACK_LIST></BWFXML>";
    // The attributed start tag is no block start; the one before it ends at the first close.
    EXPECT_EQ(M::trackBlocks(doc), (std::vector<std::string>{"<TRACK><NAME>A</NAME></TRACK>",
                                                             "<TRACK><NAME>B</NAME></TRACK>"}));
    const M::Source withIxml = source("bext", doc, 44100);
    EXPECT_EQ(str(*M::Source::forChannel(withIxml, 1).ixmlPayload),
              "<BWFXML><TRACK_LIST><TRACK><NAME>B</NAME></TRACK></TRACK_LIST></BWFXML>");
    EXPECT_FALSE(M::Source::forChannel(withIxml, 1).bextPayload);
    EXPECT_EQ(M::Source::forChannel(withIxml, 1).sampleRate, 44100u);
    const std::string minimal =
        "<BWFXML><TRACK_LIST><TRACK><INTERLEAVE_INDEX>1</INTERLEAVE_INDEX></TRACK></TRACK_LIST>"
        "</BWFXML>";
    EXPECT_EQ(str(*M::Source::forChannel(withIxml, 2).ixmlPayload), minimal);
    EXPECT_EQ(str(*M::Source::forChannel(withIxml, -1).ixmlPayload), minimal);
    EXPECT_EQ(str(*M::Source::forChannel(std::nullopt, 0).ixmlPayload), minimal);
    EXPECT_EQ(M::Source::forChannel(std::nullopt, 0).sampleRate, 0u);

    // A million TRACK elements: the scanner keeps no recursion and finishes promptly.
    std::string huge = "<BWFXML><TRACK_LIST>";
    for (int i = 0; i < 1000000; ++i)
        huge += "<TRACK><C>1</C></TRACK>";
    huge += "</TRACK_LIST></BWFXML>";
    EXPECT_EQ(M::trackBlocks(huge).size(), 1000000u);
    EXPECT_EQ(M::selectingTracks(huge, {2, 1}, true).size() < 200u, true);
}

TEST(WAVProductionMetadataTest, OffsettingTimeReference) {
    const M::Source empty;
    EXPECT_EQ(empty.offsettingTimeReference(0), empty);
    EXPECT_EQ(empty.offsettingTimeReference(5), empty);
    EXPECT_TRUE(isCorrupt([&] { (void)empty.offsettingTimeReference(-1); }));
    M::Source near;
    near.bextPayload = bextWithReference(~0ull - 4);
    EXPECT_TRUE(isCorrupt([&] { (void)near.offsettingTimeReference(10); }));
    EXPECT_EQ(referenceOf(*near.offsettingTimeReference(4).bextPayload), ~0ull);
    M::Source shortBext;
    shortBext.bextPayload = Bytes(345, 1);
    EXPECT_EQ(shortBext.offsettingTimeReference(9), shortBext);
}

TEST(WAVProductionMetadataTest, ChunksWithoutMetadata) {
    const auto chunks = M::makeChunks(std::nullopt, "/a/out.wav", 48000, std::nullopt, {}, false);
    ASSERT_EQ(chunks.bext.size(), 8u + 602u);
    EXPECT_FALSE(chunks.ixml);
    const Bytes body(chunks.bext.begin() + 8, chunks.bext.end());
    const auto [a, b] = M::pathDigest("/a/out.wav");
    EXPECT_EQ(std::string(body.begin() + 288, body.begin() + 304), M::hexBytes(a));
    EXPECT_EQ(body[346], 1);
    EXPECT_EQ(Bytes(body.begin() + 348, body.begin() + 412), M::umid(a, b));
    EXPECT_EQ(
        Bytes(body.begin() + 348, body.begin() + 361),
        (Bytes{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0F, 0x10, 0x13}));
    Bytes zeroed = body;
    std::fill(zeroed.begin() + 288, zeroed.begin() + 348 + 64, 0);
    EXPECT_EQ(zeroed, Bytes(602, 0));

    EXPECT_EQ(M::makeChunks(std::nullopt, "/a/out.wav", 1, std::nullopt, {}, false), chunks);
    const auto other = M::makeChunks(std::nullopt, "/a/other.wav", 1, std::nullopt, {}, false);
    EXPECT_NE(Bytes(other.bext.begin() + 8 + 288, other.bext.begin() + 8 + 412),
              Bytes(chunks.bext.begin() + 8 + 288, chunks.bext.begin() + 8 + 412));
}

TEST(WAVProductionMetadataTest, ChunkSizesAndPadding) {
    M::Source longBext;
    longBext.bextPayload = Bytes(700, 0x41);
    const auto seven = M::makeChunks(longBext, "/x.wav", 0, std::nullopt, {}, false);
    EXPECT_EQ(seven.bext.size(), 708u);
    EXPECT_EQ(seven.bext[4] | seven.bext[5] << 8, 700);
    EXPECT_EQ(seven.bext[8 + 650], 0x41);  // CodingHistory kept
    longBext.bextPayload = Bytes(603, 0);
    EXPECT_EQ(M::makeChunks(longBext, "/x.wav", 0, std::nullopt, {}, false).bext.size(), 612u);
}

TEST(WAVProductionMetadataTest, TimeReferenceAndIxmlElements) {
    const std::string ixml =
        "<BWFXML><FILE_UID>old</FILE_UID><FILE_UID>old2</FILE_UID><CURRENT_FILENAME>a.wav"
        "</CURRENT_FILENAME><BWF_TIME_REFERENCE>0</BWF_TIME_REFERENCE><SPEED><FILE_SAMPLE_RATE>"
        "48000</FILE_SAMPLE_RATE><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>1</"
        "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>1</"
        "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED></BWFXML>";
    M::Source captured;
    captured.bextPayload = bextWithReference(3600ull * 48000);
    captured.ixmlPayload = text(ixml);
    captured.sampleRate = 48000;
    const auto chunks =
        M::makeChunks(captured, "/take/$1 take.wav", 44100, std::nullopt, {}, false);
    const Bytes body(chunks.bext.begin() + 8, chunks.bext.end());
    EXPECT_EQ(referenceOf(body), 3600ull * 44100);
    EXPECT_EQ(std::string(body.begin(), body.begin() + 11), "a recording");
    ASSERT_TRUE(chunks.ixml);
    const std::string written(chunks.ixml->begin() + 8, chunks.ixml->end());
    const auto [a, b] = M::pathDigest("/take/$1 take.wav");
    const std::string uid = "<FILE_UID>MVRL" + M::hexBytes(a) + M::hexBytes(b) + "</FILE_UID>";
    EXPECT_NE(written.find(uid + uid), std::string::npos);
    EXPECT_NE(written.find("<CURRENT_FILENAME>$1 take.wav</CURRENT_FILENAME>"), std::string::npos);
    EXPECT_NE(written.find("<BWF_TIME_REFERENCE>158760000</BWF_TIME_REFERENCE>"),
              std::string::npos);
    EXPECT_NE(written.find("<FILE_SAMPLE_RATE>44100</FILE_SAMPLE_RATE>"), std::string::npos);
    EXPECT_NE(written.find(">0000000000</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>"), std::string::npos);
    EXPECT_NE(written.find(">0158760000</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>"), std::string::npos);
    EXPECT_EQ(written.find("TIMESTAMP_SAMPLE_RATE>"), std::string::npos);  // never added

    // Equal rates, an unknown source rate or an unknown produced rate keep the reference.
    for (const auto& [from, to] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
             {48000, 48000}, {0, 44100}, {48000, 0}}) {
        captured.sampleRate = from;
        const auto kept = M::makeChunks(captured, "/t.wav", to, std::nullopt, {}, false);
        EXPECT_EQ(referenceOf(Bytes(kept.bext.begin() + 8, kept.bext.end())), 3600ull * 48000);
    }
    captured.sampleRate = 48000;
    const auto zero = M::makeChunks(captured, "/t.wav", 0, std::nullopt, {}, false);
    EXPECT_NE(str(*zero.ixml).find("<FILE_SAMPLE_RATE>0</FILE_SAMPLE_RATE>"), std::string::npos);

    // Beyond 64 bits the reference stays as it was.
    captured.bextPayload = bextWithReference(~0ull - 1);
    const auto huge = M::makeChunks(captured, "/t.wav", 96000, std::nullopt, {}, false);
    EXPECT_EQ(referenceOf(Bytes(huge.bext.begin() + 8, huge.bext.end())), ~0ull - 1);

    // iXML that is not UTF-8 gives no iXML chunk.
    captured.ixmlPayload = Bytes{0xFF, 0xFE, '<'};
    EXPECT_FALSE(M::makeChunks(captured, "/t.wav", 0, std::nullopt, {}, false).ixml);
}

std::string track(int channel, int interleave) {
    return "<TRACK><CHANNEL_INDEX>" + std::to_string(channel) +
           "</CHANNEL_INDEX><INTERLEAVE_INDEX>" + std::to_string(interleave) +
           "</INTERLEAVE_INDEX></TRACK>";
}

TEST(WAVProductionMetadataTest, TrackListRewrites) {
    const std::string head = "<BWFXML><NOTE>keep</NOTE>";
    const std::string four = head + "<TRACK_LIST><TRACK_COUNT>4</TRACK_COUNT>" + track(1, 1) +
                             track(2, 2) + track(3, 3) + track(4, 4) + "</TRACK_LIST></BWFXML>";
    EXPECT_EQ(M::selectingTracks(four, {3, 1}, false),
              head + "<TRACK_LIST>\r\n<TRACK_COUNT>2</TRACK_COUNT>\r\n" + track(3, 1) + "\r\n" +
                  track(1, 2) + "\r\n</TRACK_LIST></BWFXML>");
    EXPECT_EQ(M::selectingTracks(four, {3, 1}, true),
              head + "<TRACK_LIST>\r\n<TRACK_COUNT>2</TRACK_COUNT>\r\n" + track(1, 1) + "\r\n" +
                  track(2, 2) + "\r\n</TRACK_LIST></BWFXML>");
    EXPECT_EQ(M::selectingTracks(four, {5}, true), four);

    M::Source base;
    base.ixmlPayload = text(four);
    std::vector<M::Source> inputs;
    for (int i = 0; i < 3; ++i) {
        M::Source input;
        if (i != 1)
            input.ixmlPayload =
                text("<BWFXML><TRACK_LIST>" + track(7 + i, 9) + "</TRACK_LIST></BWFXML>");
        inputs.push_back(input);
    }
    const auto merged = M::makeChunks(base, "/m.wav", 0, std::nullopt, inputs, false);
    const std::string mergedText = str(*merged.ixml);
    const std::size_t payload = merged.ixml->at(4) | merged.ixml->at(5) << 8;
    EXPECT_EQ(mergedText.substr(8, payload),
              head + "<TRACK_LIST>\r\n<TRACK_COUNT>2</TRACK_COUNT>\r\n" + track(7, 1) + "\r\n" +
                  track(9, 2) + "\r\n</TRACK_LIST></BWFXML>");
}

TEST(WAVProductionMetadataTest, DescriptionRenumbering) {
    const auto description = [](const std::string& value) {
        Bytes out(value.begin(), value.end());
        out.resize(256, 0);
        return out;
    };
    const Bytes two = description("sSPEED=024.000-ND\r\ndTRK1=Boom\r\ndTRK2=Lav\r\n");
    EXPECT_EQ(M::renumberingDescription(two, {2, 1}),
              description("sSPEED=024.000-ND\r\ndTRK1=Lav\r\ndTRK2=Boom\r\n"));
    EXPECT_EQ(M::renumberingDescription(two, {1}), two);
    EXPECT_EQ(M::renumberingDescription(two, {}), two);
    // Every selection entry names a track and the count matches: a track may be named twice.
    EXPECT_EQ(M::renumberingDescription(two, {2, 2}),
              description("sSPEED=024.000-ND\r\ndTRK1=Lav\r\ndTRK2=Lav\r\n"));
    EXPECT_EQ(M::renumberingDescription(two, {2, 3}), two);
    const Bytes noEquals = description("dTRK1=Boom\r\ndTRK2\r\n");
    EXPECT_EQ(M::renumberingDescription(noEquals, {2, 1}), noEquals);
    const Bytes repeated = description("dTRK1=Boom\r\ndTRK1=Lav");
    EXPECT_EQ(M::renumberingDescription(repeated, {2, 1}), repeated);

    M::Source captured;
    captured.bextPayload = Bytes(602, 0);
    std::copy(two.begin(), two.end(), captured.bextPayload->begin());
    const auto chunks =
        M::makeChunks(captured, "/e.wav", 0, std::vector<std::int64_t>{2, 1}, {}, true);
    EXPECT_EQ(Bytes(chunks.bext.begin() + 8, chunks.bext.begin() + 8 + 256),
              description("sSPEED=024.000-ND\r\ndTRK1=Lav\r\ndTRK2=Boom\r\n"));
}

TEST(WAVProductionMetadataTest, FixtureChunksKeptByteForByte) {
    for (const char* name :
         {"iluvcapra__A101_3.WAV", "iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav"}) {
        SCOPED_TRACE(name);
        const auto path = testing::fixturePath(std::string("audio/") + name);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "fixture " << path << " is absent";
        const Bytes file = testing::readBytes(path);
        // An independent walk of the chunk list.
        std::map<std::string, Bytes> bodies;
        for (std::size_t at = 12; at + 8 <= file.size();) {
            const std::string id(file.begin() + at, file.begin() + at + 4);
            const std::size_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                                     static_cast<std::size_t>(file[at + 7]) << 24;
            bodies[id] = Bytes(file.begin() + at + 8, file.begin() + at + 8 + size);
            at += 8 + size + size % 2;
        }
        const auto captured = M::Source::capture(path);
        ASSERT_TRUE(captured);
        EXPECT_EQ(captured->bextPayload, bodies.at("bext"));
        EXPECT_EQ(captured->ixmlPayload, bodies.at("iXML"));
        EXPECT_EQ(captured->sampleRate, 48000u);
    }
}

// --- carry-over ------------------------------------------------------------------------------

struct ChunkEntry {
    std::string id;
    Bytes body;
};

std::vector<ChunkEntry> chunksOf(const Bytes& file) {
    std::vector<ChunkEntry> out;
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::string id(file.begin() + at, file.begin() + at + 4);
        std::size_t size = file[at + 4] | file[at + 5] << 8 | file[at + 6] << 16 |
                           static_cast<std::size_t>(file[at + 7]) << 24;
        size = std::min(size, file.size() - at - 8);
        out.push_back({id, Bytes(file.begin() + at + 8, file.begin() + at + 8 + size)});
        at += 8 + size + size % 2;
    }
    return out;
}

std::vector<std::string> idsOf(const Bytes& file) {
    std::vector<std::string> ids;
    for (const auto& entry : chunksOf(file))
        ids.push_back(entry.id);
    return ids;
}

TEST(WAVProductionMetadataTest, CarryOverPlacesChunksBeforeData) {
    testing::TemporaryFolder folder;
    const auto src = folder / "src.wav";
    testing::writeBytes(
        src, riff({fmt, chunk("bext", bextWithReference(480000)),
                   chunk("iXML", text("<BWFXML><CURRENT_FILENAME>x</CURRENT_FILENAME></BWFXML>")),
                   chunk("data", Bytes(4))}));
    const auto out = folder / "out.wav";
    const Bytes samples = {1, 2, 3, 4, 5, 6};
    testing::writeBytes(out, riff({fmt, chunk("LIST", text("abc")), chunk("bext", Bytes(602, 9)),
                                   chunk("data", samples), chunk("LIST", text("tail"))}));
    M::carryOver(src, out, 48000, std::nullopt);
    const Bytes result = testing::readBytes(out);
    EXPECT_EQ(idsOf(result),
              (std::vector<std::string>{"fmt ", "LIST", "bext", "iXML", "data", "LIST"}));
    EXPECT_EQ(chunksOf(result)[1].body, text("abc"));
    EXPECT_EQ(chunksOf(result)[4].body, samples);
    EXPECT_EQ(chunksOf(result)[5].body, text("tail"));
    EXPECT_NE(str(chunksOf(result)[3].body).find("<CURRENT_FILENAME>out.wav<"), std::string::npos);
    EXPECT_EQ(referenceOf(chunksOf(result)[2].body), 480000u);
    const std::uint32_t riffSize = result[4] | result[5] << 8 | result[6] << 16 | result[7] << 24;
    EXPECT_EQ(riffSize, result.size() - 8);
    EXPECT_FALSE(std::filesystem::exists(folder / ".out.wav.metadata-tmp"));

    // The same produced file again at another rate: its own chunks are replaced.
    M::carryOver(src, out, 96000, folder / "named.wav");
    const Bytes again = testing::readBytes(out);
    EXPECT_EQ(idsOf(again),
              (std::vector<std::string>{"fmt ", "LIST", "bext", "iXML", "data", "LIST"}));
    EXPECT_EQ(referenceOf(chunksOf(again)[2].body), 960000u);
    EXPECT_NE(str(chunksOf(again)[3].body).find("<CURRENT_FILENAME>named.wav<"), std::string::npos);
}

TEST(WAVProductionMetadataTest, CarryOverEdges) {
    testing::TemporaryFolder folder;
    const auto bare = folder / "bare.wav";
    testing::writeBytes(bare, riff({fmt, chunk("data", Bytes(2))}));
    const auto src = folder / "src.wav";
    testing::writeBytes(src, riff({fmt, chunk("bext", Bytes(602, 0)), chunk("data", Bytes(2))}));

    // A source without metadata leaves the produced file alone.
    const auto out = folder / "out.wav";
    const Bytes original = riff({fmt, chunk("data", Bytes(3))});
    testing::writeBytes(out, original);
    M::carryOver(bare, out, 48000, std::nullopt);
    EXPECT_EQ(testing::readBytes(out), original);

    // No data chunk: the chunks are appended and the size grows by their length.
    testing::writeBytes(out, riff({fmt}));
    M::carryOver(src, out, 48000, std::nullopt);
    EXPECT_EQ(idsOf(testing::readBytes(out)), (std::vector<std::string>{"fmt ", "bext"}));
    EXPECT_EQ(testing::readBytes(out).size(), riff({fmt}).size() + 610);

    // A data chunk of 0xFFFFFFFF runs to the end; a bext behind it travels inside it.
    const Bytes open = riff({chunk("ds64", testing::ds64Body(0, 4, 2)), fmt,
                             chunk("data", Bytes(4), 0xFFFFFFFF), chunk("bext", Bytes(2, 5))},
                            "RF64", 0xFFFFFFFF);
    testing::writeBytes(out, open);
    M::carryOver(src, out, 48000, std::nullopt);
    const Bytes rf = testing::readBytes(out);
    EXPECT_EQ(rf.size(), open.size() + 610);
    EXPECT_EQ(Bytes(rf.end() - 10, rf.end()), Bytes(open.end() - 10, open.end()));
    EXPECT_EQ(Bytes(rf.begin() + 4, rf.begin() + 8), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    std::uint64_t riffSize = 0;
    for (int i = 7; i >= 0; --i)
        riffSize = riffSize << 8 | rf[20 + i];
    EXPECT_EQ(riffSize, rf.size() - 8);

    // A produced file that is not WAVE is refused and left as the tool wrote it.
    const Bytes aiff = testing::aiff(1, 16, testing::extended(48000), Bytes(4));
    testing::writeBytes(out, aiff);
    EXPECT_TRUE(isCorrupt([&] { M::carryOver(src, out, 48000, std::nullopt); }));
    EXPECT_EQ(testing::readBytes(out), aiff);
    EXPECT_FALSE(std::filesystem::exists(folder / ".out.wav.metadata-tmp"));
    M::carryOver(bare, out, 48000, std::nullopt);  // no metadata: not even looked at
}

}  // namespace
}  // namespace mavrelund
