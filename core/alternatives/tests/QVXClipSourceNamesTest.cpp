#include "core/alternatives/QVXClipSourceNames.hpp"

#include "core/model/QVXSession.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mavrelund {
namespace {

QVXNestedClip clip(std::optional<std::string> name, std::optional<std::string> poolID,
                   std::optional<std::string> file = std::nullopt) {
    QVXNestedClip c;
    c.name = std::move(name);
    c.sourcePoolID = std::move(poolID);
    c.sourceFile = std::move(file);
    return c;
}

QVXPoolFile poolFile(std::optional<std::string> id, std::optional<std::string> name) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.name = std::move(name);
    return file;
}

TEST(QVXClipSourceNamesTest, DecoratedNameTable) {
    QVXSession session;
    session.poolFiles = {poolFile("p1", "Old"), poolFile("p1", "Vox_03"), poolFile("p2", ""),
                         poolFile(std::nullopt, "Nameless")};
    const QVXPoolNames pool = poolNames(session);
    struct Case {
        const char* name;
        QVXNestedClip clip;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"pool name, later file wins", clip("Take", "p1"), "Take (Vox_03)"},
        {"already decorated", clip("Take (Vox_03)", "p1"), std::nullopt},
        {"name equals the file name", clip("Vox_03", "p1"), std::nullopt},
        {"no name", clip(std::nullopt, "p1"), std::nullopt},
        {"empty name", clip("", "p1"), std::nullopt},
        {"unknown pool id falls back to the file", clip("Take", "p9", "/Audio/Vox_03.wav"),
         "Take (/Audio/Vox_03)"},
        {"empty pool name falls back to the file", clip("Take", "p2", "Vox.b.wav"), "Take (Vox.b)"},
        {"file without extension", clip("Take", std::nullopt, "/Audio.d/Vox"),
         "Take (/Audio.d/Vox)"},
        {"hidden file keeps its name", clip("Take", std::nullopt, ".vox"), "Take (.vox)"},
        {"nothing known", clip("Take", std::nullopt), std::nullopt},
        {"empty file", clip("Take", std::nullopt, ""), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decoratedClipName(c.clip, pool), c.expected);
    }
}

TEST(QVXClipSourceNamesTest, SessionDecoratesTakesAndLaneClipsOfCubaseSessionsOnly) {
    QVXSession session;
    session.sourceFormat = "cpr";
    session.poolFiles = {poolFile("p1", "Vox_03")};
    QVXNestedClip carrier = clip("Main", "p1");
    carrier.alternatives = QVXClipAlternatives{};
    QVXTake take;
    take.clip = clip("Take", "p1");
    carrier.alternatives->takes = {take};
    QVXNestedClip onLane = clip("Lane clip", "p1");
    onLane.sourceLane = 0;
    const QVXNestedClip plain = clip("Plain", "p1");
    QVXTrack track("t", "T");
    track.clips = {carrier, onLane, plain};
    track.playlists.push_back(QVXPlaylist{"P", {onLane}, std::nullopt});
    track.alternatives = QVXTrackAlternatives{};
    track.alternatives->audio.push_back({"v", {onLane}, std::nullopt});
    session.tracks = {track};

    for (const char* format : {"CPR", ""}) {
        SCOPED_TRACE(format);
        QVXSession other = session;
        other.sourceFormat = std::string(format);
        decorateClipNamesWithSources(other);
        EXPECT_EQ(other.tracks, session.tracks);
    }
    QVXSession absent = session;
    absent.sourceFormat.reset();
    decorateClipNamesWithSources(absent);
    EXPECT_EQ(absent.tracks, session.tracks);

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        decorateClipNamesWithSources(session);
        const QVXTrack& result = session.tracks[0];
        EXPECT_EQ(result.clips[0].name, "Main (Vox_03)");
        EXPECT_EQ(result.clips[0].alternatives->takes[0].clip->name, "Take (Vox_03)");
        EXPECT_EQ(result.clips[1].name, "Lane clip (Vox_03)");
        EXPECT_EQ(result.clips[2].name, "Plain");
        EXPECT_EQ(result.playlists[0].clips[0].name, "Lane clip (Vox_03)");
        EXPECT_EQ(result.alternatives->audio[0].clips[0].name, "Lane clip (Vox_03)");
    }

    session.sourceFormat = "npr";
    session.tracks[0].clips[2].sourceLane = 1;
    decorateClipNamesWithSources(session);
    EXPECT_EQ(session.tracks[0].clips[2].name, "Plain (Vox_03)");
}

}  // namespace
}  // namespace mavrelund
