#pragma once

#include "platform/Error.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

class ConversionCancellationToken;
struct QVXSession;
struct RPPProject;

// The last source read of the process, handed out again while the source file (and, for a
// session, every media file the read depended on) keeps its size, modification time and file
// number. A source analysis followed by conversions of the same file thus reads it once.
//
// One lock guards the cache and is held for a whole lookup, the read included, so lookups are
// serialised: a second request for a source waits for the first read and then gets a hit. A
// reader must not call back into the cache it was called from; a lookup made from inside a
// read on the same thread fails with ReentrantLookup instead of waiting for ever.
class InspectionSourceCache final {
  public:
    // What makes a file the same file: its standardised URL (resolved as text, links not
    // followed), size, modification time and file number. The attributes are those of the
    // file a final symbolic link leads to, the file that is actually read.
    struct Identity {
        std::filesystem::path url;
        std::uint64_t size = 0;
        std::chrono::system_clock::time_point modified;
        std::uint64_t file = 0;

        // Throws PlatformFileSystem::Failure ("stat", with errno) when the item cannot be
        // inspected.
        static Identity of(const std::filesystem::path& url);

        bool operator==(const Identity&) const = default;
    };

    class ReentrantLookup final : public Error {
      public:
        ReentrantLookup();
    };

    // One line of progress text.
    using Progress = std::function<void(const std::string&)>;
    // Receives media files that a reader resolved, as it resolves them.
    using MediaObserver = std::function<void(const std::vector<std::filesystem::path>&)>;
    // Reads a session, reporting its media through the observer it is given.
    using SessionLoad = std::function<QVXSession(const MediaObserver&)>;

    // The progress line of a hit: "Using the loaded session…".
    static const std::string usingLoadedSession;

    InspectionSourceCache();
    ~InspectionSourceCache();
    InspectionSourceCache(const InspectionSourceCache&) = delete;
    InspectionSourceCache& operator=(const InspectionSourceCache&) = delete;

    // The process-wide cache, made on first use.
    static InspectionSourceCache& shared();

    // The REAPER project at `url`, from the cache or read now (through readingSource with
    // format "rpp"). Cancellation is checked before the identity read, before a hit is
    // returned and after a read. A file that changed during the read gives the unknown-read
    // PlatformFileError and leaves the cache as it was; so does every other failure.
    RPPProject project(const std::filesystem::path& url,
                       const ConversionCancellationToken* cancellation, const Progress& progress);
    RPPProject project(const std::filesystem::path& url,
                       const ConversionCancellationToken* cancellation);

    // The session at `url`, from the cache or from `load`, whose errors pass through
    // unchanged. A hit also needs every media location of the cached session unchanged (a
    // file missing then and now counts as unchanged).
    QVXSession session(const std::filesystem::path& url,
                       const ConversionCancellationToken* cancellation, const Progress& progress,
                       const SessionLoad& load);

    // The identity of each URL, none where it cannot be read.
    static std::vector<std::optional<Identity>> mediaIdentities(
        const std::vector<std::filesystem::path>& urls);

    // The places a session read from `sourceURL` depends on, whether or not files are there:
    // for each pool file its path, its original path, and the "Audio Files" and "Video Files"
    // folders beside the session with the file's name. Unique, in ascending order of path
    // text.
    static std::vector<std::filesystem::path> mediaLocations(
        const QVXSession& session, const std::filesystem::path& sourceURL);

    // One identity per URL: the identity observed during the read for a URL the reader
    // reported (`observedIndex` gives its position in `observedIdentities`), else read now.
    static std::vector<std::optional<Identity>> reusedMediaIdentities(
        const std::vector<std::filesystem::path>& urls,
        const std::map<std::string, std::size_t>& observedIndex,
        const std::vector<std::optional<Identity>>& observedIdentities);

  private:
    struct State;

    std::mutex lock_;
    std::unique_ptr<State> state_;
};

}  // namespace mavrelund
