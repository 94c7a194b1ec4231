// Markers and marker lanes.

#include "core/qvxjson/QVXJSONCodecMarkers.hpp"

#include "core/qvxjson/tests/QVXCodecTestText.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;
using QVXCodecTestText::object;
using QVXCodecTestText::text;

TEST(QVXJSONCodecMarkers, DefaultMarkerAndLane) {
    const QVXMarker marker = Codec::decodeMarker(object("{}"));
    EXPECT_EQ(marker.kind, "marker");
    EXPECT_EQ(text(Codec::encodeMarker(marker)), R"({"name":"","position":0})");
    const QVXMarkerLane lane = Codec::decodeMarkerLane(object("{}"));
    EXPECT_EQ(lane.name, "Markers");
    EXPECT_EQ(text(Codec::encodeMarkerLane(lane)),
              R"({"linear":false,"markers":[],"name":"Markers"})");
    EXPECT_TRUE(Codec::decodeMarkerLane(object(R"({"markers":[{"name":"A"},1]})")).markers.empty());
}

TEST(QVXJSONCodecMarkers, KindReading) {
    const struct {
        const char* input;
        const char* kind;
        const char* written;
    } cases[] = {
        {R"({"kind":"selection"})", "range", "range"},
        {R"({"kind":"cycle"})", "range", "range"},
        {R"({"kind":"Selection"})", "Selection", "Selection"},
        {R"({"kind":3})", "marker", nullptr},
        {R"({"kind":"marker"})", "marker", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const QVXMarker marker = Codec::decodeMarker(object(c.input));
        EXPECT_EQ(marker.kind, c.kind);
        const JSONObject encoded = Codec::encodeMarker(marker);
        if (c.written) {
            EXPECT_EQ(*encoded.find("kind")->getString(), c.written);
        } else {
            EXPECT_FALSE(encoded.contains("kind"));
        }
    }
}

TEST(QVXJSONCodecMarkers, OptionalValues) {
    const QVXMarker read = Codec::decodeMarker(
        object(R"({"comments":"","adrRequired":"yes","color":[10,20],"position":12.75})"));
    EXPECT_EQ(read.comments, std::optional<std::string>(""));
    EXPECT_FALSE(read.adrRequired);
    EXPECT_FALSE(read.color);
    EXPECT_EQ(read.position, 12);
    EXPECT_FALSE(Codec::encodeMarker(read).contains("comments"));

    QVXMarker marker;
    marker.kind = "marker";
    marker.adrRequired = false;
    EXPECT_EQ(text(Codec::encodeMarker(marker)), R"({"adrRequired":false,"name":"","position":0})");
    EXPECT_EQ(Codec::decodeMarker(object(R"({"color":[300,-1,7]})")).color, (QVXColor{255, 0, 7}));
}

}  // namespace
}  // namespace mavrelund
