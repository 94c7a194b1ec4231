#include "core/geometry/FileLoopSplit.hpp"

#include "core/geometry/tests/GeometryTestSupport.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

using geometry_test::clipAt;
using geometry_test::point;
using geometry_test::sampleCurve;

// Plays source 500 to 3000 of a file 1000 samples long at the recorded speed from 1000 on.
QVXNestedClip loopingClip() {
    QVXNestedClip clip = clipAt(1000, 3500, 500);
    clip.loop = true;
    clip.sourceTimeCurve = sampleCurve({point(0, 0), point(3000, 3000)});
    return clip;
}

QVXFade fade(const char* direction) {
    QVXFade made;
    made.direction = direction;
    return made;
}

TEST(FileLoopSplitTest, LoopFreeClipsStayInsideTheFile) {
    QVXNestedClip inside = loopingClip();
    inside.end = 1400;  // source 500 to 900
    EXPECT_TRUE(isLoopFree(inside, 1000));
    EXPECT_EQ(fileLoopPieces(inside, 1000), std::nullopt);
    inside.end = 1500;  // ends exactly at the file end
    EXPECT_TRUE(isLoopFree(inside, 1000));
    EXPECT_FALSE(isLoopFree(loopingClip(), 1000));

    struct Case {
        const char* name;
        void (*change)(QVXNestedClip&);
        std::int64_t fileLength;
    };
    const Case declined[] = {
        {"not looping", [](QVXNestedClip& c) { c.loop = false; }, 1000},
        {"no file length", [](QVXNestedClip&) {}, 0},
        {"no curve", [](QVXNestedClip& c) { c.sourceTimeCurve.reset(); }, 1000},
        {"tick curve", [](QVXNestedClip& c) { c.sourceTimeCurve->positionIsTicks = true; }, 1000},
        {"one point", [](QVXNestedClip& c) { c.sourceTimeCurve = sampleCurve({point(0, 0)}); },
         1000},
        {"member clips", [](QVXNestedClip& c) { c.materialMembers.push_back(clipAt(0, 1, 0)); },
         1000},
        {"empty placement", [](QVXNestedClip& c) { c.end = c.start; }, 1000},
        {"negative source-in", [](QVXNestedClip& c) { c.exactSourceInSamples = -0.5; }, 1000},
    };
    for (const Case& c : declined) {
        SCOPED_TRACE(c.name);
        QVXNestedClip loopFree = inside;
        c.change(loopFree);
        EXPECT_FALSE(isLoopFree(loopFree, c.fileLength));
        QVXNestedClip wrapping = loopingClip();
        c.change(wrapping);
        EXPECT_EQ(fileLoopPieces(wrapping, c.fileLength), std::nullopt);
    }
}

TEST(FileLoopSplitTest, OnePiecePerPassOverTheFile) {
    QVXNestedClip clip = loopingClip();
    clip.tickPosition = 77;
    clip.sourceEventID = "e1";
    clip.fades = {fade("fade_out"), fade("fade_in")};
    const auto pieces = fileLoopPieces(clip, 1000);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 3U);
    struct Expected {
        std::int64_t start;
        std::int64_t end;
        std::int64_t sourceIn;
        double duration;
    };
    const Expected expected[] = {
        {1000, 1500, 500, 500}, {1500, 2500, 0, 1000}, {2500, 3500, 0, 1000}};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QVXNestedClip& piece = (*pieces)[i];
        EXPECT_EQ(piece.start, expected[i].start);
        EXPECT_EQ(piece.end, expected[i].end);
        EXPECT_EQ(piece.exactStartSamples, static_cast<double>(expected[i].start));
        EXPECT_EQ(piece.exactEndSamples, static_cast<double>(expected[i].end));
        EXPECT_EQ(piece.sourceIn, expected[i].sourceIn);
        EXPECT_EQ(piece.exactSourceInSamples, static_cast<double>(expected[i].sourceIn));
        EXPECT_EQ(piece.exactSourceDurationSamples, expected[i].duration);
        EXPECT_EQ(piece.playRate, 1.0);
        EXPECT_FALSE(piece.loop);
        EXPECT_EQ(piece.sourceEventID, "e1");
        EXPECT_EQ(piece.tickPosition, i == 0 ? std::optional<std::int64_t>(77) : std::nullopt);
        ASSERT_EQ(piece.fades.size(), i == 1 ? 0U : 1U);
        if (i != 1) {
            EXPECT_EQ(piece.fades.front().direction, i == 0 ? "fade_in" : "fade_out");
        }
    }
    const QVXSourceTimeCurve expectedCurve = sampleCurve({point(0, 1000), point(1000, 2000)});
    EXPECT_EQ((*pieces)[1].sourceTimeCurve, expectedCurve);
    EXPECT_EQ((*pieces)[0].sourceTimeCurve, sampleCurve({point(0, 0), point(1000, 1000)}));
}

TEST(FileLoopSplitTest, WarpedPassesKeepTheCurvePositions) {
    // Source 0 to 2000 over timeline 0 to 1000: double speed, with an inner anchor.
    QVXNestedClip clip = clipAt(0, 1000, 0, 2);
    clip.loop = true;
    clip.sourceTimeCurve = sampleCurve({point(0, 0), point(500, 400), point(2000, 1000)});
    const auto pieces = fileLoopPieces(clip, 1500);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 2U);
    const QVXNestedClip& first = (*pieces)[0];
    EXPECT_EQ(first.start, 0);
    EXPECT_EQ(first.end, 800);
    EXPECT_EQ(first.exactSourceDurationSamples, 1500.0);
    EXPECT_EQ(first.playRate, 1500.0 / 800.0);
    EXPECT_EQ(first.sourceTimeCurve, sampleCurve({point(0, 0), point(500, 400), point(1500, 800)}));
    const QVXNestedClip& second = (*pieces)[1];
    EXPECT_EQ(second.start, 800);
    EXPECT_EQ(second.end, 1000);
    EXPECT_EQ(second.sourceIn, 0);
    EXPECT_EQ(second.exactSourceDurationSamples, 500.0);
    // Past the last anchor the curve continues with slope 1 to the end of the file's copy.
    EXPECT_EQ(second.sourceTimeCurve,
              sampleCurve({point(0, 800), point(500, 1000), point(1500, 2000)}));
}

TEST(FileLoopSplitTest, GainEnvelopeIsCutAndRebasedPerPass) {
    QVXNestedClip clip = loopingClip();
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{1500, -6, 0}, {2500, 0, 0}};
    const auto pieces = fileLoopPieces(clip, 1000);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 3U);
    // Second pass: source 1000 to 2000, rebased by 1000.
    EXPECT_EQ((*pieces)[1].gainBreakpoints,
              (std::vector<QVXGainBreakpoint>{{0, -6, 0}, {500, -6, 0}, {1000, -3, 0}}));
    EXPECT_EQ((*pieces)[1].exactGainBreakpoints, std::nullopt);
    EXPECT_EQ((*pieces)[0].gainBreakpoints,
              (std::vector<QVXGainBreakpoint>{{500, -6, 0}, {1000, -6, 0}}));

    // A boundary inside a curved gain segment cannot be cut: no pieces at all.
    clip.gainBreakpoints = std::vector<QVXGainBreakpoint>{{1500, -6, 3}, {2500, 0, 0}};
    EXPECT_EQ(fileLoopPieces(clip, 1000), std::nullopt);
}

TEST(FileLoopSplitTest, ClipsTheSplitterDeclines) {
    struct Case {
        const char* name;
        void (*change)(QVXNestedClip&);
    };
    const Case cases[] = {
        {"sync offset", [](QVXNestedClip& c) { c.syncOffsetSamples = 5; }},
        {"exact sync offset", [](QVXNestedClip& c) { c.exactSyncOffsetSamples = 0.5; }},
        {"pitch shift without preserved pitch", [](QVXNestedClip& c) { c.pitchSemis = 2; }},
        {"crossfade", [](QVXNestedClip& c) { c.fades.push_back(fade("crossfade")); }},
        {"assembly member", [](QVXNestedClip& c) { c.assembly = QVXClipAssembly{}; }},
        {"takes", [](QVXNestedClip& c) { c.alternatives = QVXClipAlternatives{}; }},
        {"curve not ascending",
         [](QVXNestedClip& c) {
             c.sourceTimeCurve = sampleCurve({point(0, 0), point(10, 0), point(3000, 3000)});
         }},
        {"infinite curve position",
         [](QVXNestedClip& c) {
             c.sourceTimeCurve->points[1].exactPosition = std::numeric_limits<double>::infinity();
         }},
        {"too many passes",
         [](QVXNestedClip& c) {
             c.end = 1000 + (kMaxFileLoopPieces + 1) * 1000;
             c.sourceTimeCurve = sampleCurve({point(0, 0), point(1, 1)});
         }},
        {"curve point past 64 bits",
         [](QVXNestedClip& c) {
             c.sourceTimeCurve = sampleCurve(
                 {point(0, 0), point(1000, 1000), point(2000, 0, std::nullopt, 9.3e18)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXNestedClip clip = loopingClip();
        c.change(clip);
        EXPECT_EQ(fileLoopPieces(clip, 1000), std::nullopt);
    }
    // A pitch shift that keeps the pitch, or an inactive one, does not stop the split.
    QVXNestedClip preserved = loopingClip();
    preserved.pitchSemis = 2;
    preserved.preservePitch = true;
    EXPECT_TRUE(fileLoopPieces(preserved, 1000));
    QVXNestedClip inactive = loopingClip();
    inactive.pitchSemis = 2;
    inactive.pitchState = QVXPitchState{};
    EXPECT_TRUE(fileLoopPieces(inactive, 1000));
}

}  // namespace
}  // namespace mavrelund
