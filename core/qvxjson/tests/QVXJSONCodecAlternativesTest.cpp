// Track alternatives: identities, playback and payloads.

#include "core/qvxjson/QVXJSONCodecAlternatives.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

TEST(QVXJSONCodecAlternatives, WrittenKeys) {
    EXPECT_EQ(text(Codec::encodeTrackAlternatives(QVXTrackAlternatives())),
              R"({"identities":[],"playback":{"single":0}})");
    QVXTrackAlternatives alternatives;
    alternatives.identities = {{"a", "A", QVXIdentityOrigin::native, std::nullopt, std::nullopt},
                               {"b", "B", QVXIdentityOrigin::synthesized, "tok", "g"}};
    alternatives.playback = QVXAlternativePlayback::single(1);
    alternatives.audio = {{"a", {QVXNestedClip()}, QVXTimebaseMode::time}};
    const JSONObject encoded = Codec::encodeTrackAlternatives(alternatives);
    EXPECT_TRUE(encoded.contains("audio"));
    EXPECT_FALSE(encoded.contains("midi"));
    EXPECT_FALSE(encoded.contains("video"));
    EXPECT_EQ(
        text(*encoded.find("identities")),
        R"([{"id":"a","name":"A","origin":"native"},{"activationGroup":"g","id":"b","name":"B","origin":"synthesized","sourceToken":"tok"}])");
    EXPECT_EQ(Codec::decodeTrackAlternatives(encoded), alternatives);
}

TEST(QVXJSONCodecAlternatives, PlaybackReading) {
    const struct {
        const char* name;
        const char* input;
        QVXAlternativePlayback expected;
    } cases[] = {
        {"both keys", R"({"laneSet":["a"],"single":2})", QVXAlternativePlayback::laneSet({"a"})},
        {"bad lane set falls to single", R"({"laneSet":["a",1],"single":2})",
         QVXAlternativePlayback::single(2)},
        {"neither", R"({"laneSet":3})", QVXAlternativePlayback::single(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Codec::decodeAlternativePlayback(object(c.input)), c.expected);
    }
    EXPECT_EQ(Codec::decodeTrackAlternatives(object(R"({"playback":5})")).playback,
              QVXAlternativePlayback::single(0));
}

TEST(QVXJSONCodecAlternatives, IdentityAndPayloadDefaults) {
    for (const char* input : {"{}", R"({"origin":"Native"})", R"({"origin":1})"}) {
        SCOPED_TRACE(input);
        EXPECT_EQ(Codec::decodeAlternativeIdentity(object(input)).origin,
                  QVXIdentityOrigin::synthesized);
    }
    const auto payload = Codec::decodeVideoAlternativePayload(
        object(R"({"identityID":"v","timebaseMode":"beats"})"));
    EXPECT_TRUE(payload.clips.empty());
    EXPECT_FALSE(payload.timebaseMode);
    EXPECT_FALSE(
        Codec::encodeAlternativeIdentity(QVXAlternativeIdentity()).contains("sourceToken"));
}

}  // namespace
}  // namespace mavrelund
