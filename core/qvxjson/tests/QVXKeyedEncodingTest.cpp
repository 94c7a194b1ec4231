#include "core/qvxjson/QVXKeyedEncoding.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/QVXFadeCurve.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/tests/QVXShapedFadeCurve.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

JSONValue json(std::string_view text) {
    return JSONReader::parse(text);
}
std::string text(const JSONValue& value) {
    return JSONWriter::write(value);
}

TEST(QVXFadeCurveCoding, UnityCurveIsTheOneKeyAlone) {
    QVXFadeCurve unity = shapedCurve();
    unity.unity = true;
    const JSONValue encoded = encodeKeyed(unity);
    EXPECT_EQ(text(encoded), R"({"unity":true})");

    QVXFadeCurve expected;
    expected.unity = true;
    EXPECT_EQ(decodeKeyed<QVXFadeCurve>(encoded), expected);
    // Other keys beside a true unity are not read, not even malformed ones.
    EXPECT_EQ(decodeKeyed<QVXFadeCurve>(json(R"({"unity":true,"startFraction":0.5,"shape":"x"})")),
              expected);
}

TEST(QVXFadeCurveCoding, FalseUnityLeavesNoTrace) {
    QVXFadeCurve curve = shapedCurve();
    curve.unity = false;
    const JSONValue encoded = encodeKeyed(curve);
    EXPECT_EQ(encoded.find("unity"), nullptr);
    QVXFadeCurve expected = curve;
    expected.unity.reset();
    EXPECT_EQ(decodeKeyed<QVXFadeCurve>(encoded), expected);

    // A stated false still requires the curve's own keys, and reads back as absent.
    const JSONValue statedFalse =
        json(R"({"unity":false,"startFraction":0,"endTrimFraction":0,"shape":1,)"
             R"("curvature":0,"curvatureIsKnown":false})");
    EXPECT_EQ(decodeKeyed<QVXFadeCurve>(statedFalse).unity, std::nullopt);
    try {
        decodeKeyed<QVXFadeCurve>(json(R"({"unity":false,"startFraction":0,"endTrimFraction":0,)"
                                       R"("curvature":0,"curvatureIsKnown":false})"));
        FAIL() << "a curve without a shape decoded";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::missingField);
        EXPECT_EQ(error.path(), "$.shape");
    }
}

TEST(QVXFadeCurveCoding, RecordsRoundTrip) {
    const QVXFadeSourceCurve withoutRaw{1.5, -0.25, std::nullopt, std::nullopt};
    const QVXFadeSourceCurve emptyRaw{1, 0, std::vector<double>{}, false};
    const QVXFadeSourceCurve fullRaw{5.1, 1, std::vector<double>{0, 0.01, 0, 1, 0, 0, 0, 0, -1},
                                     true};
    EXPECT_EQ(text(encodeKeyed(withoutRaw)), R"({"curvature":-0.25,"family":1.5})");
    EXPECT_EQ(text(encodeKeyed(emptyRaw)),
              R"({"curvature":0,"family":1,"newParameters":false,"rawFields":[]})");
    for (const QVXFadeSourceCurve& curve : {withoutRaw, emptyRaw, fullRaw}) {
        EXPECT_EQ(decodeKeyed<QVXFadeSourceCurve>(encodeKeyed(curve)), curve);
    }

    const QVXTransitionSourceCurves transition{fullRaw, withoutRaw};
    EXPECT_EQ(decodeKeyed<QVXTransitionSourceCurves>(encodeKeyed(transition)), transition);

    const QVXCurveSlot extremes{255, 0, -32768, 255, 32767};
    EXPECT_EQ(text(encodeKeyed(extremes)),
              R"({"family":255,"kind":0,"mirrorKind":255,"mirrorValue":32767,"value":-32768})");
    EXPECT_EQ(decodeKeyed<QVXCurveSlot>(encodeKeyed(extremes)), extremes);

    QVXFadeCurve unity;
    unity.unity = true;
    const QVXCrossfadeCurves crossfade{"equal_power", shapedCurve(), unity};
    EXPECT_EQ(decodeKeyed<QVXCrossfadeCurves>(encodeKeyed(crossfade)), crossfade);
    const JSONValue crossfadeJSON = encodeKeyed(crossfade);
    ASSERT_NE(crossfadeJSON.find("incoming"), nullptr);
    EXPECT_EQ(text(*crossfadeJSON.find("incoming")), R"({"unity":true})");
}

TEST(QVXFadeCurveCoding, NonFiniteNumbersAreNotEncoded) {
    QVXFadeCurve curve = shapedCurve();
    curve.geometry->points[2].value = std::numeric_limits<double>::infinity();
    EXPECT_THROW(encodeKeyed(curve), QVXError);
    const QVXFadeSourceCurve nanCurvature{1, std::nan(""), std::nullopt, std::nullopt};
    try {
        encodeKeyed(nanCurvature);
        FAIL() << "encoded";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::nonFiniteValue);
    }
}

TEST(QVXSourceTimeCurveCoding, RoundTrips) {
    QVXSourceTimeCurve curve;
    curve.sourceStartFrame = 10;
    curve.exactSourceStartFrame = 10.5;
    curve.points = {{0, 100, std::nullopt, std::nullopt}, {40, 180, std::nullopt, 180.25}};
    EXPECT_EQ(decodeKeyed<QVXSourceTimeCurve>(encodeKeyed(curve), "$"), curve);
}

}  // namespace
}  // namespace mavrelund
