#include "orchestration/sources/InspectionSourceCache.hpp"

#include "core/files/PlatformFileError.hpp"
#include "core/files/tests/FileTestSupport.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "core/model/QVXSession.hpp"
#include "orchestration/sources/ProductionQVXSourceOrchestrator.hpp"
#include "platform/tests/FixtureFiles.hpp"
#include "reaper/read/RPPProject.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using Cache = InspectionSourceCache;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

const std::string firstTrack = "vox (primary)";
const std::string renamedTrack = "vox (primarY)";  // same length

timespec modifiedOf(const fs::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::runtime_error("cannot stat " + path.string());
    return status.st_mtim;
}

// Sets the modification time of `path` to `modified`, moved by `shift`.
void setModified(const fs::path& path, timespec modified, std::chrono::seconds shift = {}) {
    modified.tv_sec += static_cast<time_t>(shift.count());
    const timespec times[2] = {{0, UTIME_OMIT}, modified};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

std::string withRenamedTrack(const std::string& text) {
    std::string changed = text;
    const auto at = changed.find(firstTrack);
    if (at != std::string::npos)
        changed.replace(at, firstTrack.size(), renamedTrack);
    return changed;
}

// Progress lines received, for telling a hit (one line) from a read (none).
struct Lines {
    std::vector<std::string> received;
    Cache::Progress progress() {
        return [this](const std::string& line) { received.push_back(line); };
    }
    bool sawHit() const {
        return received == std::vector<std::string>{"Using the loaded session\xE2\x80\xA6"};
    }
};

class InspectionSourceCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        MAVRELUND_SKIP_WITHOUT_FIXTURES("rpp");
        project_ = folder_ / "Untitled.rpp";
        fs::copy_file(testing::checkedFixture("rpp/lordB8r__Untitled.rpp"), project_);
    }

    // The first track name of the project through the cache, and whether it was a hit.
    std::pair<std::string, bool> lookUpProject(Cache& cache) {
        Lines lines;
        const RPPProject project = cache.project(project_, nullptr, lines.progress());
        return {project.tracks.at(0).name, lines.sawHit()};
    }

    TemporaryFolder folder_;
    fs::path project_;
};

TEST_F(InspectionSourceCacheTest, AnUnchangedProjectIsNotReadAgain) {
    Cache cache;
    EXPECT_EQ(lookUpProject(cache), std::make_pair(firstTrack, false));
    // Other bytes of the same size under the same file number and time: a hit still hands out
    // the project read before, which shows that the file was not read again.
    const timespec modified = modifiedOf(project_);
    writeFile(project_, withRenamedTrack(readFile(project_)));
    setModified(project_, modified);
    EXPECT_EQ(lookUpProject(cache), std::make_pair(firstTrack, true));
    EXPECT_EQ(cache.project(project_, nullptr).tracks.at(0).name, firstTrack);
}

TEST_F(InspectionSourceCacheTest, ANewModificationTimeForcesARead) {
    Cache cache;
    const timespec modified = modifiedOf(project_);
    lookUpProject(cache);
    writeFile(project_, withRenamedTrack(readFile(project_)));
    setModified(project_, modified, std::chrono::seconds(1));
    EXPECT_EQ(lookUpProject(cache), std::make_pair(renamedTrack, false));
}

TEST_F(InspectionSourceCacheTest, AReplacementWithANewFileNumberForcesARead) {
    Cache cache;
    lookUpProject(cache);
    const fs::path replacement = folder_ / "replacement.rpp";
    writeFile(replacement, withRenamedTrack(readFile(project_)));
    setModified(replacement, modifiedOf(project_));
    fs::rename(replacement, project_);
    EXPECT_EQ(lookUpProject(cache), std::make_pair(renamedTrack, false));
}

QVXSession sessionNamed(const std::string& name) {
    QVXSession session;
    session.sourceApp = name;
    return session;
}

TEST_F(InspectionSourceCacheTest, ProjectAndSessionLookupsReplaceEachOther) {
    Cache cache;
    const fs::path source = folder_ / "Show.ptx";
    writeFile(source, "session");
    int loads = 0;
    const Cache::SessionLoad load = [&](const Cache::MediaObserver&) {
        ++loads;
        return sessionNamed("Show");
    };

    EXPECT_EQ(cache.session(source, nullptr, {}, load).sourceApp, "Show");
    EXPECT_FALSE(lookUpProject(cache).second);
    Lines lines;
    cache.session(source, nullptr, lines.progress(), load);
    EXPECT_EQ(loads, 2);  // the project lookup cleared the session
    EXPECT_FALSE(lines.sawHit());
    EXPECT_FALSE(lookUpProject(cache).second);  // and the session lookup the project
    EXPECT_TRUE(lookUpProject(cache).second);
}

TEST_F(InspectionSourceCacheTest, ASourceRewrittenDuringTheReadIsAnUnknownReadError) {
    Cache cache;
    lookUpProject(cache);
    const fs::path source = folder_ / "Show.ptx";
    writeFile(source, "session");
    const Cache::SessionLoad load = [&](const Cache::MediaObserver&) {
        writeFile(source, "session, saved again");
        return sessionNamed("Show");
    };
    try {
        cache.session(source, nullptr, {}, load);
        ADD_FAILURE() << "no failure";
    } catch (const PlatformFileError& error) {
        EXPECT_EQ(error.code(), PlatformFileError::Code::readUnknown);
    }
    // Through the read-error classification it arrives wrapped.
    writeFile(source, "session");
    try {
        ProductionQVXSourceOrchestrator::readingSource(
            "ptx", [&] { return cache.session(source, nullptr, {}, load); });
        ADD_FAILURE() << "no failure";
    } catch (const ProductionQVXSourceOrchestrator::SourceError& error) {
        EXPECT_EQ(error.kind(), ProductionQVXSourceOrchestrator::SourceError::Kind::readFailed);
        EXPECT_EQ(error.format(), "ptx");
        EXPECT_THROW(std::rethrow_exception(error.underlying()), PlatformFileError);
    }
    // The project cached before is still there.
    EXPECT_TRUE(lookUpProject(cache).second);
}

TEST_F(InspectionSourceCacheTest, CancellationAtEachCheckPoint) {
    Cache cache;
    int loads = 0;
    const Cache::SessionLoad load = [&](const Cache::MediaObserver&) {
        ++loads;
        return sessionNamed("Show");
    };
    {
        // Before anything is looked at: even a missing source gives the cancellation.
        ConversionCancellationToken cancelled;
        cancelled.cancel();
        EXPECT_THROW(cache.session(folder_ / "missing.ptx", &cancelled, {}, load),
                     ConversionCancellationError);
        EXPECT_THROW(cache.project(folder_ / "missing.rpp", &cancelled),
                     ConversionCancellationError);
        EXPECT_EQ(loads, 0);
    }
    lookUpProject(cache);
    const fs::path source = folder_ / "Show.ptx";
    writeFile(source, "session");
    {
        // After the read: nothing is stored.
        ConversionCancellationToken token;
        EXPECT_THROW(cache.session(source, &token, {},
                                   [&](const Cache::MediaObserver& observer) {
                                       token.cancel();
                                       return load(observer);
                                   }),
                     ConversionCancellationError);
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(lookUpProject(cache).second);
    }
    {
        // A lookup that would be a hit hands nothing out either.
        ConversionCancellationToken token;
        cache.project(project_, &token);
        token.cancel();
        Lines lines;
        EXPECT_THROW(cache.project(project_, &token, lines.progress()),
                     ConversionCancellationError);
        EXPECT_TRUE(lines.received.empty());
    }
}

TEST_F(InspectionSourceCacheTest, TwoThreadsAskingForOneSourceReadItOnce) {
    Cache cache;
    const fs::path source = folder_ / "Show.ptx";
    writeFile(source, "session");
    std::atomic<int> loads{0};
    const Cache::SessionLoad load = [&](const Cache::MediaObserver&) {
        ++loads;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return sessionNamed("Show");
    };
    std::optional<std::string> first;
    std::optional<std::string> second;
    std::thread a([&] { first = cache.session(source, nullptr, {}, load).sourceApp; });
    std::thread b([&] { second = cache.session(source, nullptr, {}, load).sourceApp; });
    a.join();
    b.join();
    EXPECT_EQ(loads.load(), 1);
    EXPECT_EQ(first, "Show");
    EXPECT_EQ(second, "Show");
}

// The lock is held during the read, so a reader that asked the same cache again on its own
// thread would wait for itself for ever; it is refused instead, and the cache stays usable.
TEST_F(InspectionSourceCacheTest, ALookupFromInsideAReadIsRefusedInsteadOfHanging) {
    Cache cache;
    const fs::path source = folder_ / "Show.ptx";
    writeFile(source, "session");
    EXPECT_THROW(cache.session(source, nullptr, {},
                               [&](const Cache::MediaObserver&) {
                                   cache.project(project_, nullptr);
                                   return sessionNamed("Show");
                               }),
                 Cache::ReentrantLookup);
    EXPECT_THROW(cache.session(source, nullptr, {},
                               [&](const Cache::MediaObserver&) {
                                   return cache.session(source, nullptr, {},
                                                        [](const Cache::MediaObserver&) {
                                                            return sessionNamed("inner");
                                                        });
                               }),
                 Cache::ReentrantLookup);
    // Another cache has a lock of its own and may be asked.
    Cache other;
    EXPECT_EQ(cache
                  .session(source, nullptr, {},
                           [&](const Cache::MediaObserver&) {
                               other.project(project_, nullptr);
                               return sessionNamed("Show");
                           })
                  .sourceApp,
              "Show");
    EXPECT_FALSE(lookUpProject(cache).second);
}

// A session's media: what the reader reported and the locations its pool names.
class SessionMediaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        source_ = folder_ / "Show" / "Show.ptx";
        fs::create_directories(source_.parent_path());
        writeFile(source_, "session");
        reported_ = folder_ / "Media" / "reported.wav";
        fs::create_directories(reported_.parent_path());
        writeFile(reported_, "reported");
        pooled_ = folder_ / "Media" / "pooled.wav";  // not there when cached
    }

    // Whether a lookup read the session.
    bool read() {
        const int before = loads_;
        cache_.session(source_, nullptr, {}, [&](const Cache::MediaObserver& observer) {
            ++loads_;
            observer({reported_});
            QVXSession session = sessionNamed("Show");
            QVXPoolFile file;
            file.path = pooled_.string();
            session.poolFiles.push_back(file);
            return session;
        });
        return loads_ > before;
    }

    TemporaryFolder folder_;
    Cache cache_;
    int loads_ = 0;
    fs::path source_;
    fs::path reported_;
    fs::path pooled_;
};

TEST_F(SessionMediaTest, MissingThenAndNowIsUnchanged) {
    EXPECT_TRUE(read());
    EXPECT_FALSE(read());
}

TEST_F(SessionMediaTest, AReportedFileThatDisappearsForcesARead) {
    EXPECT_TRUE(read());
    fs::remove(reported_);
    EXPECT_TRUE(read());
    EXPECT_FALSE(read());
}

TEST_F(SessionMediaTest, APoolFileThatAppearsForcesARead) {
    EXPECT_TRUE(read());
    writeFile(pooled_, "now here");
    EXPECT_TRUE(read());
    EXPECT_FALSE(read());
}

TEST_F(SessionMediaTest, AGuessedLocationThatAppearsForcesARead) {
    EXPECT_TRUE(read());
    fs::create_directories(source_.parent_path() / "Audio Files");
    writeFile(source_.parent_path() / "Audio Files" / "pooled.wav", "found");
    EXPECT_TRUE(read());
}

TEST_F(SessionMediaTest, AChangedFileForcesARead) {
    EXPECT_TRUE(read());
    writeFile(reported_, "reported and longer");
    EXPECT_TRUE(read());
    EXPECT_FALSE(read());
}

TEST_F(SessionMediaTest, AReportedFileChangedDuringTheReadIsAnUnknownReadError) {
    try {
        cache_.session(source_, nullptr, {}, [&](const Cache::MediaObserver& observer) {
            observer({reported_});
            writeFile(reported_, "rewritten meanwhile");
            return sessionNamed("Show");
        });
        ADD_FAILURE() << "no failure";
    } catch (const PlatformFileError& error) {
        EXPECT_EQ(error.code(), PlatformFileError::Code::readUnknown);
    }
    EXPECT_TRUE(read());  // nothing was cached
}

TEST_F(SessionMediaTest, AMissingSourceFailsWithTheFileError) {
    fs::remove(source_);
    try {
        read();
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_EQ(PlatformFileError::codeOf(error), PlatformFileError::Code::readNoSuchFile);
    }
    EXPECT_EQ(loads_, 0);
}

}  // namespace
}  // namespace mavrelund
