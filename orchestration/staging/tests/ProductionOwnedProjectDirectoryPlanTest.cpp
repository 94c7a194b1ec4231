#include "orchestration/staging/ProductionOwnedProjectDirectoryPlan.hpp"

#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Failure = ProductionOwnedProjectDirectoryPlan::Failure;
using Kind = Failure::Kind;
using testing::TemporaryFolder;
using testing::writeFile;

const Uuid stagingID = *Uuid::parse("0F3C2A9E-4B1D-4C7E-9A2B-5D6E7F8A9B0C");
const std::string stagingName = ".Project.mavrelund-stage-0f3c2a9e-4b1d-4c7e-9a2b-5d6e7f8a9b0c";

TEST(ProductionOwnedProjectDirectoryPlanTest, EachRuleGivesItsFailure) {
    struct Case {
        const char* name;
        // Makes what the case needs in the folder and answers the destination.
        std::function<fs::path(const fs::path&)> prepare;
        std::string session;
        std::vector<std::string> media;
        std::optional<Failure> expected;  // none: a plan
    };
    const std::vector<std::string> plainMedia{"Audio Files", "Video Files"};
    const Case cases[] = {
        {"root folder", [](const fs::path&) { return fs::path("/"); }, "S.ptx", plainMedia,
         Failure(Kind::invalidRoot)},
        {"dot component", [](const fs::path& f) { return f / "." / "Project"; }, "S.ptx",
         plainMedia, Failure(Kind::invalidRoot)},
        {"dot-dot component", [](const fs::path& f) { return f / "x" / ".." / "Project"; }, "S.ptx",
         plainMedia, Failure(Kind::invalidRoot)},
        {"leading dot", [](const fs::path& f) { return f / ".Project"; }, "S.ptx", plainMedia,
         Failure(Kind::invalidRoot)},
        {"relative path", [](const fs::path&) { return fs::path("Project"); }, "S.ptx", plainMedia,
         Failure(Kind::invalidRoot)},
        {"missing parent", [](const fs::path& f) { return f / "missing" / "Project"; }, "S.ptx",
         plainMedia, Failure(Kind::unsafeParent)},
        {"regular-file parent",
         [](const fs::path& f) {
             writeFile(f / "file", "x");
             return f / "file" / "Project";
         },
         "S.ptx", plainMedia, Failure(Kind::unsafeParent)},
        {"symbolic-link parent",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             fs::create_directory_symlink(f / "real", f / "link");
             return f / "link" / "Project";
         },
         "S.ptx", plainMedia, Failure(Kind::unsafeParent)},
        {"existing destination",
         [](const fs::path& f) {
             fs::create_directory(f / "Project");
             return f / "Project";
         },
         "S.ptx", plainMedia, Failure(Kind::destinationExists)},
        {"dangling link at the destination",
         [](const fs::path& f) {
             fs::create_symlink(f / "nowhere", f / "Project");
             return f / "Project";
         },
         "S.ptx", plainMedia, Failure(Kind::destinationExists)},
        {"dangling link at the staging folder",
         [](const fs::path& f) {
             fs::create_symlink(f / "nowhere", f / stagingName);
             return f / "Project";
         },
         "S.ptx", plainMedia, Failure(Kind::destinationExists)},
        {"media folders alike up to case",
         [](const fs::path& f) { return f / "Project"; },
         "S.ptx",
         {"Audio Files", "audio files"},
         Failure(Kind::aliasedEntry, "audio files")},
        {"names alike up to an accent",
         [](const fs::path& f) { return f / "Project"; },
         "S.ptx",
         {"Cafe", "Caf\xC3\xA9"},
         Failure(Kind::aliasedEntry, "Caf\xC3\xA9")},
        {"slash in an entry",
         [](const fs::path& f) { return f / "Project"; },
         "S.ptx",
         {"Audio/Files"},
         Failure(Kind::invalidEntry, "Audio/Files")},
        {"session file named like a media folder",
         [](const fs::path& f) { return f / "Project"; },
         "Audio Files",
         {"AUDIO FILES"},
         Failure(Kind::aliasedEntry, "AUDIO FILES")},
        {"empty session name", [](const fs::path& f) { return f / "Project"; }, "", plainMedia,
         Failure(Kind::invalidEntry, "")},
        {"hidden media folder",
         [](const fs::path& f) { return f / "Project"; },
         "S.ptx",
         {".cache"},
         Failure(Kind::invalidEntry, ".cache")},
        {"empty media list",
         [](const fs::path& f) { return f / "Project"; },
         "S.ptx",
         {},
         std::nullopt},
        {"plain layout", [](const fs::path& f) { return f / "Project"; }, "S.ptx", plainMedia,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        const fs::path destination = c.prepare(folder.path());
        try {
            const ProductionOwnedProjectDirectoryPlan plan(destination, c.session, c.media,
                                                           stagingID);
            ASSERT_FALSE(c.expected.has_value()) << "no failure";
            const fs::path staging = folder / stagingName;
            EXPECT_EQ(plan.destinationRoot, destination);
            EXPECT_EQ(plan.stagingRoot, staging);
            EXPECT_EQ(plan.sessionURL, staging / c.session);
            std::vector<fs::path> media;
            for (const auto& name : c.media)
                media.push_back(staging / name);
            EXPECT_EQ(plan.mediaDirectories, media);
            EXPECT_EQ(
                std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                0);  // nothing created
        } catch (const Failure& failure) {
            ASSERT_TRUE(c.expected.has_value()) << failure.what();
            EXPECT_EQ(failure, *c.expected) << failure.what();
        }
    }
}

TEST(ProductionOwnedProjectDirectoryPlanTest, FailuresHaveTheirFixedTexts) {
    EXPECT_STREQ(Failure(Kind::invalidEntry, "a/b").what(), "Invalid bundle entry: a/b");
    EXPECT_STREQ(Failure(Kind::aliasedEntry, "x").what(), "Aliased bundle entry: x");
    EXPECT_STREQ(Failure(Kind::invalidRoot).what(), "Invalid owned project directory.");
    EXPECT_STREQ(Failure(Kind::destinationExists).what(),
                 "Owned project directory already exists.");
    EXPECT_STREQ(Failure(Kind::unsafeParent).what(),
                 "Owned project directory parent is not a direct directory.");
    EXPECT_FALSE(Failure(Kind::invalidEntry, "a") == Failure(Kind::invalidEntry, "b"));
}

TEST(ProductionOwnedProjectDirectoryPlanTest, SafeEntryNames) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"Audio Files", true}, {"Session.ptx", true},
        {"..x", false},        {"", false},
        {".", false},          {"..", false},
        {".hidden", false},    {"a/b", false},
        {"a\\b", false},       {std::string("a\0b", 3), false},
        {"Caf\xC3\xA9", true}, {"~", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProductionOwnedProjectDirectoryPlan::isSafeEntryName(c.name), c.safe);
    }
}

}  // namespace
}  // namespace mavrelund
