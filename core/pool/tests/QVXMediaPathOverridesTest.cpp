#include "core/model/QVXMediaPathOverrides.hpp"
#include "core/pool/QVXSessionMediaPathOverrides.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

// The members of the session records that the overrides touch, plus one they must not.
struct PoolFile {
    std::optional<std::string> id;
    std::string path;
    QVXMediaAvailability declaredAvailability = QVXMediaAvailability::unknown;
    std::optional<int> cachedAudioInfo;
    std::string name;
    bool operator==(const PoolFile&) const = default;
};

struct VideoClip {
    std::optional<std::string> sourcePoolID;
    std::optional<std::string> absolutePath;
    std::int64_t timelineStartFrames = 0;
    bool operator==(const VideoClip&) const = default;
};

struct VideoPayload {
    std::string identityID;
    std::vector<VideoClip> clips;
    bool operator==(const VideoPayload&) const = default;
};

struct Alternatives {
    std::vector<VideoPayload> video;
    bool operator==(const Alternatives&) const = default;
};

struct Track {
    std::string id;
    std::optional<Alternatives> alternatives;
    bool operator==(const Track&) const = default;
};

struct Session {
    std::vector<PoolFile> poolFiles;
    std::map<std::string, std::filesystem::path> pathOverrides;
    std::vector<VideoClip> videoClips;
    std::vector<Track> tracks;
    bool operator==(const Session&) const = default;

    void apply(const QVXMediaPathOverrides& overrides) {
        applyMediaPathOverrides(overrides, poolFiles, pathOverrides, videoClips, tracks);
    }
};

const char* const kComposedUmlaut = "\xC3\x84";     // Ä
const char* const kDecomposedUmlaut = "A\xCC\x88";  // A + combining diaeresis

Session baseSession() {
    Session session;
    session.poolFiles = {
        {"a", "/old/a.wav", QVXMediaAvailability::unknown, 1, "A"},
        {std::nullopt, "/old/n.wav", QVXMediaAvailability::offline, 2, "N"},
        {"", "/old/e.wav", QVXMediaAvailability::offline, 3, "E"},
        {"b", "/same/b.wav", QVXMediaAvailability::offline, 4, "B"},
        {kDecomposedUmlaut, "/old/u\xCC\x88.wav", QVXMediaAvailability::offline, 5, "U"},
    };
    session.pathOverrides = {
        {"/orig/a.wav", "/old/a.wav"},
        {"/orig/b.wav", "/same/b.wav"},
        {"/orig/u.wav", "/old/\xC3\xBC.wav"},
        {"/orig/x.wav", "/elsewhere/x.wav"},
    };
    session.videoClips = {
        {"v", "/old/v.mov", 10},
        {"", "/keep.mov", 20},
        {std::nullopt, "/keep2.mov", 30},
        {"a", std::nullopt, 40},
    };
    session.tracks = {
        {"t1", std::nullopt},
        {"t2", Alternatives{{VideoPayload{"alt1", {{"v", "/old/v.mov", 1}, {"z", "/z.mov", 2}}},
                             VideoPayload{"alt2", {}}}}},
    };
    return session;
}

QVXMediaPathOverrides overridesOf(
    const std::vector<std::pair<std::string, std::filesystem::path>>& entries) {
    QVXMediaPathOverrides overrides;
    for (const auto& [identity, location] : entries)
        setMediaPathOverride(overrides, QVXMediaIdentity{identity}, location);
    return overrides;
}

void moved(PoolFile& file, std::string path) {
    file.path = std::move(path);
    file.declaredAvailability = QVXMediaAvailability::online;
    file.cachedAudioInfo = std::nullopt;
}

TEST(QVXMediaPathOverrides, ApplyingRewritesEveryLocationOfAnOverriddenIdentity) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::filesystem::path>> overrides;
        std::function<void(Session&)> expectedChange;
    };
    const std::vector<Case> cases = {
        {"no overrides", {}, [](Session&) {}},
        {"identity that nothing carries", {{"nobody", "/new/x.wav"}}, [](Session&) {}},
        {"empty identity never matches", {{"", "/new/x.wav"}}, [](Session&) {}},
        {"moved pool file drops path overrides to its old location",
         {{"a", "/new/a.wav"}},
         [](Session& s) {
             moved(s.poolFiles[0], "/new/a.wav");
             s.pathOverrides.erase("/orig/a.wav");
             s.videoClips[3].absolutePath = "/new/a.wav";
         }},
        {"same location still goes online but keeps path overrides",
         {{"b", "/same/b.wav"}},
         [](Session& s) { moved(s.poolFiles[3], "/same/b.wav"); }},
        {"video clips of the session and of track alternatives",
         {{"v", "/new/v.mov"}},
         [](Session& s) {
             s.videoClips[0].absolutePath = "/new/v.mov";
             s.tracks[1].alternatives->video[0].clips[0].absolutePath = "/new/v.mov";
         }},
        {"identities and paths match by canonical equivalence",
         {{kComposedUmlaut, "/new/u.wav"}},
         [](Session& s) {
             moved(s.poolFiles[4], "/new/u.wav");
             s.pathOverrides.erase("/orig/u.wav");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QVXMediaPathOverrides overrides = overridesOf(c.overrides);
        Session expected = baseSession();
        c.expectedChange(expected);

        Session session = baseSession();
        session.apply(overrides);
        EXPECT_EQ(session, expected);
        // A second application finds nothing more to change.
        session.apply(overrides);
        EXPECT_EQ(session, expected);
    }
}

TEST(QVXMediaPathOverrides, LookupAndReplacement) {
    QVXMediaPathOverrides overrides = overridesOf({{"a", "/one.wav"}, {kComposedUmlaut, "/u.wav"}});
    setMediaPathOverride(overrides, QVXMediaIdentity{"a"}, "/two.wav");
    setMediaPathOverride(overrides, QVXMediaIdentity{kDecomposedUmlaut}, "/u2.wav");
    EXPECT_EQ(overrides.size(), 2u);

    struct Case {
        std::optional<std::string> poolID;
        std::optional<std::filesystem::path> expected;
    };
    const std::vector<Case> cases = {
        {"a", "/two.wav"},   {kComposedUmlaut, "/u2.wav"}, {kDecomposedUmlaut, "/u2.wav"},
        {"A", std::nullopt}, {"", std::nullopt},           {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.poolID.value_or("<none>"));
        EXPECT_EQ(mediaPathOverride(overrides, c.poolID), c.expected);
    }
}

TEST(QVXMediaIdentity, EmptyTextMakesNoIdentity) {
    EXPECT_EQ(QVXMediaIdentity::fromRawValue(""), std::nullopt);
    EXPECT_EQ(QVXMediaIdentity::fromRawValue("pool:1"), QVXMediaIdentity{"pool:1"});
}

TEST(QVXMediaIdentityError, TextNamesTheTargetThenOneLinePerDiagnostic) {
    struct Case {
        std::vector<std::string> diagnostics;
        std::string expected;
    };
    const std::string head = "Media source identity is ambiguous for PTX; no output was written.\n";
    const std::vector<Case> cases = {
        {{}, head},
        {{"first"}, head + "first"},
        {{"first", "second"}, head + "first\nsecond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diagnostics.size());
        const QVXMediaIdentityError error("PTX", c.diagnostics);
        EXPECT_EQ(std::string(error.what()), c.expected);
        EXPECT_EQ(error.target(), "PTX");
        EXPECT_EQ(error.diagnostics(), c.diagnostics);
    }
}

}  // namespace
}  // namespace mavrelund
