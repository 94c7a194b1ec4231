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

TEST(QVXPlayingAlternative, IdentitiesMatchCanonically) {
    struct Case {
        const char* name;
        std::string identity;
        std::string payload;
        std::string playing;
        std::vector<std::string> audioNames;
    };
    const std::vector<Case> cases = {
        {"precomposed throughout", "caf\u00e9", "caf\u00e9", "caf\u00e9", {"played"}},
        {"decomposed payload", "caf\u00e9", "cafe\u0301", "caf\u00e9", {"played"}},
        {"decomposed lane", "caf\u00e9", "caf\u00e9", "cafe\u0301", {"played"}},
        {"letter case differs in the payload", "caf\u00e9", "CAF\u00c9", "caf\u00e9", {}},
        {"letter case differs in the lane", "caf\u00e9", "caf\u00e9", "CAF\u00c9", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrackAlternatives value;
        QVXAlternativeIdentity identity;
        identity.id = c.identity;
        value.identities = {identity};
        value.audio = {{c.payload, {audio("played")}, std::nullopt}};
        for (const auto& playback :
             {QVXAlternativePlayback::single(0), QVXAlternativePlayback::laneSet({c.playing})}) {
            value.playback = playback;
            const bool laneSet =
                std::holds_alternative<QVXAlternativePlayback::LaneSet>(playback.value);
            if (!laneSet && c.playing != c.identity)
                continue;
            std::vector<std::string> names;
            for (const auto& clip : playingAudioClips(value))
                names.push_back(clip.name.value_or("<none>"));
            EXPECT_EQ(names, c.audioNames) << (laneSet ? "lane set" : "single");
        }
    }
}

}  // namespace
}  // namespace mavrelund
