#include "core/carrier/ProductionQVXBoundary.hpp"

#include "core/carrier/tests/CarrierTestSupport.hpp"
#include "core/qvxjson/QVXSerialization.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using testing::folderContents;
using testing::readFile;
using testing::sampleSession;
using testing::TemporaryFolder;
using testing::writeFile;

// The entries of `after` that `before` lacks.
std::map<std::string, std::string> added(const std::map<std::string, std::string>& before,
                                         const std::map<std::string, std::string>& after) {
    std::map<std::string, std::string> result;
    for (const auto& [name, content] : after) {
        if (!before.contains(name))
            result.emplace(name, content);
    }
    return result;
}

TEST(ProductionQVXBoundary, PutsOneHiddenCompactCarrierBesideTheTarget) {
    TemporaryFolder folder;
    writeFile(folder / ".pre-existing.mavrelund.qvx", "PRE-EXISTING");
    const auto before = folderContents(folder.path());
    const fs::path target = folder / "cancelled.rpp";

    const auto boundary =
        ProductionQVXBoundary::makeCarrier(sampleSession(), std::string("Media"), target);

    const auto after = folderContents(folder.path());
    const auto fresh = added(before, after);
    ASSERT_EQ(fresh.size(), 1u);
    const std::string name = fresh.begin()->first;
    EXPECT_EQ(boundary->carrierURL(), folder / name);
    EXPECT_TRUE(name.starts_with(".cancelled."));
    EXPECT_TRUE(name.ends_with(".mavrelund.qvx"));
    // "." + stem + "." + 36 UUID characters + ".mavrelund.qvx"
    EXPECT_EQ(name.size(), std::string(".cancelled.").size() + 36 + 14);
    const std::string& carrier = fresh.begin()->second;
    EXPECT_EQ(carrier.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(after.at(".pre-existing.mavrelund.qvx"), "PRE-EXISTING");

    EXPECT_FALSE(boundary->committed());
    EXPECT_EQ(boundary->receipt().carrierName, name);
    EXPECT_EQ(boundary->audioDir(), "Media");
    EXPECT_FALSE(boundary->session().selectionSourceTrackIDs.has_value());
    EXPECT_EQ(QVXSerialization::encode(boundary->session(), boundary->audioDir(), false),
              testing::bytesOf(carrier));
}

TEST(ProductionQVXBoundary, EveryBoundaryHasItsOwnCarrier) {
    TemporaryFolder folder;
    const fs::path target = folder / "mix.ptx";
    const auto first = ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, target);
    const auto second = ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, target);
    EXPECT_NE(first->carrierURL(), second->carrierURL());
    EXPECT_EQ(folderContents(folder.path()).size(), 2u);
}

TEST(ProductionQVXBoundary, DiscardRemovesTheCarrierOnce) {
    TemporaryFolder folder;
    writeFile(folder / "mix.rpp", "published target");
    const auto before = folderContents(folder.path());
    auto boundary =
        ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, folder / "mix.rpp");
    const fs::path carrier = boundary->carrierURL();

    boundary->discard();
    EXPECT_TRUE(boundary->committed());
    EXPECT_EQ(folderContents(folder.path()), before);
    EXPECT_NO_THROW(boundary->discard());

    // A committed boundary leaves whatever stands at its old carrier path alone.
    writeFile(carrier, "someone else's");
    boundary.reset();
    EXPECT_EQ(readFile(carrier), "someone else's");
}

TEST(ProductionQVXBoundary, TheLastHolderTakesTheCarrierAway) {
    TemporaryFolder folder;
    writeFile(folder / "other.wav", "RIFF");
    const auto before = folderContents(folder.path());
    auto boundary =
        ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, folder / "mix.rpp");
    auto secondHolder = boundary;
    boundary.reset();
    EXPECT_EQ(folderContents(folder.path()).size(), 2u);
    secondHolder.reset();
    EXPECT_EQ(folderContents(folder.path()), before);
}

TEST(ProductionQVXBoundary, AFailedDiscardStaysLive) {
    TemporaryFolder folder;
    auto boundary =
        ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, folder / "mix.rpp");
    fs::remove(boundary->carrierURL());
    EXPECT_THROW(boundary->discard(), fs::filesystem_error);
    EXPECT_FALSE(boundary->committed());
    // Its release tries once more, silently.
    EXPECT_NO_THROW(boundary.reset());
}

TEST(ProductionQVXBoundary, CreatesAMissingTargetFolder) {
    TemporaryFolder folder;
    const fs::path target = folder / "out/session/mix.cpr";
    const auto boundary = ProductionQVXBoundary::makeCarrier(sampleSession(), std::nullopt, target);
    EXPECT_EQ(boundary->carrierURL().parent_path(), target.parent_path());
    EXPECT_TRUE(fs::is_regular_file(boundary->carrierURL()));
    EXPECT_FALSE(fs::exists(target));
}

TEST(ProductionQVXBoundary, AFailedHopLeavesNoBoundaryAndNoFile) {
    TemporaryFolder folder;
    writeFile(folder / "other.wav", "RIFF");
    const auto before = folderContents(folder.path());
    QVXSession invalid = sampleSession();
    invalid.tracks[1].id = "";
    EXPECT_THROW(ProductionQVXBoundary::makeCarrier(invalid, std::nullopt, folder / "mix.rpp"),
                 QVXError);
    EXPECT_EQ(folderContents(folder.path()), before);
}

}  // namespace
}  // namespace mavrelund
