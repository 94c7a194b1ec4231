#include "orchestration/sources/InspectionSourceCache.hpp"

#include "core/files/PlatformFileError.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/files/PortableFilePath.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "core/model/QVXSession.hpp"
#include "orchestration/sources/ProductionQVXSourceOrchestrator.hpp"
#include "orchestration/sources/StandardizedFileURL.hpp"
#include "reaper/read/ContainerBReader.hpp"
#include "reaper/read/RPPProject.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <utility>

namespace mavrelund {

struct InspectionSourceCache::State {
    std::optional<Identity> identity;
    std::optional<RPPProject> project;
    std::optional<QVXSession> session;
    std::vector<std::filesystem::path> mediaURLs;
    std::vector<std::optional<Identity>> mediaIdentity;
};

namespace {

// The caches whose lookup is running on this thread, innermost last.
thread_local std::vector<const InspectionSourceCache*> lookupsOnThisThread;

// Marks a lookup of `cache` as running on this thread for its lifetime, and refuses one that
// would start inside another lookup of the same cache: its lock is already held here.
class LookupScope {
  public:
    explicit LookupScope(const InspectionSourceCache* cache) {
        if (std::find(lookupsOnThisThread.begin(), lookupsOnThisThread.end(), cache) !=
            lookupsOnThisThread.end()) {
            throw InspectionSourceCache::ReentrantLookup();
        }
        lookupsOnThisThread.push_back(cache);
    }
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;
    ~LookupScope() { lookupsOnThisThread.pop_back(); }
};

PlatformFileError changedDuringRead(const std::filesystem::path& url) {
    return PlatformFileError(PlatformFileError::Code::readUnknown, url.string());
}

std::string joined(const std::string& folder, const char* subfolder, const std::string& name) {
    std::string text = folder;
    if (!text.empty() && text.back() != '/')
        text += '/';
    text += subfolder;
    text += '/';
    text += name;
    return PlatformFileSystem::path(std::filesystem::path(text));
}

}  // namespace

const std::string InspectionSourceCache::usingLoadedSession = "Using the loaded session\u2026";

InspectionSourceCache::ReentrantLookup::ReentrantLookup()
    : Error(
          "A source was looked up in the inspection source cache from inside a read of the "
          "same cache.") {}

InspectionSourceCache::Identity InspectionSourceCache::Identity::of(
    const std::filesystem::path& url) {
    struct stat status {};
    if (::stat(url.c_str(), &status) != 0) {
        throw PlatformFileSystem::Failure(PlatformFileSystem::Failure::Kind::operation, "stat",
                                          url.string(), static_cast<std::uint32_t>(errno));
    }
    Identity identity;
    identity.url = standardizedFileURL(url);
    identity.size = status.st_size < 0 ? 0 : static_cast<std::uint64_t>(status.st_size);
    identity.modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(status.st_mtim.tv_sec) +
            std::chrono::nanoseconds(status.st_mtim.tv_nsec)));
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    return identity;
}

InspectionSourceCache::InspectionSourceCache() : state_(std::make_unique<State>()) {}

InspectionSourceCache::~InspectionSourceCache() = default;

InspectionSourceCache& InspectionSourceCache::shared() {
    static InspectionSourceCache cache;
    return cache;
}

RPPProject InspectionSourceCache::project(const std::filesystem::path& url,
                                          const ConversionCancellationToken* cancellation) {
    return project(url, cancellation, Progress());
}

RPPProject InspectionSourceCache::project(const std::filesystem::path& url,
                                          const ConversionCancellationToken* cancellation,
                                          const Progress& progress) {
    const LookupScope scope(this);
    const std::lock_guard<std::mutex> guard(lock_);
    State& state = *state_;

    checkCancelled(cancellation);
    const Identity current = Identity::of(url);
    if (state.identity && *state.identity == current && state.project) {
        checkCancelled(cancellation);
        if (progress)
            progress(usingLoadedSession);
        return *state.project;
    }

    std::optional<RPPProject> read(ProductionQVXSourceOrchestrator::readingSource(
        "rpp", [&] { return ContainerBReader::parseContentsOf(url, cancellation); }));
    checkCancelled(cancellation);
    if (Identity::of(url) != current)
        throw changedDuringRead(url);

    state.identity = current;
    state.project = read;
    state.session.reset();
    state.mediaURLs.clear();
    state.mediaIdentity.clear();
    return std::move(*read);
}

QVXSession InspectionSourceCache::session(const std::filesystem::path& url,
                                          const ConversionCancellationToken* cancellation,
                                          const Progress& progress, const SessionLoad& load) {
    const LookupScope scope(this);
    const std::lock_guard<std::mutex> guard(lock_);
    State& state = *state_;

    checkCancelled(cancellation);
    const Identity current = Identity::of(url);
    if (state.identity && *state.identity == current && state.session &&
        mediaIdentities(state.mediaURLs) == state.mediaIdentity) {
        checkCancelled(cancellation);
        if (progress)
            progress(usingLoadedSession);
        return *state.session;
    }

    std::vector<std::filesystem::path> observedURLs;
    std::vector<std::optional<Identity>> observedIdentities;
    const MediaObserver observer = [&](const std::vector<std::filesystem::path>& urls) {
        std::vector<std::optional<Identity>> identities = mediaIdentities(urls);
        observedURLs.insert(observedURLs.end(), urls.begin(), urls.end());
        observedIdentities.insert(observedIdentities.end(),
                                  std::make_move_iterator(identities.begin()),
                                  std::make_move_iterator(identities.end()));
    };
    std::optional<QVXSession> read(load(observer));

    checkCancelled(cancellation);
    if (Identity::of(url) != current || mediaIdentities(observedURLs) != observedIdentities)
        throw changedDuringRead(url);

    std::vector<std::filesystem::path> urls = mediaLocations(*read, url);
    urls.insert(urls.end(), observedURLs.begin(), observedURLs.end());
    std::sort(urls.begin(), urls.end(),
              [](const auto& a, const auto& b) { return a.native() < b.native(); });
    urls.erase(std::unique(urls.begin(), urls.end(),
                           [](const auto& a, const auto& b) { return a.native() == b.native(); }),
               urls.end());
    // Paths as the file system stores them, byte for byte.
    std::map<std::string, std::size_t> observedIndex;
    for (std::size_t i = 0; i < observedURLs.size(); ++i)
        observedIndex.emplace(observedURLs[i].native(), i);  // the first observation wins
    std::vector<std::optional<Identity>> identities =
        reusedMediaIdentities(urls, observedIndex, observedIdentities);

    std::optional<QVXSession> stored(*read);
    state.identity = current;
    state.session = std::move(stored);
    state.project.reset();
    state.mediaURLs = std::move(urls);
    state.mediaIdentity = std::move(identities);
    return std::move(*read);
}

std::vector<std::optional<InspectionSourceCache::Identity>> InspectionSourceCache::mediaIdentities(
    const std::vector<std::filesystem::path>& urls) {
    std::vector<std::optional<Identity>> identities;
    identities.reserve(urls.size());
    for (const auto& url : urls) {
        try {
            identities.push_back(Identity::of(url));
        } catch (const PlatformFileSystem::Failure&) {
            identities.push_back(std::nullopt);
        }
    }
    return identities;
}

std::vector<std::filesystem::path> InspectionSourceCache::mediaLocations(
    const QVXSession& session, const std::filesystem::path& sourceURL) {
    const std::string folder = PlatformFileSystem::path(sourceURL.parent_path());
    std::set<std::string> texts;
    const auto add = [&](const std::string& path) {
        // An empty text names no file.
        if (!path.empty())
            texts.insert(PlatformFileSystem::path(PlatformFileSystem::fileURL(path, false)));
    };
    for (const QVXPoolFile& file : session.poolFiles) {
        add(file.path);
        if (file.originalPath)
            add(*file.originalPath);
        const std::string name = file.name ? *file.name : PortableFilePath::fileName(file.path);
        texts.insert(joined(folder, "Audio Files", name));
        texts.insert(joined(folder, "Video Files", name));
    }
    std::vector<std::filesystem::path> urls;
    urls.reserve(texts.size());
    for (const std::string& text : texts)
        urls.push_back(PlatformFileSystem::fileURL(text, false));
    return urls;
}

std::vector<std::optional<InspectionSourceCache::Identity>>
InspectionSourceCache::reusedMediaIdentities(
    const std::vector<std::filesystem::path>& urls,
    const std::map<std::string, std::size_t>& observedIndex,
    const std::vector<std::optional<Identity>>& observedIdentities) {
    std::vector<std::optional<Identity>> identities;
    identities.reserve(urls.size());
    for (const auto& url : urls) {
        const auto observed = observedIndex.find(url.native());
        if (observed != observedIndex.end() && observed->second < observedIdentities.size()) {
            identities.push_back(observedIdentities[observed->second]);
            continue;
        }
        try {
            identities.push_back(Identity::of(url));
        } catch (const PlatformFileSystem::Failure&) {
            identities.push_back(std::nullopt);
        }
    }
    return identities;
}

}  // namespace mavrelund
