#include "core/model/QVXFadeCurve.hpp"

#include "core/model/QVXError.hpp"
#include "core/model/tests/QVXShapedFadeCurve.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

JSONValue json(std::string_view text) {
    return JSONReader::parse(text);
}

TEST(QVXFadeCurveCoding, DecodingFailsAtTheFirstProblem) {
    using Decode = std::function<void(const JSONValue&)>;
    const Decode slot = [](const JSONValue& v) { decodeKeyed<QVXCurveSlot>(v); };
    const Decode geometry = [](const JSONValue& v) { decodeKeyed<QVXFadeGeometry>(v); };
    const Decode crossfade = [](const JSONValue& v) { decodeKeyed<QVXCrossfadeCurves>(v); };
    const Decode source = [](const JSONValue& v) { decodeKeyed<QVXFadeSourceCurve>(v); };
    const std::string curve =
        R"({"startFraction":0,"endTrimFraction":0,"shape":0,"curvature":0,"curvatureIsKnown":true})";

    struct Case {
        const char* name;
        Decode decode;
        std::string input;
        QVXError::Case errorCase;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"value above int16", slot,
         R"({"family":1,"kind":1,"value":32768,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::invalidValue, "$.value"},
        {"mirror value below int16", slot,
         R"({"family":1,"kind":1,"value":0,"mirrorKind":1,"mirrorValue":-32769})",
         QVXError::Case::invalidValue, "$.mirrorValue"},
        {"negative family", slot,
         R"({"family":-1,"kind":1,"value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::invalidValue, "$.family"},
        {"kind above uint8", slot,
         R"({"family":1,"kind":256,"value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::invalidValue, "$.kind"},
        {"kind beyond every integer", slot,
         R"({"family":1,"kind":18446744073709551615,"value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::invalidValue, "$.kind"},
        {"fractional kind", slot,
         R"({"family":1,"kind":1.5,"value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::typeMismatch, "$.kind"},
        {"kind as text", slot,
         R"({"family":1,"kind":"1","value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::typeMismatch, "$.kind"},
        {"missing mirror value", slot, R"({"family":1,"kind":1,"value":0,"mirrorKind":1})",
         QVXError::Case::missingField, "$.mirrorValue"},
        {"null required key", slot,
         R"({"family":1,"kind":null,"value":0,"mirrorKind":1,"mirrorValue":0})",
         QVXError::Case::missingField, "$.kind"},
        {"not an object", slot, R"([1,1,0,1,0])", QVXError::Case::typeMismatch, "$"},
        {"knot without value", geometry,
         R"({"startSamples":0,"endSamples":1,"interpolation":"linear",)"
         R"("points":[{"positionSamples":0,"value":0},{"positionSamples":1}],"frame":[]})",
         QVXError::Case::missingField, "$.points[1].value"},
        {"frame of texts", geometry,
         R"({"startSamples":0,"endSamples":1,"interpolation":"linear","points":[],"frame":["0"]})",
         QVXError::Case::typeMismatch, "$.frame[0]"},
        {"raw fields not a list", source, R"({"family":1,"curvature":0,"rawFields":{}})",
         QVXError::Case::typeMismatch, "$.rawFields"},
        {"new parameters as number", source, R"({"family":1,"curvature":0,"newParameters":1})",
         QVXError::Case::typeMismatch, "$.newParameters"},
        {"unity as text on a side", crossfade,
         R"({"linkMode":"none","outgoing":{"unity":"yes"},"incoming":{"unity":true}})",
         QVXError::Case::typeMismatch, "$.outgoing.unity"},
        {"incoming side incomplete", crossfade,
         R"({"linkMode":"none","outgoing":{"unity":true},"incoming":{"shape":0}})",
         QVXError::Case::missingField, "$.incoming.startFraction"},
        {"missing link mode", crossfade,
         R"({"outgoing":)" + curve + R"(,"incoming":)" + curve + "}", QVXError::Case::missingField,
         "$.linkMode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.decode(json(c.input));
            ADD_FAILURE() << "decoded";
        } catch (const QVXError& error) {
            EXPECT_EQ(error.errorCase(), c.errorCase) << error.what();
            EXPECT_EQ(error.path(), c.path);
        }
    }
}

TEST(QVXFadeCurveCoding, UnknownKeysAndNullOptionalsAreIgnored) {
    const QVXFadeSourceCurve decoded = decodeKeyed<QVXFadeSourceCurve>(
        json(R"({"family":2,"curvature":0.5,"rawFields":null,"extra":[1,2],"Family":9})"));
    EXPECT_EQ(decoded, (QVXFadeSourceCurve{2, 0.5, std::nullopt, std::nullopt}));
}

TEST(QVXFadeCurveCoding, PathsNestUnderTheCallersPath) {
    try {
        decodeKeyed<QVXTransitionSourceCurves>(
            json(R"({"outgoing":{"family":1,"curvature":0},"incoming":{"family":1}})"),
            "$.fades[3].sourceTransitionCurves");
        FAIL() << "decoded";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.path(), "$.fades[3].sourceTransitionCurves.incoming.curvature");
    }
}

TEST(QVXFadeCurve, EqualityIsByValue) {
    QVXFadeCurve nanShape = shapedCurve();
    nanShape.shape = std::nan("");
    EXPECT_FALSE(nanShape == nanShape);

    QVXFadeGeometry other = *shapedCurve().geometry;
    other.points[1].value = 0.51;
    EXPECT_FALSE(other == *shapedCurve().geometry);

    QVXFadeCurve negativeZero = shapedCurve();
    negativeZero.curvature = 0;
    QVXFadeCurve positiveZero = negativeZero;
    negativeZero.curvature = -0.0;
    EXPECT_EQ(negativeZero, positiveZero);
}

TEST(QVXCrossfadeSide, RawTexts) {
    const std::vector<std::pair<const char*, std::optional<QVXCrossfadeSide>>> cases = {
        {"outgoing", QVXCrossfadeSide::outgoing},
        {"incoming", QVXCrossfadeSide::incoming},
        {"Outgoing", std::nullopt},
        {"incoming ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [raw, side] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(fromRaw<QVXCrossfadeSide>(raw), side);
        if (side) {
            EXPECT_EQ(toRaw(*side), raw);
        }
    }
}

}  // namespace
}  // namespace mavrelund
