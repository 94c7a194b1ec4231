// Executing plans on real folders with the shared audio fixtures as sources: reuse of
// identical files, never replacing a different one, refusing links and files in the folder
// chain, shared execution state, steps, bad input, and never a ".partial" file left behind.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/log/ConversionCancellationToken.hpp"
#include "media/ProcessedMediaPlan.hpp"
#include "media/ProcessedMediaPlanExecution.hpp"
#include "media/tests/MediaTestSupport.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using namespace mavrelund::testing;
using Plan = ProcessedMediaPlan;
using Policy = ProcessedMediaPlan::NamingPolicy;
using FailureCase = ProcessedMediaPlan::Failure::Case;

Plan::Request request(std::string identity, const fs::path& source, std::string name) {
    return Plan::Request{QVXMediaIdentity{std::move(identity)}, source.string(), std::move(name),
                         false};
}

std::vector<fs::path> partialFiles(const fs::path& root) {
    std::vector<fs::path> found;
    for (const auto& item : fs::recursive_directory_iterator(root)) {
        if (item.path().filename().string().ends_with(".partial"))
            found.push_back(item.path());
    }
    return found;
}

struct Stamp {
    ino_t inode = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::string bytes;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return {};
    return {
        status.st_ino,
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
        S_ISREG(status.st_mode) ? readFile(path) : std::string()};
}

class PlanExecution : public ::testing::Test {
  protected:
    void SetUp() override {
        kick_ = fixturePath("audio/iluvcapra__A101_3.WAV");
        other_ = fixturePath("audio/ebu__rect_24bit_rf64.wav");
        third_ = fixturePath("audio/iluvcapra__wavinfo_Test_Project_-_Audio_-_Stereo.wav");
        if (!fs::exists(kick_) || !fs::exists(other_) || !fs::exists(third_))
            GTEST_SKIP() << "shared audio fixtures absent at " << fixturePath("audio");
        target_ = folder_ / "Session" / "Audio Files";
    }

    void TearDown() override {
        if (fs::exists(folder_.path())) {
            EXPECT_EQ(partialFiles(folder_.path()), std::vector<fs::path>{});
        }
    }

    TemporaryFolder folder_;
    fs::path kick_;
    fs::path other_;
    fs::path third_;
    fs::path target_;
};

TEST_F(PlanExecution, PlainCopyThenReuseUnderEveryPolicy) {
    for (const Policy policy :
         {Policy::sourceParentFolders, Policy::flatUniqueNames, Policy::derivedUniqueNames}) {
        SCOPED_TRACE(static_cast<int>(policy));
        fs::remove_all(folder_ / "Session");
        const Plan plan({request("kick", kick_, "kick.wav")}, target_, policy, {});
        const fs::path placed = plan.execute(plan.entries()[0], std::nullopt, nullptr);
        EXPECT_EQ(placed, target_ / "kick.wav");
        EXPECT_EQ(readFile(placed), readFile(kick_));

        // A fresh state finds the identical file there and writes nothing.
        const Stamp before = stampOf(placed);
        const Plan again({request("kick", kick_, "kick.wav")}, target_, policy, {});
        EXPECT_EQ(again.execute(again.entries()[0], std::nullopt, nullptr), placed);
        EXPECT_EQ(stampOf(placed), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 1);
    }
}

TEST_F(PlanExecution, ADifferentFileIsNeverReplaced) {
    struct Row {
        const char* name;
        Policy policy;
        std::string preferred;
        std::vector<std::string> otherRequests;  // names claimed by other entries of the plan
        std::function<void(const fs::path&)> arrange;
        std::string expected;  // below the target folder
    };
    const std::vector<Row> rows = {
        {"parent folders: Media Copy 1",
         Policy::sourceParentFolders,
         "kick.wav",
         {},
         {},
         "Media Copy 1/kick.wav"},
        {"parent folders: Media Copy 1 is a file, so Media Copy 2",
         Policy::sourceParentFolders,
         "kick.wav",
         {},
         [](const fs::path& target) { writeFile(target / "Media Copy 1", "a file"); },
         "Media Copy 2/kick.wav"},
        {"flat: kick.1.wav", Policy::flatUniqueNames, "kick.wav", {}, {}, "kick.1.wav"},
        {"flat: kick.1.wav claimed by another entry, so kick.2.wav",
         Policy::flatUniqueNames,
         "kick.wav",
         {"kick.1.wav"},
         {},
         "kick.2.wav"},
        {"flat: kick.1.wav a folder, so kick.2.wav",
         Policy::flatUniqueNames,
         "kick.wav",
         {},
         [](const fs::path& target) { fs::create_directory(target / "kick.1.wav"); },
         "kick.2.wav"},
        {"derived: take_2.wav", Policy::derivedUniqueNames, "take.wav", {}, {}, "take_2.wav"},
        {"derived: take_2.wav a symbolic link, so take_3.wav",
         Policy::derivedUniqueNames,
         "take.wav",
         {},
         [](const fs::path& target) { fs::create_symlink("elsewhere.wav", target / "take_2.wav"); },
         "take_3.wav"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder_ / "Session");
        fs::create_directories(target_);
        const fs::path occupied = target_ / row.preferred;
        writeFile(occupied, "someone else's take");
        if (row.arrange)
            row.arrange(target_);
        std::map<fs::path, Stamp> before;
        for (const auto& item : fs::directory_iterator(target_))
            before[item.path()] = stampOf(item.path());

        std::vector<Plan::Request> requests = {request("kick", kick_, row.preferred)};
        int n = 0;
        for (const auto& name : row.otherRequests)
            requests.push_back(request("other" + std::to_string(n++), other_, name));
        const Plan plan(requests, target_, row.policy, {});
        const fs::path placed = plan.execute(plan.entries()[0], std::nullopt, nullptr);
        EXPECT_EQ(placed, target_ / row.expected);
        EXPECT_EQ(readFile(placed), readFile(kick_));
        for (const auto& [path, stamp] : before)
            EXPECT_EQ(stampOf(path), stamp) << path << " was touched";
    }
}

TEST_F(PlanExecution, FoldersThatAreLinksOrFilesAreRefused) {
    fs::create_directories(folder_ / "Session");
    fs::create_directories(folder_ / "Elsewhere");
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::string offending;  // below the folder; empty: the destination is outside the plan
        std::optional<fs::path> destination;  // an entry of the test's making
    };
    const std::vector<Row> rows = {
        {"the destination folder is a link to elsewhere",
         [&] { fs::create_directory_symlink(folder_ / "Elsewhere", target_); },
         "Session/Audio Files", std::nullopt},
        {"a planned sub-folder is a link",
         [&] {
             fs::create_directories(target_);
             fs::create_directory_symlink(folder_ / "Elsewhere", target_ / "Day1");
         },
         "Session/Audio Files/Day1", target_ / "Day1" / "kick.wav"},
        {"a planned sub-folder is a file",
         [&] {
             fs::create_directories(target_);
             writeFile(target_ / "Day1", "file");
         },
         "Session/Audio Files/Day1", target_ / "Day1" / "deeper" / "kick.wav"},
        {"a destination outside the plan", [] {}, "", folder_ / "Elsewhere" / "kick.wav"},
        {"a destination that climbs out of the plan", [] {}, "",
         target_ / ".." / "Elsewhere" / "kick.wav"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder_ / "Session");
        fs::create_directories(folder_ / "Session");
        row.arrange();
        const Plan plan({request("kick", kick_, "kick.wav")}, target_, Policy::flatUniqueNames, {});
        Plan::Entry entry = plan.entries()[0];
        if (row.destination)
            entry.destinationURL = *row.destination;
        try {
            plan.execute(entry, std::nullopt, nullptr);
            ADD_FAILURE() << "executed";
        } catch (const Plan::Failure& failure) {
            EXPECT_EQ(failure.errorCase(), FailureCase::copyFailed);
            EXPECT_EQ(failure.source(), kick_.string());
            EXPECT_EQ(failure.destination(), entry.destinationURL.string());
            if (row.offending.empty()) {
                EXPECT_EQ(failure.detail(), "Media destination is outside the copy plan.");
            } else {
                EXPECT_EQ(failure.detail(),
                          "Media destination contains a non-directory or symbolic-link entry: " +
                              (folder_ / row.offending).string());
            }
        }
        EXPECT_TRUE(fs::is_empty(folder_ / "Elsewhere")) << "written through a link";
        EXPECT_THROW(plan.prepareDirectory(entry.destinationURL.parent_path(), kick_),
                     Plan::Failure);
    }
}

TEST_F(PlanExecution, BadInputFails) {
    const Plan plan({request("kick", kick_, "kick.wav"),
                     request("gone", folder_ / "missing.wav", "missing.wav")},
                    target_, Policy::sourceParentFolders, {});
    ConversionCancellationToken cancelled;
    cancelled.cancel();
    try {
        plan.execute(plan.entries()[0], std::nullopt, &cancelled);
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.errorCase(), FailureCase::cancelled);
        EXPECT_STREQ(failure.what(), "Media copy was cancelled.");
    }
    EXPECT_FALSE(fs::exists(folder_ / "Session")) << "touched the file system";

    try {
        plan.execute(plan.entries()[1], std::nullopt, nullptr);
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.errorCase(), FailureCase::sourceMissing);
        EXPECT_EQ(std::string(failure.what()),
                  "Media source is unavailable: " + (folder_ / "missing.wav").string());
    }
    // The same entry, given a source that exists.
    EXPECT_EQ(plan.execute(plan.entries()[1], other_, nullptr), target_ / "missing.wav");
    EXPECT_EQ(readFile(target_ / "missing.wav"), readFile(other_));
}

TEST_F(PlanExecution, SharedStatePlacesEachMediumOnce) {
    auto state = std::make_shared<Plan::Execution>();
    const Plan first({request("kick", kick_, "kick.wav")}, target_, Policy::flatUniqueNames, {},
                     state);
    const Plan second({request("kick", kick_, "kick.wav")}, target_, Policy::flatUniqueNames, {},
                      state);
    const fs::path placed = first.execute(first.entries()[0], std::nullopt, nullptr);
    fs::remove(placed);
    // The second execution of the identity answers the first result and writes nothing.
    EXPECT_EQ(second.execute(second.entries()[0], std::nullopt, nullptr), placed);
    EXPECT_FALSE(fs::exists(placed));
}

TEST_F(PlanExecution, SharedStateNeverTakesOneSourcesFileForAnother) {
    auto state = std::make_shared<Plan::Execution>();
    // Two sources with the same bytes: a copy of the fixture elsewhere.
    fs::create_directories(folder_ / "copy");
    fs::copy_file(kick_, folder_ / "copy" / "take.wav");
    const Plan first({request("one", kick_, "take.wav")}, target_, Policy::flatUniqueNames, {},
                     state);
    const Plan second({request("two", folder_ / "copy" / "take.wav", "take.wav")}, target_,
                      Policy::flatUniqueNames, {}, state);
    EXPECT_EQ(first.execute(first.entries()[0], std::nullopt, nullptr), target_ / "take.wav");
    EXPECT_EQ(second.execute(second.entries()[0], std::nullopt, nullptr), target_ / "take.1.wav");
}

TEST_F(PlanExecution, AnIdenticalCopyInMediaCopyFolderIsReused) {
    fs::create_directories(target_ / "Media Copy 1");
    writeFile(target_ / "kick.wav", "someone else's take");
    fs::copy_file(kick_, target_ / "Media Copy 1" / "kick.wav");
    const Stamp before = stampOf(target_ / "Media Copy 1" / "kick.wav");
    const Plan plan({request("kick", kick_, "kick.wav")}, target_, Policy::sourceParentFolders, {});
    EXPECT_EQ(plan.execute(plan.entries()[0], std::nullopt, nullptr),
              target_ / "Media Copy 1" / "kick.wav");
    EXPECT_EQ(stampOf(target_ / "Media Copy 1" / "kick.wav"), before);
    EXPECT_FALSE(fs::exists(target_ / "Media Copy 2"));
}

TEST_F(PlanExecution, ConcurrentExecutionsOfOneStatePlaceOnce) {
    auto state = std::make_shared<Plan::Execution>();
    std::vector<Plan> plans;
    for (int i = 0; i < 6; ++i) {
        plans.emplace_back(std::vector<Plan::Request>{request("kick", kick_, "kick.wav"),
                                                      request("other", other_, "kick.wav")},
                           target_, Policy::flatUniqueNames, std::vector<std::string>{}, state);
    }
    std::vector<fs::path> kicks(plans.size());
    std::vector<fs::path> others(plans.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        threads.emplace_back([&, i] {
            others[i] = plans[i].execute(plans[i].entries()[1], std::nullopt, nullptr);
            kicks[i] = plans[i].execute(plans[i].entries()[0], std::nullopt, nullptr);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (std::size_t i = 0; i < plans.size(); ++i) {
        EXPECT_EQ(kicks[i], target_ / "kick.wav");
        EXPECT_EQ(others[i], target_ / "kick.1.wav");
    }
    EXPECT_EQ(readFile(target_ / "kick.wav"), readFile(kick_));
    EXPECT_EQ(readFile(target_ / "kick.1.wav"), readFile(other_));
    EXPECT_EQ(std::distance(fs::directory_iterator(target_), fs::directory_iterator()), 2);
}

TEST_F(PlanExecution, CollisionCheckBounds) {
    // Under the suffix policies the bound is the folder's entry count at first use + 1024.
    auto state = std::make_shared<Plan::Execution>();
    fs::create_directories(target_);
    writeFile(target_ / "a.txt", "a");
    writeFile(target_ / "b.txt", "b");
    const Plan plan({request("seed", other_, "seed.wav"), request("kick", kick_, "kick.wav")},
                    target_, Policy::flatUniqueNames, {}, state);
    plan.execute(plan.entries()[0], std::nullopt, nullptr);  // the folder held 2 entries
    writeFile(target_ / "kick.wav", "taken");
    for (int n = 1; n <= 1100; ++n)
        writeFile(target_ / ("kick." + std::to_string(n) + ".wav"), "taken");
    try {
        plan.execute(plan.entries()[1], std::nullopt, nullptr);
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.detail(), "No unoccupied media destination after 1026 collision checks.");
    }

    // Under parent folders it is always 1024.
    fs::remove_all(folder_ / "Session");
    fs::create_directories(target_);
    writeFile(target_ / "kick.wav", "taken");
    for (int n = 1; n <= 1100; ++n)
        writeFile(target_ / ("Media Copy " + std::to_string(n)), "a file");
    const Plan folders({request("kick", kick_, "kick.wav")}, target_, Policy::sourceParentFolders,
                       {});
    try {
        folders.execute(folders.entries()[0], std::nullopt, nullptr);
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.detail(), "No unoccupied media destination after 1024 collision checks.");
    }
}

TEST_F(PlanExecution, ProduceAndFinishSteps) {
    const Plan plan({request("conv", kick_, "kick.wav")}, target_, Policy::derivedUniqueNames, {});
    std::vector<std::pair<fs::path, fs::path>> produced;
    std::vector<fs::path> finished;
    const auto produce = [&](const fs::path& staging, const fs::path& final) {
        produced.emplace_back(staging, final);
        writeFile(staging, "converted");
    };
    const auto finish = [&](const fs::path& staging, const fs::path& candidate) {
        finished.push_back(candidate);
        writeFile(staging, readFile(staging) + " and finished");
    };
    fs::create_directories(target_);
    writeFile(target_ / "kick.wav", "someone else's");
    const fs::path placed = plan.execute(plan.entries()[0], std::nullopt, nullptr, finish, produce);
    EXPECT_EQ(placed, target_ / "kick_2.wav");
    EXPECT_EQ(readFile(placed), "converted and finished");
    // Made once per distinct candidate name, handed the final place in the canonical folder.
    ASSERT_EQ(produced.size(), 2u);
    EXPECT_EQ(produced[1].second, fs::canonical(target_) / "kick_2.wav");
    EXPECT_EQ(produced[0].first.parent_path(), target_);
    EXPECT_EQ(finished, (std::vector<fs::path>{target_ / "kick.wav", target_ / "kick_2.wav"}));

    // A step that fails leaves no staging file and no destination.
    const Plan failing({request("bad", kick_, "bad.wav")}, target_, Policy::derivedUniqueNames, {});
    try {
        failing.execute(failing.entries()[0], std::nullopt, nullptr, {},
                        [](const fs::path& staging, const fs::path&) {
                            writeFile(staging, "half");
                            throw std::runtime_error("converter gave up");
                        });
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.errorCase(), FailureCase::copyFailed);
        EXPECT_EQ(failure.detail(), "converter gave up");
    }
    EXPECT_FALSE(fs::exists(target_ / "bad.wav"));
}

TEST_F(PlanExecution, CancelledDuringProductionLeavesNothing) {
    ConversionCancellationToken token;
    const Plan plan({request("conv", kick_, "kick.wav")}, target_, Policy::flatUniqueNames, {});
    try {
        plan.execute(plan.entries()[0], std::nullopt, &token, {},
                     [&](const fs::path& staging, const fs::path&) {
                         writeFile(staging, "partial");
                         token.cancel();
                     });
        ADD_FAILURE() << "executed";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(failure.errorCase(), FailureCase::cancelled);
    }
    EXPECT_TRUE(fs::is_empty(target_));
}

TEST_F(PlanExecution, SourceLinkIsCopiedAsItsFile) {
    fs::create_directories(folder_ / "links");
    fs::create_symlink(kick_, folder_ / "links" / "kick.wav");
    const Plan plan({request("kick", folder_ / "links" / "kick.wav", "kick.wav")}, target_,
                    Policy::sourceParentFolders, {});
    const fs::path placed = plan.execute(plan.entries()[0], std::nullopt, nullptr);
    EXPECT_FALSE(fs::is_symlink(placed));
    EXPECT_EQ(readFile(placed), readFile(kick_));
}

TEST_F(PlanExecution, PrepareDirectoryAndOnDiskNames) {
    const Plan plan({}, target_, Policy::sourceParentFolders, {});
    plan.prepareDirectory(std::nullopt, kick_);
    EXPECT_TRUE(fs::is_directory(target_));
    plan.prepareDirectory(target_ / "a" / "b", kick_);
    EXPECT_TRUE(fs::is_directory(target_ / "a" / "b"));
    try {
        plan.prepareDirectory(folder_ / "outside", kick_);
        ADD_FAILURE() << "prepared";
    } catch (const Plan::Failure& failure) {
        EXPECT_EQ(std::string(failure.what()),
                  "Could not copy '" + kick_.string() + "' to '" + (folder_ / "outside").string() +
                      "': Media destination is outside the copy plan.");
    }
    EXPECT_FALSE(fs::exists(folder_ / "outside"));

    writeFile(target_ / "Take.wav", "x");
    EXPECT_EQ(Plan::onDiskFileName(target_ / "Take.wav"), "Take.wav");
    EXPECT_EQ(Plan::onDiskFileName(target_ / "missing.wav"), "missing.wav");
    EXPECT_EQ(Plan::onDiskFileName(folder_ / "no-folder" / "x.wav"), "x.wav");
}

}  // namespace
}  // namespace mavrelund
