#include "core/qvxjson/QVXJSONCodec.hpp"

#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <string>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

std::string text(const JSONValue& value) {
    return JSONWriter::write(value);
}

JSONObject object(std::string_view json) {
    return *JSONReader::parse(json).getObject();
}

// The track object a document holds once it is read and written again, without the four
// keys every track writes.
std::string rewritten(std::string_view json) {
    JSONObject written = Codec::encodeTrack(Codec::decodeTrack(object(json)));
    for (const char* key : {"id", "name", "kind", "format"})
        written.erase(key);
    return text(written);
}

struct Case {
    const char* name;
    const char* document;
    const char* expected;
};

void expectRewrites(std::span<const Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rewritten(c.document), c.expected);
    }
}

TEST(QVXJSONCodecTrack, ATrackOfIdAndNameWritesFourKeys) {
    EXPECT_EQ(text(Codec::encodeTrack(QVXTrack("t1", "Dialog"))),
              R"({"format":"mono","id":"t1","kind":"audio","name":"Dialog"})");
    const QVXTrack empty = Codec::decodeTrack(JSONObject{});
    EXPECT_EQ(empty, QVXTrack("", ""));
    EXPECT_TRUE(empty.active);
    EXPECT_EQ(empty.format, "mono");
}

TEST(QVXJSONCodecTrack, SelectionOwnerIsNotCarried) {
    QVXTrack track("t1", "Dialog");
    track.selectionOwnerID = "group";
    EXPECT_EQ(Codec::decodeTrack(Codec::encodeTrack(track)), QVXTrack("t1", "Dialog"));
}

TEST(QVXJSONCodecTrack, KindsTravelAsTheirWireNames) {
    struct KindCase {
        const char* document;
        QVXTrackKind expected;
        const char* written;
    };
    const KindCase cases[] = {
        {R"({"kind":"MIDI"})", QVXTrackKind::Case::midi, "MIDI"},
        {R"({"kind":"midi"})", QVXTrackKind::unknown("midi"), "midi"},
        {R"({"kind":"routing_folder"})", QVXTrackKind::Case::routingFolder, "routing_folder"},
        {R"({"kind":"folder"})", QVXTrackKind::Case::basicFolder, "folder"},
        {R"({"kind":7})", QVXTrackKind::Case::audio, "audio"},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.document);
        const QVXTrack track = Codec::decodeTrack(object(c.document));
        EXPECT_EQ(track.kind, c.expected);
        EXPECT_EQ(*Codec::encodeTrack(track).find("kind")->getString(), c.written);
    }
}

TEST(QVXJSONCodecTrack, FlagsAndEnumerationsReadLeniently) {
    const Case cases[] = {
        {"inactive", R"({"active":false})", R"({"active":false})"},
        {"active is not written", R"({"active":true})", R"({})"},
        {"active from a number", R"({"active":0})", R"({"active":false})"},
        {"false flags are not written", R"({"hidden":false,"solo":0,"soloSafe":false})", R"({})"},
        {"true flags", R"({"hidden":1,"solo":true,"isTickBased":true,"fromOrderedTracks":true})",
         R"({"fromOrderedTracks":true,"hidden":true,"isTickBased":true,"solo":true})"},
        {"colour intent in other case", R"({"colorIntent":"SourceDefault"})", R"({})"},
        {"colour intent", R"({"colorIntent":"sourceDefault"})",
         R"({"colorIntent":"sourceDefault"})"},
        {"timebase in other case", R"({"timebaseMode":"Time"})", R"({})"},
        {"automation mode in other case", R"({"automationMode":"Touch"})", R"({})"},
        {"muted top policy", R"({"mutedTopPolicy":"veto"})", R"({"mutedTopPolicy":"veto"})"},
        {"folder open from 1", R"({"folderOpen":1})", R"({"folderOpen":true})"},
        {"folder open from 2", R"({"folderOpen":2})", R"({})"},
        {"automation trim from 2", R"({"automationTrim":2})", R"({"automationTrim":true})"},
        {"optional flags written false", R"({"muteStatic":false,"isTickBasedRaw":0})",
         R"({"isTickBasedRaw":false,"muteStatic":false})"},
        {"optional flags from text", R"({"muteStatic":"true"})", R"({})"},
        {"empty notes are not written", R"({"notes":"","typeRaw":"Audio"})",
         R"({"typeRaw":"Audio"})"},
    };
    expectRewrites(cases);
}

TEST(QVXJSONCodecTrack, LevelsAndPanLawsKeepTheirSpecialForms) {
    const Case cases[] = {
        {"silence as text", R"({"volumeStatic":"-inf"})", R"({"volumeStatic":"-inf"})"},
        {"other texts", R"({"volumeStatic":"-6"})", R"({})"},
        {"a number", R"({"volumeStatic":-6})", R"({"volumeStatic":-6})"},
        {"depth without a depth", R"({"panLaw":{"mode":"depthDB"}})", R"({})"},
        {"inherit ignores a depth", R"({"panLaw":{"mode":"inherit","depthDB":3}})",
         R"({"panLaw":{"mode":"inherit"}})"},
        {"a depth", R"({"panLaw":{"mode":"depthDB","depthDB":-4.5}})",
         R"({"panLaw":{"depthDB":-4.5,"mode":"depthDB"}})"},
        {"volume lane", R"({"volume":[[0,-6.5],[48000,"-inf",2]]})",
         R"({"volume":[[0,-6.5],[48000,"-inf",2]]})"},
        {"empty volume lane", R"({"volume":[]})", R"({"volume":[]})"},
        {"MIDI volume skips bad points", R"({"midiVolume":[[0,0.5],[10],[null,1],[20,1,2]]})",
         R"({"midiVolume":[[0,0.5]]})"},
        {"empty MIDI volume", R"({"midiVolume":[]})", R"({"midiVolume":[]})"},
        {"MIDI volume with a non-array", R"({"midiVolume":[[0,0.5],3]})", R"({})"},
        {"MIDI static volume", R"({"midiVolumeStatic":{"value":90,"steinbergAnchor":0.5}})",
         R"({"midiVolumeStatic":{"steinbergAnchor":0.5,"value":90}})"},
        {"MIDI static volume without value", R"({"midiVolumeStatic":{"steinbergAnchor":0.5}})",
         R"({})"},
    };
    expectRewrites(cases);
    const QVXTrack silent = Codec::decodeTrack(object(R"({"volumeStatic":"-inf"})"));
    EXPECT_EQ(silent.volumeStatic, -std::numeric_limits<double>::infinity());
}

TEST(QVXJSONCodecTrack, RoutingObjectsReadWithTheirOwnDefaults) {
    const Case cases[] = {
        {"empty channel copy", R"({"mainChannelCopy":{}})",
         R"({"mainChannelCopy":{"sourceStart":-1,"sourceWidth":-1}})"},
        {"empty destination list", R"({"mainChannelCopy":{"destinationChannels":[]}})",
         R"({"mainChannelCopy":{"destinationChannels":[],"sourceStart":-1,"sourceWidth":-1}})"},
        {"destination list with text", R"({"mainChannelCopy":{"destinationChannels":[1,"2"]}})",
         R"({"mainChannelCopy":{"sourceStart":-1,"sourceWidth":-1}})"},
        {"output pool roles", R"({"mainOutputPool":{"roles":["L",null,3]}})",
         R"({"mainOutputPool":{"channels":0,"roles":["L",null,null]}})"},
        {"output pool not an object", R"({"mainOutputPool":[]})", R"({})"},
        {"extra output bus ids", R"({"extraOutputBusIds":[3,null,5]})",
         R"({"extraOutputBusIds":[3,null,5]})"},
        {"extra outputs with a number", R"({"extraOutputs":["Bus 1",2]})", R"({})"},
        {"child ids", R"({"childTrackIDs":["a","b"]})", R"({"childTrackIDs":["a","b"]})"},
        {"empty playlist order", R"({"playlistOrder":[]})", R"({"playlistOrder":[]})"},
        {"playlist order with a number", R"({"playlistOrder":["a",1]})", R"({})"},
    };
    expectRewrites(cases);
    EXPECT_FALSE(Codec::decodeTrack(JSONObject{}).playlistOrder.has_value());
}

TEST(QVXJSONCodecTrack, OutputEdgesWriteEveryKey) {
    const QVXOutputEdge empty = Codec::decodeOutputEdge(JSONObject{});
    EXPECT_EQ(empty, QVXOutputEdge());
    EXPECT_EQ(text(Codec::encodeOutputEdge(empty)),
              R"({"bus":"","destinationStart":0,"destinationWidth":2,"gain":1,"isMain":false,)"
              R"("muted":false,"pan":0,"polarityInverted":false,"preFX":false,"preFader":false,)"
              R"("sourceStart":0,"sourceWidth":2})");
    const QVXOutputEdge read = Codec::decodeOutputEdge(
        object(R"({"bus":"Main","gain":"0","busId":null,"isMain":1,"pan":-0.5,"sourceWidth":6})"));
    EXPECT_EQ(read.gain, 1.0);
    EXPECT_FALSE(read.busId.has_value());
    EXPECT_TRUE(read.isMain);
    EXPECT_EQ(read.pan, -0.5);
    EXPECT_EQ(read.sourceWidth, 6);
    QVXOutputEdge withBus("Main");
    withBus.busId = 4;
    withBus.gain = 0;
    EXPECT_EQ(Codec::encodeOutputEdge(withBus).size(), 13u);
    EXPECT_EQ(Codec::decodeOutputEdge(Codec::encodeOutputEdge(withBus)), withBus);
}

TEST(QVXJSONCodecTrack, PlaylistsAndTheirTimebases) {
    const Case cases[] = {
        {"a playlist without clips", R"({"playlists":[{"name":"Take 2"}]})",
         R"({"playlists":[{"clips":[],"name":"Take 2"}]})"},
        {"a number among the clips", R"({"playlists":[{"clips":[{"start":1,"end":2},3]}]})",
         R"({"playlists":[{"clips":[],"name":""}]})"},
        {"a timebase in other case", R"({"playlists":[{"name":"A","timebaseMode":"Time"}]})",
         R"({"playlists":[{"clips":[],"name":"A"}]})"},
        {"the timebase map drops unknown modes", R"({"playlistTimebase":{"A":"time","B":"fast"}})",
         R"({"playlistTimebase":{"A":"time"}})"},
        {"the timebase map needs texts", R"({"playlistTimebase":{"A":"time","B":5}})", R"({})"},
        {"an index beyond the playlists", R"({"activePlaylistIndex":5})",
         R"({"activePlaylistIndex":5})"},
        {"MIDI playlists",
         R"({"midiPlaylists":[{"name":"M","clips":[{"sourceID":"s"}],"timebaseMode":"time"}]})",
         R"({"midiPlaylists":[{"clips":[{"lengthTick":0,"name":"","positionTick":0,"sourceID":"s"}],)"
         R"("name":"M","timebaseMode":"time"}]})"},
    };
    expectRewrites(cases);
    EXPECT_EQ(text(Codec::encodePlaylist(QVXPlaylist{"P", {}, std::nullopt})),
              R"({"clips":[],"name":"P"})");
}

TEST(QVXJSONCodecTrack, MIDIClipsWriteDefaultsSparingly) {
    QVXMIDIClip clip;
    clip.sourceID = "m1";
    EXPECT_EQ(text(Codec::encodeMIDIClip(clip)),
              R"({"lengthTick":0,"name":"","positionTick":0,"sourceID":"m1"})");
    const QVXMIDIClip read = Codec::decodeMIDIClip(
        object(R"({"sourceID":"m1","muted":1,"loop":0,"color":[300,0,0],"sourceOffsetTick":4.5,)"
               R"("timebaseMode":"Beats"})"));
    EXPECT_TRUE(read.muted);
    EXPECT_FALSE(read.loop);
    EXPECT_EQ(read.color, (QVXColor{255, 0, 0}));
    EXPECT_EQ(read.sourceOffsetTick, 4);
    EXPECT_FALSE(read.timebaseMode.has_value());
}

TEST(QVXJSONCodecTrack, UnresolvedInsertOwnerNeedsReasonAndWireBytes) {
    const Case cases[] = {
        {"bad base64 drops the owner only",
         R"({"hidden":true,"steinbergUnresolvedInsertOwner":)"
         R"({"reason":"malformedRack","attributeWire":"AA A"}})",
         R"({"hidden":true})"},
        {"unknown reason",
         R"({"steinbergUnresolvedInsertOwner":{"reason":"MalformedRack","attributeWire":"AAAA"}})",
         R"({})"},
        {"roster entries without an index are skipped",
         R"({"steinbergUnresolvedInsertOwner":{"reason":"ownerMismatch","attributeWire":"AAAA",)"
         R"("positionRoster":[{"index":2,"attributeWire":"AAAA"},{"attributeWire":"AAAA"},)"
         R"({"index":3,"attributeWire":"A"}]}})",
         R"({"steinbergUnresolvedInsertOwner":{"attributeWire":"AAAA","positionRoster":)"
         R"([{"attributeWire":"AAAA","index":2}],"reason":"ownerMismatch"}})"},
        {"an empty roster stays",
         R"({"steinbergUnresolvedInsertOwner":{"reason":"ownerMismatch","attributeWire":"",)"
         R"("positionRoster":[],"ownerContentOffset":12}})",
         R"({"steinbergUnresolvedInsertOwner":{"attributeWire":"","ownerContentOffset":12,)"
         R"("positionRoster":[],"reason":"ownerMismatch"}})"},
    };
    expectRewrites(cases);
    const auto entry =
        Codec::decodePositionEvidence(object(R"({"index":2,"attributeWire":"AAAA"})"));
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->attributeWire, (Bytes{0, 0, 0}));
    EXPECT_FALSE(entry->state.has_value());
    EXPECT_FALSE(Codec::decodeTrack(
                     object(R"({"steinbergUnresolvedInsertOwner":{"reason":"malformedRack"}})"))
                     .steinbergUnresolvedInsertOwner.has_value());
}

}  // namespace
}  // namespace mavrelund
