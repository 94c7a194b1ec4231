#include "core/carrier/QVXFileHop.hpp"

#include "core/carrier/CarrierRecordJSON.hpp"
#include "core/carrier/QVXFileHopDetail.hpp"
#include "core/carrier/tests/CarrierTestSupport.hpp"
#include "core/qvxjson/QVXSerialization.hpp"
#include "platform/crypto/Sha256.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using testing::folderContents;
using testing::readFile;
using testing::sampleSession;
using testing::TemporaryFolder;
using testing::writeFile;

bool hasLineBreak(const std::string& text) {
    return text.find('\n') != std::string::npos || text.find('\r') != std::string::npos;
}

QVXFileHop::HopError hopErrorFrom(const std::function<void()>& action) {
    try {
        action();
    } catch (const QVXFileHop::HopError& error) {
        return error;
    }
    ADD_FAILURE() << "no HopError";
    return QVXFileHop::HopError::simulatedInterruption();
}

TEST(QVXFileHop, ASessionCrossesTheHopAndComesBackEqual) {
    TemporaryFolder folder;
    const fs::path destination = folder / "nested/deeper/.take.qvx";
    const QVXSession session = sampleSession();

    const QVXFileHop::Result result =
        QVXFileHop::hop(session, std::string("Audio Files"), destination, false, false);

    // The folder was made with its ancestors and holds the carrier alone, compact.
    EXPECT_EQ(folderContents(destination.parent_path()).size(), 1u);
    const std::string carrier = readFile(destination);
    EXPECT_FALSE(hasLineBreak(carrier));
    const Bytes expected = QVXSerialization::encode(session, std::string("Audio Files"), false);
    EXPECT_EQ(carrier, testing::textOf(expected));

    // What comes back encodes to the same document.
    EXPECT_EQ(QVXSerialization::encode(result.session, result.audioDir, false), expected);
    EXPECT_EQ(result.audioDir, "Audio Files");
    EXPECT_EQ(result.carrierURL, destination);

    const QVXFileHop::Receipt& receipt = result.receipt;
    EXPECT_EQ(receipt.qvxVersion, 3);
    const JSONValue document = JSONReader::parse(carrier);
    EXPECT_GT(*document.find("qvx")->getNumber()->asInt64(), 3);
    EXPECT_EQ(receipt.carrierName, ".take.qvx");
    EXPECT_EQ(receipt.encodedBytes, static_cast<std::int64_t>(carrier.size()));
    EXPECT_EQ(receipt.persistedBytes, receipt.encodedBytes);
    EXPECT_EQ(receipt.encodedSHA256, Sha256::hexDigest(carrier));
    EXPECT_EQ(receipt.persistedSHA256, receipt.encodedSHA256);
    EXPECT_EQ(receipt.decodedCanonicalSHA256, receipt.encodedSHA256);
    EXPECT_TRUE(receipt.byteExactCanonicalRoundTrip);
    const QVXSemanticAudit::Comparison& comparison = receipt.semanticComparison;
    EXPECT_EQ(comparison.before, comparison.after);
    EXPECT_EQ(comparison.before.sha256, receipt.encodedSHA256);
    EXPECT_EQ(comparison.before.tracks, 2);
    EXPECT_EQ(comparison.before.poolFiles, 1);
    EXPECT_EQ(comparison.before.markerLanes, 1);
    EXPECT_TRUE(comparison.differences.empty());
    EXPECT_FALSE(comparison.volatileIdentitiesNormalized);
    EXPECT_TRUE(comparison.isEquivalent());
    EXPECT_EQ(CarrierRecordJSON::decode<QVXFileHop::Receipt>(CarrierRecordJSON::encode(receipt)),
              receipt);
}

TEST(QVXFileHop, TheCallerGetsTheDecodedSessionNotItsOwn) {
    TemporaryFolder folder;
    const QVXSession session = sampleSession();
    const QVXFileHop::Result result =
        QVXFileHop::hop(session, std::nullopt, folder / "c.qvx", true, false);
    // In memory only: neither travels in a document.
    EXPECT_FALSE(result.session.selectionSourceTrackIDs.has_value());
    ASSERT_EQ(result.session.poolFiles.size(), 1u);
    EXPECT_FALSE(result.session.poolFiles[0].isOurOwnFile);
    EXPECT_EQ(result.audioDir, std::nullopt);
    // Pretty printing reaches both encodings.
    EXPECT_TRUE(hasLineBreak(readFile(folder / "c.qvx")));
    EXPECT_TRUE(result.receipt.byteExactCanonicalRoundTrip);
}

TEST(QVXFileHop, HopsIntoOneFolderMayRunTogether) {
    TemporaryFolder folder;
    const QVXSession session = sampleSession();
    constexpr int hops = 8;
    std::vector<std::thread> threads;
    std::atomic<int> succeeded{0};
    for (int i = 0; i < hops; ++i) {
        threads.emplace_back([&, i] {
            try {
                const auto result =
                    QVXFileHop::hop(session, std::nullopt,
                                    folder / ("c" + std::to_string(i) + ".qvx"), false, false);
                if (result.receipt.byteExactCanonicalRoundTrip)
                    ++succeeded;
            } catch (const std::exception&) {
                // Counted as a hop that did not succeed.
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(succeeded, hops);
    const auto contents = folderContents(folder.path());
    EXPECT_EQ(contents.size(), static_cast<std::size_t>(hops));
    for (const auto& [name, content] : contents)
        EXPECT_EQ(content, contents.begin()->second) << name;
}

TEST(QVXFileHop, FailuresBeforePublishingLeaveTheFolderAsItWas) {
    const QVXSession session = sampleSession();
    QVXSession invalid = session;
    invalid.tracks.push_back(QVXTrack("t1", "Duplicate"));
    const std::string longName(240, 'n');
    struct Case {
        const char* name;
        std::function<void(const fs::path& folder)> run;
        std::function<void(const fs::path& folder)> prepare;
    };
    const Case cases[] = {
        {"the destination exists",
         [&](const fs::path& folder) {
             const auto error = hopErrorFrom([&] {
                 QVXFileHop::hop(session, std::nullopt, folder / "taken.qvx", false, false);
             });
             EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::destinationExists);
             EXPECT_EQ(std::string(error.what()), "QVX file-hop destination already exists: " +
                                                      (folder / "taken.qvx").string());
         },
         [](const fs::path& folder) { writeFile(folder / "taken.qvx", "keep me"); }},
        {"a dangling link stands at the destination",
         [&](const fs::path& folder) {
             const auto error = hopErrorFrom([&] {
                 QVXFileHop::hop(session, std::nullopt, folder / "link.qvx", false, false);
             });
             EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::destinationExists);
         },
         [](const fs::path& folder) {
             fs::create_symlink(folder / "nowhere", folder / "link.qvx");
         }},
        {"a simulated interruption",
         [&](const fs::path& folder) {
             const auto error = hopErrorFrom(
                 [&] { QVXFileHop::hop(session, std::nullopt, folder / "c.qvx", false, true); });
             EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::simulatedInterruption);
             EXPECT_STREQ(error.what(), "Simulated QVX interruption after synchronized write");
         },
         [](const fs::path&) {}},
        {"the temporary cannot be created",
         [&](const fs::path& folder) {
             const auto error = hopErrorFrom(
                 [&] { QVXFileHop::hop(session, std::nullopt, folder / longName, false, false); });
             EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::cannotCreateTemporary);
             EXPECT_EQ(error.errorNumber(), ENAMETOOLONG);
             EXPECT_EQ(fs::path(error.path()).parent_path(), folder);
             EXPECT_TRUE(error.path().ends_with(".partial"));
             EXPECT_EQ(std::string(error.what()),
                       "Could not create QVX temporary file: " + error.path() + " (error " +
                           std::to_string(ENAMETOOLONG) + ")");
         },
         [](const fs::path&) {}},
        {"the session does not validate",
         [&](const fs::path& folder) {
             EXPECT_THROW(QVXFileHop::hop(invalid, std::nullopt, folder / "c.qvx", false, false),
                          QVXError);
         },
         [](const fs::path&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        writeFile(folder / "neighbour.wav", "RIFF");
        c.prepare(folder.path());
        const auto before = folderContents(folder.path());
        c.run(folder.path());
        EXPECT_EQ(folderContents(folder.path()), before);
    }
}

TEST(QVXFileHop, ACarrierThatFailsItsChecksIsRemoved) {
    const QVXSession session = sampleSession();
    const Bytes compact = QVXSerialization::encode(session, std::nullopt, false);
    const Bytes pretty = QVXSerialization::encode(session, std::nullopt, true);
    Bytes flipped = compact;
    flipped[flipped.size() / 2] ^= 0x01;
    const Bytes shorter(compact.begin(), compact.end() - 1);
    const Bytes garbage = testing::bytesOf("{\"qvx\":3}");
    struct Case {
        const char* name;
        Bytes onDisk;
        Bytes written;
        std::function<void()> check;
    };
    std::exception_ptr caught;
    const Case cases[] = {
        {"a byte less on disk", shorter, compact,
         [&] {
             try {
                 std::rethrow_exception(caught);
             } catch (const QVXFileHop::HopError& error) {
                 EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::persistedByteMismatch);
                 EXPECT_EQ(error.expectedCount(), static_cast<std::int64_t>(compact.size()));
                 EXPECT_EQ(error.actualCount(), static_cast<std::int64_t>(shorter.size()));
             }
         }},
        {"a changed byte on disk", flipped, compact,
         [&] {
             try {
                 std::rethrow_exception(caught);
             } catch (const QVXFileHop::HopError& error) {
                 EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::persistedHashMismatch);
                 EXPECT_EQ(error.expectedDigest(), Sha256::hexDigest(compact));
                 EXPECT_EQ(error.actualDigest(), Sha256::hexDigest(flipped));
             }
         }},
        {"bytes that are no fixed point", pretty, pretty,
         [&] {
             try {
                 std::rethrow_exception(caught);
             } catch (const QVXFileHop::HopError& error) {
                 EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::canonicalRoundTripMismatch);
                 EXPECT_EQ(error.expectedDigest(), Sha256::hexDigest(pretty));
                 EXPECT_EQ(error.actualDigest(), Sha256::hexDigest(compact));
             }
         }},
        {"bytes that do not decode", garbage, garbage,
         [&] {
             try {
                 std::rethrow_exception(caught);
             } catch (const QVXError&) {
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder folder;
        writeFile(folder / "neighbour.wav", "RIFF");
        const fs::path carrier = folder / ".c.UUID.mavrelund.qvx";
        writeFile(carrier, testing::textOf(c.onDisk));
        caught = nullptr;
        try {
            QVXFileHop::detail::verifyPublished(session, c.written, carrier, false);
            ADD_FAILURE() << "verified";
        } catch (...) {
            caught = std::current_exception();
        }
        ASSERT_TRUE(caught);
        c.check();
        const std::map<std::string, std::string> expected = {{"neighbour.wav", "RIFF"}};
        EXPECT_EQ(folderContents(folder.path()), expected);
    }
}

TEST(QVXFileHop, ReadsOnlyWholeRegularFiles) {
    TemporaryFolder folder;
    const std::string withZero("abc\0def", 7);
    writeFile(folder / "full", withZero);
    writeFile(folder / "empty", "");
    fs::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(QVXFileHop::readCarrier(folder / "full"), testing::bytesOf(withZero));
    EXPECT_TRUE(QVXFileHop::readCarrier(folder / "empty").empty());
    struct Case {
        const char* name;
        std::string file;
        std::int32_t errorNumber;
    };
    const Case cases[] = {
        {"missing", "missing", ENOENT},
        {"a folder", "folder", EINVAL},
        {"a named pipe, without waiting for a writer", "pipe", EINVAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = folder / c.file;
        const auto error = hopErrorFrom([&] { QVXFileHop::readCarrier(path); });
        EXPECT_EQ(error.kind(), QVXFileHop::HopError::Kind::cannotCreateTemporary);
        EXPECT_EQ(error.errorNumber(), c.errorNumber);
        EXPECT_EQ(std::string(error.what()),
                  "Could not create QVX temporary file: " + path.string() + " (error " +
                      std::to_string(c.errorNumber) + ")");
    }
}

TEST(QVXFileHop, ErrorTexts) {
    using HopError = QVXFileHop::HopError;
    struct Case {
        const char* name;
        HopError error;
        const char* expected;
    };
    const Case cases[] = {
        {"exists", HopError::destinationExists("/a/.x.qvx"),
         "QVX file-hop destination already exists: /a/.x.qvx"},
        {"create without errno", HopError::cannotCreateTemporary("/a/.t", 0),
         "Could not create QVX temporary file: /a/.t"},
        {"create", HopError::cannotCreateTemporary("/a/.t", 13),
         "Could not create QVX temporary file: /a/.t (error 13)"},
        {"write without errno", HopError::cannotWriteTemporary("/a/.t", 0),
         "Could not write QVX temporary file: /a/.t"},
        {"write", HopError::cannotWriteTemporary("/a/.t", 28),
         "Could not write QVX temporary file: /a/.t (error 28)"},
        {"count", HopError::persistedByteMismatch(10, 7),
         "QVX persisted byte count changed: 7, expected 10"},
        {"hash", HopError::persistedHashMismatch("aa", "bb"),
         "QVX persisted SHA-256 changed: bb, expected aa"},
        {"round trip", HopError::canonicalRoundTripMismatch("aa", "cc"),
         "QVX decode/encode canonical SHA-256 changed: cc, expected aa"},
        {"interruption", HopError::simulatedInterruption(),
         "Simulated QVX interruption after synchronized write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.error.what(), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
