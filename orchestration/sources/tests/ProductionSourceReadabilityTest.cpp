#include "orchestration/sources/ProductionSourceReadability.hpp"

#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using ProductionSourceReadability::UnreadableSources;
using testing::TemporaryFolder;
using testing::writeFile;

const std::string closing =
    "Allow access to a folder that contains the session and these files (for example ";
const std::string ending =
    "), or use Relink, then convert again. If the files are on an external drive, make sure it "
    "is connected.";

TEST(ProductionSourceReadabilityTest, OnlyFilesThatCannotBeOpenedAreReportedOnceInOrder) {
    TemporaryFolder folder;
    writeFile(folder / "readable.wav", "x");
    const std::vector<fs::path> urls{folder / "b.wav", folder / "readable.wav", folder / "a.wav",
                                     folder / "b.wav"};
    EXPECT_EQ(ProductionSourceReadability::unreadableSources(urls),
              (std::vector<fs::path>{folder / "b.wav", folder / "a.wav"}));
    EXPECT_TRUE(ProductionSourceReadability::unreadableSources({}).empty());
    EXPECT_NO_THROW(ProductionSourceReadability::requireReadable({}));
    EXPECT_NO_THROW(ProductionSourceReadability::requireReadable({folder / "readable.wav"}));
}

TEST(ProductionSourceReadabilityTest, AFileWithoutReadPermissionIsUnreadable) {
    TemporaryFolder folder;
    writeFile(folder / "secret.wav", "x");
    fs::permissions(folder / "secret.wav", fs::perms::none);
    const int result = testing::runWithoutPrivileges([&] {
        return ProductionSourceReadability::unreadableSources({folder / "secret.wav"}).size() == 1
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
}

TEST(ProductionSourceReadabilityTest, OneFile) {
    TemporaryFolder folder;
    const std::string t = folder.path().string();
    try {
        ProductionSourceReadability::requireReadable({folder / "Audio" / "Kick.wav"});
        ADD_FAILURE() << "no failure";
    } catch (const UnreadableSources& error) {
        EXPECT_EQ(error.urls(), std::vector<fs::path>{folder / "Audio" / "Kick.wav"});
        EXPECT_EQ(std::string(error.what()),
                  "Mavrelund cannot open 1 source file that the session links to:\n\nKick.wav\n"
                  "    in " +
                      t + "/Audio\n\n" + closing + t + "/Audio" + ending);
    }
}

TEST(ProductionSourceReadabilityTest, TwoFilesShareTheirCommonFolder) {
    TemporaryFolder folder;
    const std::string t = folder.path().string();
    const UnreadableSources error(
        {folder / "show" / "a" / "x.wav", folder / "show" / "b" / "y.wav"});
    EXPECT_EQ(std::string(error.what()),
              "Mavrelund cannot open 2 source files that the session links to:\n\n"
              "x.wav\n    in " +
                  t + "/show/a\ny.wav\n    in " + t + "/show/b\n\n" + closing + t + "/show" +
                  ending);
}

TEST(ProductionSourceReadabilityTest, FiveFilesAreListedAndASixthIsCounted) {
    TemporaryFolder folder;
    const std::string t = folder.path().string();
    std::vector<fs::path> urls;
    std::string list;
    for (int i = 1; i <= 6; ++i) {
        const std::string name = "take" + std::to_string(i) + ".wav";
        urls.push_back(folder / name);
        if (i <= 5)
            list += (i > 1 ? "\n" : "") + name + "\n    in " + t;
    }
    const std::vector<fs::path> five(urls.begin(), urls.begin() + 5);
    EXPECT_EQ(ProductionSourceReadability::unreadableSources(urls), urls);
    EXPECT_EQ(std::string(UnreadableSources(five).what()),
              "Mavrelund cannot open 5 source files that the session links to:\n\n" + list +
                  "\n\n" + closing + t + ending);
    EXPECT_EQ(std::string(UnreadableSources(urls).what()),
              "Mavrelund cannot open 6 source files that the session links to:\n\n" + list +
                  "\n\xE2\x80\xA6"
                  "and 1 more\n\n" +
                  closing + t + ending);
}

TEST(ProductionSourceReadabilityTest, SuggestedFolders) {
    TemporaryFolder folder;
    const fs::path t = folder.path();
    struct Case {
        const char* name;
        std::vector<fs::path> urls;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {"one file", {t / "a" / "x.wav"}, t / "a"},
        {"two volumes", {"/Volumes/A/x.wav", "/Volumes/B/y.wav"}, fs::path("/Volumes/A")},
        {"a common folder",
         {"/Media/show/a/x.wav", "/Media/show/b/y.wav"},
         fs::path("/Media/show")},
        {"a common folder below a temporary one",
         {t / "show/a/x.wav", t / "show/b/y.wav"},
         t / "show"},
        {"no common folder", {"/Library/a/x.wav", "/Media/b/y.wav"}, fs::path("/Library/a")},
        {"named through ..", {t / "a" / ".." / "b" / "x.wav"}, t / "b"},
        {"counted beyond the five listed",
         {t / "s/a/1.wav", t / "s/a/2.wav", t / "s/a/3.wav", t / "s/a/4.wav", t / "s/a/5.wav",
          t / "s/b/6.wav"},
         t / "s"},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnreadableSources(c.urls).suggestedFolder(), c.expected);
    }
}

TEST(ProductionSourceReadabilityTest, APathWithDotDotIsListedAsWritten) {
    TemporaryFolder folder;
    const std::string t = folder.path().string();
    const UnreadableSources error({folder / "a" / ".." / "b" / "x.wav"});
    EXPECT_EQ(std::string(error.what()),
              "Mavrelund cannot open 1 source file that the session links to:\n\nx.wav\n    in " +
                  t + "/a/../b\n\n" + closing + t + "/b" + ending);
}

}  // namespace
}  // namespace mavrelund
