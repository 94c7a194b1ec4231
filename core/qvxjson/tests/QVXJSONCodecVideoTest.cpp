// Video clips and the video format.

#include "core/qvxjson/QVXJSONCodecVideo.hpp"

#include "core/model/QVXSession.hpp"
#include "core/qvxjson/QVXJSONCodec.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

TEST(QVXJSONCodecVideo, EmptyClipWritesTheNineFixedKeys) {
    const QVXVideoClip clip = Codec::decodeVideoClip(object("{}"));
    EXPECT_EQ(clip, QVXVideoClip());
    EXPECT_EQ(
        text(Codec::encodeVideoClip(clip)),
        R"({"durationFrames":0,"durationSamples":0,"sourceFile":"","sourceInFrames":0,"sourceInSamples":0,"timelineStartFrames":0,"timelineStartSamples":0,"trackID":"","trackName":""})");
    const QVXVideoClip read =
        Codec::decodeVideoClip(object(R"({"timelineStartSamples":480.9,"durationFrames":"12"})"));
    EXPECT_EQ(read.timelineStartSamples, 480);
    EXPECT_EQ(read.durationFrames, 0);
}

TEST(QVXJSONCodecVideo, ItemProperties) {
    const QVXVideoClip clip = Codec::decodeVideoClip(object(R"({"itemProperties":{}})"));
    ASSERT_TRUE(clip.itemProperties);
    EXPECT_EQ(*clip.itemProperties, QVXVideoItemProperties());
    EXPECT_EQ(text(*Codec::encodeVideoClip(clip).find("itemProperties")),
              R"({"fades":[],"loop":false})");

    const QVXVideoClip mixed = Codec::decodeVideoClip(object(
        R"({"itemProperties":{"fades":[{"direction":"fade_out","duration":100},7],"rppFadeInFields":[],"rppFadeOutFields":[0,"1"],"loop":1}})"));
    EXPECT_TRUE(mixed.itemProperties->fades.empty());
    EXPECT_EQ(mixed.itemProperties->rppFadeInFields, std::vector<double>{});
    EXPECT_FALSE(mixed.itemProperties->rppFadeOutFields);
    EXPECT_TRUE(mixed.itemProperties->loop);
    EXPECT_EQ(text(*Codec::encodeVideoClip(mixed).find("itemProperties")),
              R"({"fades":[],"loop":true,"rppFadeInFields":[]})");
}

TEST(QVXJSONCodecVideo, FormatSourceState) {
    QVXVideoFormat format;
    format.sourceState = Bytes{1, 2, 3};
    const JSONObject encoded = Codec::encodeVideoFormat(format);
    EXPECT_EQ(*encoded.find("sourceState")->getString(), "AQID");
    EXPECT_EQ(Codec::decodeVideoFormat(encoded), format);
    const struct {
        const char* name;
        const char* state;
        std::optional<Bytes> expected;
    } cases[] = {
        {"last character missing", "AQI", std::nullopt},
        {"blank inside", "AQ ID", std::nullopt},
        {"empty", "", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::decodeVideoFormat(
                      object(std::string(R"({"width":1,"sourceState":")") + c.state + "\"}"))
                      .sourceState,
                  c.expected);
    }
    EXPECT_EQ(text(Codec::encodeVideoFormat(
                  Codec::decodeVideoFormat(object(R"({"width":1920,"height":1080})")))),
              R"({"den":0,"height":1080,"num":0,"width":1920})");
}

TEST(QVXJSONCodecVideo, SessionFormatMustBeAnObject) {
    EXPECT_FALSE(Codec::decodeSession(object(R"({"videoFormat":"1080p"})")).videoFormat);
    const QVXSession session =
        Codec::decodeSession(object(R"({"videoFormat":{},"videoClips":[{"trackID":"v"},3]})"));
    EXPECT_EQ(session.videoFormat, QVXVideoFormat());
    EXPECT_TRUE(session.videoClips.empty());
}

}  // namespace
}  // namespace mavrelund
