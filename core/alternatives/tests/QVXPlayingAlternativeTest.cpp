#include "core/alternatives/QVXPlayingAlternative.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

QVXNestedClip audio(std::string name) {
    QVXNestedClip clip;
    clip.name = std::move(name);
    return clip;
}

QVXMIDIClip midi(std::string source) {
    QVXMIDIClip clip;
    clip.sourceID = std::move(source);
    return clip;
}

QVXTrackAlternatives alternatives(QVXAlternativePlayback playback) {
    QVXTrackAlternatives result;
    for (const char* id : {"v1", "v2", "v3"}) {
        QVXAlternativeIdentity identity;
        identity.id = id;
        result.identities.push_back(identity);
    }
    result.playback = std::move(playback);
    result.audio = {{"v2", {audio("first v2")}, std::nullopt},
                    {"v1", {audio("v1")}, std::nullopt},
                    {"v2", {audio("second v2")}, std::nullopt}};
    result.midi = {{"v1", {midi("m1")}, std::nullopt}};
    return result;
}

TEST(QVXPlayingAlternative, ClipsOfThePlayingAlternative) {
    struct Case {
        const char* name;
        QVXAlternativePlayback playback;
        std::vector<std::string> audioNames;
        std::vector<std::string> midiSources;
    };
    const std::vector<Case> cases = {
        {"single", QVXAlternativePlayback::single(1), {"first v2"}, {}},
        {"single first", QVXAlternativePlayback::single(0), {"v1"}, {"m1"}},
        {"single without payload", QVXAlternativePlayback::single(2), {}, {}},
        {"single past the end", QVXAlternativePlayback::single(3), {}, {}},
        {"single negative", QVXAlternativePlayback::single(-1), {}, {}},
        {"lane set: first identity in order",
         QVXAlternativePlayback::laneSet({"v2", "v1"}),
         {"v1"},
         {"m1"}},
        {"lane set naming nothing", QVXAlternativePlayback::laneSet({"x"}), {}, {}},
        {"empty lane set", QVXAlternativePlayback::laneSet({}), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = alternatives(c.playback);
        std::vector<std::string> names;
        for (const auto& clip : playingAudioClips(value))
            names.push_back(clip.name.value_or("<none>"));
        EXPECT_EQ(names, c.audioNames);
        std::vector<std::string> sources;
        for (const auto& clip : playingMIDIClips(value))
            sources.push_back(clip.sourceID);
        EXPECT_EQ(sources, c.midiSources);
    }
}

}  // namespace
}  // namespace mavrelund
