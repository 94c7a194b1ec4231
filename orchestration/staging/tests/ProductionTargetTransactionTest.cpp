#include "orchestration/staging/ProductionTargetTransaction.hpp"

#include "catalog/store/PluginCatalogFailure.hpp"
#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/tests/FileTestSupport.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

const Uuid chosenID = *Uuid::parse("0f3c2a9e-4b1d-4c7e-9a2b-5d6e7f8a9b0c");
const std::string chosenText = "0F3C2A9E-4B1D-4C7E-9A2B-5D6E7F8A9B0C";

void expectCatalogFailure(const std::function<void()>& body, const std::string& detail) {
    try {
        body();
        ADD_FAILURE() << "no failure";
    } catch (const PluginCatalogFailure& failure) {
        EXPECT_EQ(failure.code, PluginCatalogErrorCode::semanticInvalid);
        EXPECT_EQ(failure.detail, detail);
    }
}

bool absent(const fs::path& path) {
    return !fs::exists(fs::symlink_status(path));
}

// Each destination gets its staging name beside it, is written there and published onto the
// destination, and nothing stays behind.
TEST(ProductionTargetTransactionTest, StagesBesideTheDestinationAndPublishes) {
    struct Case {
        const char* destination;
        bool folder;
        std::string stagingName;
    };
    const Case cases[] = {
        {"Film Mix.ptx", false, ".Film Mix.mavrelund-stage-" + chosenText + ".ptx"},
        {"a.b.ptx", false, ".a.b.mavrelund-stage-" + chosenText + ".ptx"},
        {"Mixdown", false, ".Mixdown.mavrelund-stage-" + chosenText},
        {"Delivery", true, ".Delivery.mavrelund-stage-" + chosenText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination);
        TemporaryFolder folder;
        const fs::path destination = folder / c.destination;
        {
            ProductionTargetTransaction transaction(destination, chosenID);
            EXPECT_EQ(transaction.destinationURL(), destination);
            EXPECT_EQ(transaction.stagingURL(), folder / c.stagingName);
            EXPECT_TRUE(absent(transaction.stagingURL()));  // init creates nothing
            const int written = transaction.withStagingURL([&](const fs::path& staging) {
                if (c.folder) {
                    fs::create_directory(staging);
                    writeFile(staging / "Session.rpp", "project");
                } else {
                    writeFile(staging, "session");
                }
                return 7;
            });
            EXPECT_EQ(written, 7);
            transaction.publish();
            EXPECT_TRUE(transaction.isPublished());
        }
        if (c.folder)
            EXPECT_EQ(readFile(destination / "Session.rpp"), "project");
        else
            EXPECT_EQ(readFile(destination), "session");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  1);
    }
}

TEST(ProductionTargetTransactionTest, FreshTransactionsGetFreshUpperCaseStagingNames) {
    TemporaryFolder folder;
    const ProductionTargetTransaction first(folder / "Film Mix.ptx");
    const ProductionTargetTransaction second(folder / "Film Mix.ptx");
    EXPECT_NE(first.stagingURL(), second.stagingURL());
    const std::string name = first.stagingURL().filename().string();
    const std::string prefix = ".Film Mix.mavrelund-stage-";
    ASSERT_EQ(name.size(), prefix.size() + 36 + 4);
    const std::string id = name.substr(prefix.size(), 36);
    ASSERT_TRUE(Uuid::parse(id).has_value());
    EXPECT_EQ(Uuid::parse(id)->text(), id);
}

TEST(ProductionTargetTransactionTest, PublishReplacesAnExistingFile) {
    TemporaryFolder folder;
    writeFile(folder / "Mix.rpp", "old");
    ProductionTargetTransaction transaction(folder / "Mix.rpp");
    transaction.withStagingURL([](const fs::path& staging) { writeFile(staging, "new"); });
    transaction.publish();
    EXPECT_EQ(readFile(folder / "Mix.rpp"), "new");
    EXPECT_TRUE(absent(transaction.stagingURL()));
}

TEST(ProductionTargetTransactionTest, PublishOntoANonEmptyFolderFailsAndReleaseCleansUp) {
    TemporaryFolder folder;
    fs::create_directory(folder / "Delivery");
    writeFile(folder / "Delivery" / "keep.txt", "kept");
    fs::path staging;
    {
        ProductionTargetTransaction transaction(folder / "Delivery");
        staging = transaction.stagingURL();
        transaction.withStagingURL([](const fs::path& url) {
            fs::create_directory(url);
            writeFile(url / "Session.ptx", "x");
        });
        try {
            transaction.publish();
            ADD_FAILURE() << "no failure";
        } catch (const PlatformAtomicReplace::Failure& failure) {
            EXPECT_EQ(failure.source(), staging.string());
            EXPECT_EQ(failure.destination(), (folder / "Delivery").string());
            EXPECT_TRUE(failure.errorNumber() == ENOTEMPTY || failure.errorNumber() == EEXIST)
                << failure.errorNumber();
        }
        EXPECT_FALSE(transaction.isPublished());
        EXPECT_TRUE(fs::exists(staging));
    }
    EXPECT_TRUE(absent(staging));
    EXPECT_EQ(readFile(folder / "Delivery" / "keep.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "Delivery"), fs::directory_iterator()),
              1);
}

TEST(ProductionTargetTransactionTest, PublishWithoutOutputAndASecondPublishFail) {
    TemporaryFolder folder;
    {
        ProductionTargetTransaction transaction(folder / "Mix.ptx");
        expectCatalogFailure([&] { transaction.publish(); }, "target staging output missing");
        EXPECT_FALSE(transaction.isPublished());
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));

    ProductionTargetTransaction transaction(folder / "Mix.ptx");
    transaction.withStagingURL([](const fs::path& staging) { writeFile(staging, "one"); });
    transaction.publish();
    // A new staged file does not make a second publish possible.
    writeFile(transaction.stagingURL(), "two");
    expectCatalogFailure([&] { transaction.publish(); }, "target staging output missing");
    EXPECT_EQ(readFile(folder / "Mix.ptx"), "one");
    fs::remove(transaction.stagingURL());
}

TEST(ProductionTargetTransactionTest, ReleaseRemovesAnUnpublishedFolderTreeOnly) {
    TemporaryFolder folder;
    writeFile(folder / "Other.ptx", "other");
    fs::path staging;
    {
        ProductionTargetTransaction transaction(folder / "Delivery");
        staging = transaction.stagingURL();
        EXPECT_THROW(transaction.withStagingURL([](const fs::path& url) {
            fs::create_directories(url / "Audio Files");
            writeFile(url / "Audio Files" / "a.wav", "a");
            throw std::runtime_error("writer failed");
        }),
                     std::runtime_error);
    }
    EXPECT_TRUE(absent(staging));
    EXPECT_TRUE(absent(folder / "Delivery"));
    EXPECT_EQ(readFile(folder / "Other.ptx"), "other");
}

TEST(ProductionTargetTransactionTest, AnItemAtTheStagingPathIsACollision) {
    TemporaryFolder folder;
    const fs::path staging = folder / (".Mix.mavrelund-stage-" + chosenText + ".ptx");
    writeFile(staging, "someone else's");
    expectCatalogFailure([&] { ProductionTargetTransaction(folder / "Mix.ptx", chosenID); },
                         "target staging collision");
    EXPECT_EQ(readFile(staging), "someone else's");

    // A link that leads nowhere is taken too: the writer would write through it.
    fs::remove(staging);
    fs::create_symlink(folder / "nowhere", staging);
    expectCatalogFailure([&] { ProductionTargetTransaction(folder / "Mix.ptx", chosenID); },
                         "target staging collision");
    EXPECT_TRUE(fs::is_symlink(staging));
    EXPECT_TRUE(absent(folder / "nowhere"));
}

TEST(ProductionTargetTransactionTest, TwoThreadsPublishingRenameOnce) {
    for (int round = 0; round < 20; ++round) {
        TemporaryFolder folder;
        ProductionTargetTransaction transaction(folder / "Mix.ptx");
        transaction.withStagingURL([](const fs::path& staging) { writeFile(staging, "mix"); });
        std::atomic<int> ready{0};
        std::atomic<int> published{0};
        std::atomic<int> missing{0};
        const auto publisher = [&] {
            ++ready;
            while (ready.load() < 2) {
            }
            try {
                transaction.publish();
                ++published;
            } catch (const PluginCatalogFailure& failure) {
                if (failure.detail == "target staging output missing")
                    ++missing;
            }
        };
        std::thread a(publisher);
        std::thread b(publisher);
        a.join();
        b.join();
        EXPECT_EQ(published.load(), 1);
        EXPECT_EQ(missing.load(), 1);
        EXPECT_EQ(readFile(folder / "Mix.ptx"), "mix");
    }
}

}  // namespace
}  // namespace mavrelund
