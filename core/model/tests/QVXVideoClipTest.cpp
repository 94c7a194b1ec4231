#include "core/model/QVXNestedClip.hpp"
#include "core/model/QVXVideoClip.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace mavrelund {
namespace {

QVXVideoClip videoClip(std::int64_t start, std::int64_t duration, std::int64_t sourceIn) {
    QVXVideoClip clip;
    clip.trackID = "V1";
    clip.trackName = "Picture";
    clip.sourceFile = "reel1.mov";
    clip.sourcePoolID = "pool-7";
    clip.timelineStartFrames = 25;
    clip.timelineStartSamples = start;
    clip.sourceInFrames = 12;
    clip.sourceInSamples = sourceIn;
    clip.durationFrames = 50;
    clip.durationSamples = duration;
    clip.playlistName = "Main";
    clip.absolutePath = "/media/reel1.mov";
    return clip;
}

TEST(QVXVideoClip, ModelClipTakesSourceWindowAndItemProperties) {
    QVXVideoItemProperties properties;
    properties.loop = true;
    properties.fades.resize(1);
    properties.fades[0].direction = "fade_in";
    properties.rppFadeInFields = std::vector<double>{1, 0.5};
    properties.rppFadeNewParameters = true;

    const std::optional<QVXNestedClip> clip =
        nestedClipForVideoClip(videoClip(48000, 96000, 24000), properties);
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->start, 48000);
    EXPECT_EQ(clip->end, 144000);
    EXPECT_EQ(clip->sourceIn, 24000);
    EXPECT_EQ(clip->sourceFile, "reel1.mov");
    EXPECT_EQ(clip->sourcePoolID, "pool-7");
    EXPECT_FALSE(clip->name.has_value());
    EXPECT_EQ(clip->playRate, 1.0);
    // Frame counts, track, playlist and absolute path stay with the video clip.
    EXPECT_FALSE(clip->playlistName.has_value());
    // Properties taken back from the model clip are the ones given.
    EXPECT_EQ(QVXVideoItemProperties(*clip), properties);
}

TEST(QVXVideoClip, EndThatOverflowsGivesNoClip) {
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::int64_t start;
        std::int64_t duration;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"top of the range", max - 10, 10, true}, {"one past the top", max - 10, 11, false},
        {"both huge", max, max, false},           {"below the bottom", min, -1, false},
        {"negative start", -100, 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nestedClipForVideoClip(videoClip(c.start, c.duration, 0), {}).has_value(),
                  c.fits);
    }
}

}  // namespace
}  // namespace mavrelund
