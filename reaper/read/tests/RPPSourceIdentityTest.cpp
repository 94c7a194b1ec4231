#include "reaper/read/RPPSourceIdentity.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"

namespace mavrelund {
namespace {

const std::string guidA = "{AAAAAAAA-0000-4000-8000-00000000000A}";
const std::string guidB = "{BBBBBBBB-0000-4000-8000-00000000000B}";
const std::string guidC = "{cccccccc-0000-4000-8000-00000000000c}";
const std::string lowerA = "aaaaaaaa-0000-4000-8000-00000000000a";
const std::string lowerB = "bbbbbbbb-0000-4000-8000-00000000000b";
const std::string lowerC = "cccccccc-0000-4000-8000-00000000000c";

struct TrackIdentity {
    std::string trackGUID;
    std::vector<std::string> trackIDTokens;
};

RPPTrack makeTrack(const TrackIdentity& identity) {
    RPPTrack track;
    track.trackGUID = identity.trackGUID;
    track.trackIDTokens = identity.trackIDTokens;
    return track;
}

TEST(RPPSourceIdentityTest, AssignsGUIDIdentitiesOnlyWhenUnique) {
    struct Case {
        const char* name;
        TrackIdentity master;
        std::vector<TrackIdentity> tracks;
        std::string masterIdentity;
        std::vector<std::string> identities;
    };
    const Case cases[] = {
        {"three distinct GUIDs",
         {},
         {{guidA, {}}, {guidB, {}}, {guidC, {}}},
         "rpp:master-owner",
         {"rpp:guid:" + lowerA, "rpp:guid:" + lowerB, "rpp:guid:" + lowerC}},
        {"shared GUID falls back to positions",
         {},
         {{guidA, {}}, {guidB, {}}, {guidA, {guidA}}},
         "rpp:master-owner",
         {"rpp:track-owner:0", "rpp:guid:" + lowerB, "rpp:track-owner:2"}},
        {"disagreeing texts fall back",
         {},
         {{guidA, {guidB}}},
         "rpp:master-owner",
         {"rpp:track-owner:0"}},
        {"unique master GUID",
         {"", {guidC}},
         {{guidA, {}}},
         "rpp:guid:" + lowerC,
         {"rpp:guid:" + lowerA}},
        {"master GUID shared with a track",
         {"", {guidA}},
         {{guidA, {}}, {guidB, {}}},
         "rpp:master-owner",
         {"rpp:track-owner:0", "rpp:guid:" + lowerB}},
        {"no tracks", {}, {}, "rpp:master-owner", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPProject project;
        project.masterFX = makeTrack(c.master);
        for (const auto& track : c.tracks)
            project.tracks.push_back(makeTrack(track));
        ContainerBReader::assignSourceIdentities(project);
        EXPECT_EQ(project.masterFX.sourceIdentity, c.masterIdentity);
        std::vector<std::string> identities;
        for (const auto& track : project.tracks)
            identities.push_back(track.sourceIdentity);
        EXPECT_EQ(identities, c.identities);
    }
}

TEST(RPPSourceIdentityTest, CompletesTheGUIDFromTheFirstTrackIDText) {
    RPPProject project;
    project.masterFX = makeTrack({"", {guidC}});
    project.tracks.push_back(makeTrack({"", {guidA}}));
    project.tracks.push_back(makeTrack({guidB, {"{bbbbbbbb-0000-4000-8000-00000000000b}"}}));
    project.tracks.push_back(makeTrack({"", {guidA, guidB}}));  // disagrees: left alone
    ContainerBReader::assignSourceIdentities(project);
    EXPECT_EQ(project.masterFX.trackGUID, guidC);
    EXPECT_EQ(project.tracks[0].trackGUID, guidA);
    EXPECT_EQ(project.tracks[1].trackGUID, guidB);  // an opening-line GUID stays as written
    EXPECT_EQ(project.tracks[2].trackGUID, "");

    // A second run gives the same identities.
    const RPPProject once = project;
    ContainerBReader::assignSourceIdentities(project);
    EXPECT_EQ(project, once);
}

TEST(RPPSourceIdentityTest, ChecksCancellationBeforeEvery256thTrack) {
    RPPProject project;
    project.tracks.resize(300);
    ConversionCancellationToken token;
    token.cancel();
    EXPECT_THROW(ContainerBReader::assignSourceIdentities(project, &token),
                 ConversionCancellationError);
}

}  // namespace
}  // namespace mavrelund
