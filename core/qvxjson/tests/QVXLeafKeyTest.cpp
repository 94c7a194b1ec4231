// The leaf key: equal clips give equal bytes, different clips different bytes.

#include "core/qvxjson/QVXLeafKey.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

namespace Codec = QVXJSONCodec;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

QVXNestedClip baseClip() {
    QVXNestedClip clip;
    clip.name = "Clip";
    clip.sourceFile = "a.wav";
    clip.start = 1000;
    clip.end = 5000;
    clip.sourceIn = 10;
    clip.gainDB = -3;
    clip.rppFadeInFields = std::vector<double>{1, 0.5, 0};
    return clip;
}

QVXFade fade(std::int64_t sourceIndex, std::optional<std::string> region) {
    QVXFade f;
    f.direction = "fade_in";
    f.duration = 100;
    f.sourceIndex = sourceIndex;
    f.region = std::move(region);
    return f;
}

std::string keyText(const QVXNestedClip& clip, const std::vector<QVXFade>& fades = {}) {
    const Bytes key = Codec::leafKey(clip, fades);
    return std::string(key.begin(), key.end());
}

struct Mutation {
    const char* name;
    std::function<void(QVXNestedClip&)> apply;
};

TEST(QVXLeafKey, IdentityMediaAndChannelDoNotTakePart) {
    const Mutation cases[] = {
        {"name", [](QVXNestedClip& c) { c.name = "Other"; }},
        {"source file", [](QVXNestedClip& c) { c.sourceFile = "b.wav"; }},
        {"pool identifier", [](QVXNestedClip& c) { c.sourcePoolID = "p2"; }},
        {"source event", [](QVXNestedClip& c) { c.sourceEventID = "e2"; }},
        {"authored window", [](QVXNestedClip& c) { c.authoredWindow = QVXAuthoredWindow(); }},
        {"target lane", [](QVXNestedClip& c) { c.chanTargetLane = 3; }},
        {"source start", [](QVXNestedClip& c) { c.chanSourceStart = 2; }},
        {"source count", [](QVXNestedClip& c) { c.chanSourceCount = 2; }},
        {"own fades", [](QVXNestedClip& c) { c.fades = {fade(0, std::nullopt)}; }},
        {"minus zero gain", [](QVXNestedClip& c) { c.clipPan = -0.0; }},
    };
    const std::string base = keyText(baseClip());
    for (const Mutation& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = baseClip();
        c.apply(clip);
        EXPECT_EQ(keyText(clip), base);
    }
    EXPECT_EQ(keyText(baseClip()), base);
}

TEST(QVXLeafKey, PlaybackPropertiesTakePart) {
    const Mutation cases[] = {
        {"start", [](QVXNestedClip& c) { c.start = 1001; }},
        {"end", [](QVXNestedClip& c) { c.end = 4999; }},
        {"gain", [](QVXNestedClip& c) { c.gainDB = -3.5; }},
        {"muted", [](QVXNestedClip& c) { c.muted = true; }},
        {"play rate", [](QVXNestedClip& c) { c.playRate = 0.5; }},
        {"silenced by overlap", [](QVXNestedClip& c) { c.silencedByOverlap = true; }},
        {"number in a list", [](QVXNestedClip& c) { c.rppFadeInFields->at(1) = 0.25; }},
        {"exact start", [](QVXNestedClip& c) { c.exactStartSamples = 1000.5; }},
    };
    const std::string base = keyText(baseClip());
    for (const Mutation& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = baseClip();
        c.apply(clip);
        EXPECT_NE(keyText(clip), base);
    }
}

TEST(QVXLeafKey, FadesCountWithoutSourceIndexOrRegion) {
    const QVXNestedClip clip = baseClip();
    EXPECT_EQ(keyText(clip, {fade(3, "R1")}), keyText(clip, {fade(-1, std::nullopt)}));
    QVXFade longer = fade(3, "R1");
    longer.duration = 200;
    EXPECT_NE(keyText(clip, {longer}), keyText(clip, {fade(3, "R1")}));
    EXPECT_NE(keyText(clip, {fade(3, "R1")}), keyText(clip));
}

TEST(QVXLeafKey, NumbersHaveOneForm) {
    const struct {
        const char* name;
        double value;
        const char* expected;
    } cases[] = {
        {"zero", 0.0, R"("exactStartSamples":0,)"},
        {"minus zero", -0.0, R"("exactStartSamples":0,)"},
        {"whole double", 1000.0, R"("exactStartSamples":1000,)"},
        {"beyond the signed range", 1e19, R"("exactStartSamples":10000000000000000000,)"},
        {"fraction", 0.5, R"("exactStartSamples":0.5,)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = baseClip();
        clip.exactStartSamples = c.value;
        EXPECT_NE(keyText(clip).find(c.expected), std::string::npos) << keyText(clip);
    }
    // A false stays a Boolean and does not read as a zero.
    EXPECT_NE(keyText(baseClip()).find(R"("silencedByOverlap":false)"), std::string::npos);
    EXPECT_EQ(keyText(baseClip()).find(' '), std::string::npos);
}

TEST(QVXLeafKey, NestedClipsAreRefused) {
    const Mutation cases[] = {
        {"assembly", [](QVXNestedClip& c) { c.assembly = QVXClipAssembly(); }},
        {"material assembly", [](QVXNestedClip& c) { c.materialAssembly = QVXClipAssembly(); }},
        {"material members", [](QVXNestedClip& c) { c.materialMembers = {QVXNestedClip()}; }},
        {"alternatives without takes",
         [](QVXNestedClip& c) { c.alternatives = QVXClipAlternatives(); }},
    };
    for (const Mutation& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = baseClip();
        c.apply(clip);
        try {
            Codec::makeLeafKey(clip, {});
            ADD_FAILURE() << "no error";
        } catch (const QVXLeafKeyError& error) {
            EXPECT_EQ(error, QVXLeafKeyError(QVXLeafKeyError::Kind::nestedGraph, ""));
        }
    }
}

TEST(QVXLeafKey, FirstNonFiniteNumberInKeyOrderIsReported) {
    const struct {
        const char* name;
        std::function<void(QVXNestedClip&)> apply;
        const char* path;
    } cases[] = {
        {"element of a list", [](QVXNestedClip& c) { c.rppFadeInFields->at(2) = nan; },
         "rppFadeInFields[2]"},
        {"earlier key wins",
         [](QVXNestedClip& c) {
             c.rppFadeInFields->at(2) = nan;
             c.exactEndSamples = std::numeric_limits<double>::infinity();
         },
         "exactEndSamples"},
        {"inside a fade",
         [](QVXNestedClip& c) {
             QVXFade f = fade(0, std::nullopt);
             f.shape = nan;
             c.fades = {f};
         },
         "fades[0].shape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = baseClip();
        c.apply(clip);
        try {
            Codec::makeLeafKey(clip, clip.fades);
            ADD_FAILURE() << "no error";
        } catch (const QVXLeafKeyError& error) {
            EXPECT_EQ(error.kind, QVXLeafKeyError::Kind::nonFinite);
            EXPECT_EQ(error.text, c.path);
        }
    }
}

}  // namespace
}  // namespace mavrelund
