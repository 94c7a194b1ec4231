// Pool files and pool clips.

#include "core/qvxjson/QVXJSONCodecPool.hpp"

#include "core/qvxjson/QVXJSONCodec.hpp"
#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

TEST(QVXJSONCodecPoolFile, DefaultAndNotCarriedFields) {
    EXPECT_EQ(text(Codec::encodePoolFile(QVXPoolFile())), R"({"path":""})");
    QVXPoolFile file;
    file.isOurOwnFile = true;
    file.cachedAudioInfo = AudioFileInfo();
    EXPECT_EQ(text(Codec::encodePoolFile(file)), R"({"path":""})");
    const QVXPoolFile decoded = Codec::decodePoolFile(Codec::encodePoolFile(file));
    EXPECT_FALSE(decoded.isOurOwnFile);
    EXPECT_FALSE(decoded.cachedAudioInfo);
    // A document cannot make a file ours: only the process that wrote the file knows.
    EXPECT_FALSE(Codec::decodePoolFile(object(R"({"path":"a","isOurOwnFile":true})")).isOurOwnFile);
}

TEST(QVXJSONCodecPoolFile, ReadingRules) {
    const QVXPoolFile a = Codec::decodePoolFile(object(
        R"({"mediaKind":"Audio","availability":"offline","speakerMaskHint":4294967295,"channelMeaning":"stereo","channelNamesHint":["L",2],"durationSamples":96000.9})"));
    EXPECT_EQ(a.declaredKind, QVXMediaKind::unknown);
    EXPECT_EQ(a.declaredAvailability, QVXMediaAvailability::offline);
    EXPECT_EQ(a.speakerMaskHint, 4294967295u);
    EXPECT_FALSE(a.channelMeaning);
    EXPECT_FALSE(a.channelNamesHint);
    EXPECT_EQ(a.durationSamples, 96000);
    for (const char* mask : {"4294967296", "-1"}) {
        SCOPED_TRACE(mask);
        EXPECT_FALSE(
            Codec::decodePoolFile(object(std::string(R"({"speakerMaskHint":)") + mask + "}"))
                .speakerMaskHint);
    }
    const QVXPoolFile b = Codec::decodePoolFile(object(
        R"({"channelMeaning":"independentInputs","channelNamesHint":[],"regions":[{"name":"Take 1"}]})"));
    EXPECT_EQ(b.channelMeaning, QVXAudioChannelMeaning::independentInputs);
    EXPECT_EQ(b.channelNamesHint, std::vector<std::string>{});
    ASSERT_EQ(b.regions.size(), 1u);
    EXPECT_EQ(
        text(Codec::encodePoolFile(b)),
        R"({"channelMeaning":"independentInputs","channelNamesHint":[],"path":"","regions":[{"lengthSamples":0,"name":"Take 1","originSeconds":0,"startSamples":0}]})");
    EXPECT_TRUE(Codec::decodePoolFile(object(R"({"regions":[{"name":"A"},"B"]})")).regions.empty());
}

TEST(QVXJSONCodecPoolClip, DefaultsAndLenientKeys) {
    const QVXPoolClip empty = Codec::decodePoolClip(object("{}"));
    EXPECT_EQ(empty, QVXPoolClip());
    EXPECT_EQ(
        text(Codec::encodePoolClip(empty)),
        R"({"clip":)" + text(Codec::encodeNestedClip(QVXNestedClip())) + R"(,"id":"","name":""})");
    const struct {
        const char* name;
        const char* input;
    } cases[] = {
        {"provenance with a number", R"({"provenance":{"origin":"pool","count":2}})"},
        {"midi as array", R"({"midi":[]})"},
        {"midi null", R"({"midi":null})"},
        {"clip as text", R"({"clip":"x"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::decodePoolClip(object(c.input)), QVXPoolClip());
    }
    QVXPoolClip clip("pc", "Pool", QVXNestedClip(), QVXMIDIClip(), {{"origin", "pool"}});
    EXPECT_EQ(Codec::decodePoolClip(Codec::encodePoolClip(clip)), clip);
}

}  // namespace
}  // namespace mavrelund
