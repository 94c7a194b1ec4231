// Planning without touching files: deduplication, file name validation, the three naming
// policies, reserved names, lookups and the requests of a session.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/QVXPoolFile.hpp"
#include "core/model/QVXSession.hpp"
#include "core/model/QVXVideoClip.hpp"
#include "media/ProcessedMediaPlan.hpp"
#include "media/ProcessedMediaPlanExecution.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Plan = ProcessedMediaPlan;
using Policy = ProcessedMediaPlan::NamingPolicy;
using FailureCase = ProcessedMediaPlan::Failure::Case;

Plan::Request request(std::string identity, std::string source, std::string name = {},
                      bool derived = false) {
    return Plan::Request{QVXMediaIdentity{std::move(identity)}, std::move(source), std::move(name),
                         derived};
}

const fs::path destination = "/target/Audio Files";

TEST(ProcessedMediaPlan, NamesUnderEachPolicy) {
    struct Row {
        const char* name;
        Policy policy;
        std::vector<Plan::Request> requests;
        std::vector<std::string> reserved;
        // Identity and destination below the folder, per entry in order.
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const std::vector<Row> rows = {
        {"same identity, separators differ: one entry",
         Policy::flatUniqueNames,
         {request("a", "C:\\Media\\kick.wav", "kick.wav"),
          request("a", "C:/Media/kick.wav", "other.wav")},
         {},
         {{"a", "kick.wav"}}},
        {"directory part dropped; empty name from the source; extension from the source",
         Policy::flatUniqueNames,
         {request("a", "/s/1.wav", "take/voice.wav"), request("b", "/a/b/voice.wav", ""),
          request("c", "/a/b/other.wav", "solo"), request("d", "/a/b/plain", "named")},
         {},
         {{"a", "voice.wav"}, {"b", "voice.1.wav"}, {"c", "solo.wav"}, {"d", "named"}}},
        {"flat: case-insensitive keys keep the name's own case",
         Policy::flatUniqueNames,
         {request("1", "/a/Kick.wav", "Kick.wav"), request("2", "/b/kick.WAV", "kick.WAV"),
          request("3", "/c/kick.1.wav", "kick.1.wav")},
         {},
         {{"1", "Kick.wav"}, {"2", "kick.2.WAV"}, {"3", "kick.1.wav"}}},
        {"flat: a third namesake continues the numbering",
         Policy::flatUniqueNames,
         {request("1", "/a/kick.wav", "kick.wav"), request("2", "/b/kick.wav", "kick.wav"),
          request("3", "/c/kick.wav", "kick.wav"), request("4", "/d/snare", "snare"),
          request("5", "/e/snare", "snare")},
         {},
         {{"1", "kick.wav"},
          {"2", "kick.1.wav"},
          {"3", "kick.2.wav"},
          {"4", "snare"},
          {"5", "snare.1"}}},
        {"flat: a reserved name moves only derived names",
         Policy::flatUniqueNames,
         {request("own", "/a/mix.wav", "mix.wav"),
          request("derived", "/b/mix.aif", "mix.wav", true)},
         {"MIX.wav"},
         {{"own", "mix.wav"}, {"derived", "mix.1.wav"}}},
        {"flat: two identities of one source share the name",
         Policy::flatUniqueNames,
         {request("1", "/a/kick.wav", "kick.wav"), request("2", "/a/./kick.wav", "kick.wav")},
         {},
         {{"1", "kick.wav"}, {"2", "kick.wav"}}},
        {"flat: canonically equivalent names collide",
         Policy::flatUniqueNames,
         {request("1", "/a/caf\xC3\xA9.wav", "caf\xC3\xA9.wav"),
          request("2", "/b/CAFE\xCC\x81.wav", "CAFE\xCC\x81.wav")},
         {},
         {{"1", "caf\xC3\xA9.wav"}, {"2", "CAFE\xCC\x81.1.wav"}}},
        {"parent folders: one level tells them apart",
         Policy::sourceParentFolders,
         {request("1", "/A/Day1/kick.wav", "kick.wav"),
          request("2", "/B/Day2/Kick.wav", "Kick.wav"), request("3", "/C/solo.wav", "solo.wav")},
         {},
         {{"1", "Day1/kick.wav"}, {"2", "Day2/Kick.wav"}, {"3", "solo.wav"}}},
        {"parent folders: two levels",
         Policy::sourceParentFolders,
         {request("1", "/A/x/kick.wav", "kick.wav"), request("2", "/B/x/kick.wav", "kick.wav")},
         {},
         {{"1", "A/x/kick.wav"}, {"2", "B/x/kick.wav"}}},
        {"parent folders: a shorter path keeps what it has",
         Policy::derivedUniqueNames,
         {request("1", "/x/kick.wav", "kick.wav"), request("2", "/A/x/kick.wav", "kick.wav")},
         {},
         {{"1", "x/kick.wav"}, {"2", "A/x/kick.wav"}}},
        {"parent folders: Windows drive folders",
         Policy::sourceParentFolders,
         {request("1", "C:\\Media\\kick.wav", "kick.wav"),
          request("2", "D:\\Media\\kick.wav", "kick.wav")},
         {},
         {{"1", "C_/Media/kick.wav"}, {"2", "D_/Media/kick.wav"}}},
        {"parent folders: a group that cannot be told apart stays flat",
         Policy::sourceParentFolders,
         {request("1", "/A/x/kick.wav", "kick.wav"), request("2", "/A/x/kick.wav", "kick.wav"),
          request("3", "/B/y/kick.wav", "kick.wav")},
         {},
         {{"1", "kick.wav"}, {"2", "kick.wav"}, {"3", "kick.wav"}}},
        {"parent folders: dot folders are no folders",
         Policy::sourceParentFolders,
         {request("1", "/a/./../kick.wav", "kick.wav"), request("2", "/b/kick.wav", "kick.wav")},
         {},
         {{"1", "a/kick.wav"}, {"2", "b/kick.wav"}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Plan plan(row.requests, destination, row.policy, row.reserved);
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& entry : plan.entries()) {
            got.emplace_back(entry.identity.rawValue,
                             entry.destinationURL.lexically_relative(destination).string());
        }
        EXPECT_EQ(got, row.expected);
        EXPECT_EQ(plan.summary().fileCount, static_cast<std::int64_t>(row.expected.size()));
    }
}

TEST(ProcessedMediaPlan, RefusedRequests) {
    struct Row {
        const char* name;
        std::vector<Plan::Request> requests;
        FailureCase failure;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"one identity, two sources",
         {request("a", "/x/kick.wav", "kick.wav"), request("a", "/y/kick.wav", "kick.wav")},
         FailureCase::conflictingIdentity,
         "Media identity 'a' refers to more than one source."},
        {"a name of dots",
         {request("a", "/x/voice.wav", "..")},
         FailureCase::invalidFileName,
         "Media destination name '..' is not a file name."},
        {"one dot",
         {request("a", "/x/voice.wav", "x/.")},
         FailureCase::invalidFileName,
         "Media destination name 'x/.' is not a file name."},
        {"nothing to name it by",
         {request("a", "", "")},
         FailureCase::invalidFileName,
         "Media destination name '' is not a file name."},
        {"separators only would name the folder itself",
         {request("a", "/", "/")},
         FailureCase::invalidFileName,
         "Media destination name '/' is not a file name."},
        {"backslashes only",
         {request("a", "\\\\", "\\\\")},
         FailureCase::invalidFileName,
         "Media destination name '\\\\' is not a file name."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            const Plan plan(row.requests, destination, Policy::flatUniqueNames, {});
            ADD_FAILURE() << "planned " << plan.entries().size() << " entries";
        } catch (const Plan::Failure& failure) {
            EXPECT_EQ(failure.errorCase(), row.failure);
            EXPECT_EQ(std::string(failure.what()), row.text);
        }
    }
}

TEST(ProcessedMediaPlan, LookupsAndReservedKeys) {
    auto shared = std::make_shared<Plan::Execution>();
    const Plan plan(
        {request("1", "C:\\Media\\Kick.wav", "Kick.wav"), request("2", "/m/kick.wav", "kick.wav"),
         request("3", "/m/./kick.wav", "third.wav")},
        "/target/Audio/", Policy::flatUniqueNames, {"Reserved.WAV"}, shared);
    EXPECT_EQ(plan.materializationState(), shared);
    EXPECT_EQ(plan.entry(QVXMediaIdentity{"2"})->destinationURL, "/target/Audio/kick.1.wav");
    EXPECT_FALSE(plan.entry(std::nullopt));
    EXPECT_FALSE(plan.entry(QVXMediaIdentity{"9"}));
    EXPECT_EQ(plan.entryForSourcePath("C:/Media/./Kick.wav")->identity.rawValue, "1");
    // Two entries share a normalized source: the earliest request is kept.
    EXPECT_EQ(plan.entryForSourcePath("/m/kick.wav")->identity.rawValue, "2");
    EXPECT_FALSE(plan.entryForSourcePath("/m/snare.wav"));

    std::set<TextKey> keys;
    for (const char* name : {"reserved.wav", "kick.wav", "kick.1.wav", "third.wav"})
        keys.insert(Plan::nameKey(name));
    EXPECT_EQ(plan.reservedFileNameKeys(), keys);

    struct Row {
        const char* path;
        bool inside;
    };
    const Row rows[] = {{"/target/Audio", true},      {"/target/Audio/", true},
                        {"/target/Audio/a/b", true},  {"/target/x/../Audio/k.wav", true},
                        {"/target/AudioX", false},    {"/target", false},
                        {"/target/Audio/../x", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(plan.containsDestinationPath(row.path), row.inside);
    }
    const Plan empty({}, "/target", Policy::sourceParentFolders, {});
    EXPECT_EQ(empty.summary(), (Plan::Summary{"/target", 0}));
}

QVXPoolFile poolFile(std::optional<std::string> id, std::string path, QVXMediaKind kind,
                     std::optional<std::string> name = std::nullopt) {
    QVXPoolFile file;
    file.id = std::move(id);
    file.path = std::move(path);
    file.declaredKind = kind;
    file.name = std::move(name);
    return file;
}

TEST(ProcessedMediaPlan, RequestsOfASession) {
    QVXSession session;
    session.poolFiles = {
        poolFile("A1", "/rec/Day1/kick.wav", QVXMediaKind::audio),
        poolFile(std::nullopt, "C:\\rec\\Day2\\kick.wav", QVXMediaKind::unknown),
        poolFile("", "/rec/ignored.wav", QVXMediaKind::audio),
        poolFile("V1", "/pic/reel.mov", QVXMediaKind::video),
        poolFile("V2", "/pic/rejected.mov", QVXMediaKind::video),
        poolFile("A2", "", QVXMediaKind::audio, "Named Take.wav"),
        poolFile("A3", "/rec/skipped.wav", QVXMediaKind::audio),
    };
    QVXVideoClip fromPool;
    fromPool.sourceFile = "rejected.mov";
    fromPool.absolutePath = "/pic/./rejected.mov";
    QVXVideoClip extra;
    extra.sourceFile = "extra.mov";
    extra.absolutePath = "/pic/extra.mov";
    QVXVideoClip again = extra;
    QVXVideoClip noPath;
    noPath.sourceFile = "nowhere.mov";
    session.videoClips = {fromPool, extra, again, noPath};

    const auto where = [](const QVXPoolFile& file) {
        return file.path.find("rejected") == std::string::npos &&
               file.path.find("skipped") == std::string::npos;
    };
    const Plan audio = Plan::make(session, false, "/t/Audio", true, where);
    EXPECT_EQ(audio.namingPolicy(), Policy::sourceParentFolders);
    std::vector<std::pair<std::string, std::string>> got;
    for (const auto& entry : audio.entries())
        got.emplace_back(entry.identity.rawValue, entry.destinationURL.string());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                       {"A1", "/t/Audio/Day1/kick.wav"},
                       {"path:C:/rec/Day2/kick.wav", "/t/Audio/Day2/kick.wav"},
                       {"A2", "/t/Audio/Named Take.wav"}}));

    const Plan video = Plan::make(session, true, "/t/Video", true, where);
    got.clear();
    for (const auto& entry : video.entries())
        got.emplace_back(entry.identity.rawValue, entry.destinationURL.string());
    EXPECT_EQ(got,
              (std::vector<std::pair<std::string, std::string>>{
                  {"V1", "/t/Video/reel.mov"}, {"path:/pic/extra.mov", "/t/Video/extra.mov"}}));
    EXPECT_EQ(Plan::make(session, true, "/t/Video", false, where).summary().fileCount, 1);
}

}  // namespace
}  // namespace mavrelund
