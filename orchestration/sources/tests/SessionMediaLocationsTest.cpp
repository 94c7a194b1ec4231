#include "orchestration/sources/InspectionSourceCache.hpp"

#include "core/files/tests/FileTestSupport.hpp"
#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

QVXPoolFile poolFile(std::string path, std::optional<std::string> originalPath = std::nullopt,
                     std::optional<std::string> name = std::nullopt) {
    QVXPoolFile file;
    file.path = std::move(path);
    file.originalPath = std::move(originalPath);
    file.name = std::move(name);
    return file;
}

std::vector<std::string> texts(const std::vector<fs::path>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls)
        out.push_back(url.string());
    return out;
}

TEST(SessionMediaLocationsTest, LocationsOfAPool) {
    TemporaryFolder folder;
    const std::string t = folder.path().string();
    const fs::path source = folder / "S" / "s.ptx";
    struct Case {
        const char* name;
        std::vector<QVXPoolFile> pool;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"path alone",
         {poolFile(t + "/A/x.wav")},
         {t + "/A/x.wav", t + "/S/Audio Files/x.wav", t + "/S/Video Files/x.wav"}},
        {"a name of its own",
         {poolFile(t + "/A/x.wav", std::nullopt, "Kick.wav")},
         {t + "/A/x.wav", t + "/S/Audio Files/Kick.wav", t + "/S/Video Files/Kick.wav"}},
        {"original path",
         {poolFile(t + "/B/y.wav", t + "/A/y.wav")},
         {t + "/A/y.wav", t + "/B/y.wav", t + "/S/Audio Files/y.wav", t + "/S/Video Files/y.wav"}},
        {"same path twice",
         {poolFile(t + "/A/x.wav"), poolFile(t + "/A/x.wav")},
         {t + "/A/x.wav", t + "/S/Audio Files/x.wav", t + "/S/Video Files/x.wav"}},
        {"backslash path",
         {poolFile("C:\\Media\\x.wav")},
         {t + "/S/Audio Files/x.wav", t + "/S/Video Files/x.wav", "C:\\Media\\x.wav"}},
        {"empty pool", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QVXSession session;
        session.poolFiles = c.pool;
        EXPECT_EQ(texts(InspectionSourceCache::mediaLocations(session, source)), c.expected);
    }
}

TEST(SessionMediaLocationsTest, ObservedIdentitiesAreReusedAndOthersReadNow) {
    TemporaryFolder folder;
    writeFile(folder / "observed-absent.wav", "now here");
    writeFile(folder / "observed-present.wav", "changed since");
    writeFile(folder / "unobserved.wav", "abc");
    const fs::path missing = folder / "missing.wav";

    InspectionSourceCache::Identity recorded;
    recorded.url = folder / "observed-present.wav";
    recorded.size = 1;
    recorded.file = 42;
    const std::vector<std::optional<InspectionSourceCache::Identity>> observed{std::nullopt,
                                                                               recorded};
    const std::map<std::string, std::size_t> index{{(folder / "observed-absent.wav").string(), 0},
                                                   {(folder / "observed-present.wav").string(), 1}};
    const std::vector<fs::path> urls{folder / "missing.wav", folder / "observed-absent.wav",
                                     folder / "observed-present.wav", folder / "unobserved.wav"};

    const auto identities = InspectionSourceCache::reusedMediaIdentities(urls, index, observed);
    ASSERT_EQ(identities.size(), 4u);
    EXPECT_EQ(identities[0], std::nullopt);
    // Observed without an identity, it stays without one though the file is there now.
    EXPECT_EQ(identities[1], std::nullopt);
    EXPECT_EQ(identities[2], recorded);
    ASSERT_TRUE(identities[3].has_value());
    EXPECT_EQ(identities[3], InspectionSourceCache::Identity::of(folder / "unobserved.wav"));
    EXPECT_EQ(identities[3]->size, 3u);
}

TEST(SessionMediaLocationsTest, IdentityIsThatOfTheFileReadUnderAStandardisedURL) {
    TemporaryFolder folder;
    writeFile(folder / "take.wav", "12345");
    fs::create_directory(folder / "sub");
    fs::create_symlink(folder / "take.wav", folder / "sub" / "link.wav");
    const auto identity =
        InspectionSourceCache::Identity::of(folder / "sub" / ".." / "sub" / "." / "link.wav");
    struct stat status {};
    ASSERT_EQ(::stat((folder / "take.wav").c_str(), &status), 0);
    EXPECT_EQ(identity.url, folder / "sub" / "link.wav");  // the link itself is not resolved
    EXPECT_EQ(identity.size, 5u);
    EXPECT_EQ(identity.file, static_cast<std::uint64_t>(status.st_ino));
    EXPECT_EQ(identity.modified.time_since_epoch(),
              std::chrono::seconds(status.st_mtim.tv_sec) +
                  std::chrono::nanoseconds(status.st_mtim.tv_nsec));
    EXPECT_THROW(InspectionSourceCache::Identity::of(folder / "gone.wav"), std::exception);
}

}  // namespace
}  // namespace mavrelund
