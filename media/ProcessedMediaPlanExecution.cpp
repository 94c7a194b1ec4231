#include "media/ProcessedMediaPlanExecution.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileSystem.hpp"
#include "core/files/PlatformRegularFile.hpp"
#include "core/files/PortableFilePath.hpp"
#include "core/log/ConversionCancellationToken.hpp"
#include "core/log/ConversionLog.hpp"
#include "platform/Uuid.hpp"

#include <algorithm>
#include <system_error>

namespace mavrelund {

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t collisionCheckAllowance = 1024;
constexpr std::int64_t comparisonChunkBytes = 1048576;

TextKey normalizedPathKey(const fs::path& path) {
    return TextKey(PortableFilePath::normalized(path.string()));
}

void stopIfCancelled(const ConversionCancellationToken* token) {
    if (token != nullptr && token->isCancelled())
        throw ProcessedMediaPlan::Failure::cancelled();
}

std::optional<std::size_t> extensionDot(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::nullopt;
    return dot;
}

std::string suffixed(const std::string& name, const std::string& separator, std::int64_t number) {
    if (const auto dot = extensionDot(name)) {
        return name.substr(0, *dot) + separator + std::to_string(number) + "." +
               name.substr(*dot + 1);
    }
    return name + separator + std::to_string(number);
}

// The path's elements as iteration gives them, "." and the empty element of a trailing
// separator left out.
std::vector<std::string> elementsOf(const fs::path& path) {
    std::vector<std::string> elements;
    for (const auto& element : path) {
        const std::string text = element.string();
        if (text.empty() || text == ".")
            continue;
        elements.push_back(text);
    }
    return elements;
}

fs::path joined(const std::vector<std::string>& elements, std::size_t count) {
    fs::path path;
    for (std::size_t i = 0; i < count; ++i)
        path /= elements[i];
    return path;
}

// The folder must lie inside `root` and every item from it up to `root` must be a folder or
// absent; then it is created. A ".." in the folder counts as outside: it could lead anywhere.
void checkFolderChain(const fs::path& root, const fs::path& folder, const std::string& source,
                      const std::string& destination) {
    const auto rootElements = elementsOf(root);
    const auto folderElements = elementsOf(folder);
    bool inside = folderElements.size() >= rootElements.size();
    for (std::size_t i = 0; inside && i < folderElements.size(); ++i) {
        if (folderElements[i] == "..")
            inside = false;
        else if (i < rootElements.size() && folderElements[i] != rootElements[i])
            inside = false;
    }
    if (!inside) {
        throw ProcessedMediaPlan::Failure::copyFailed(
            source, destination, "Media destination is outside the copy plan.");
    }
    // From the destination folder down: an item below a link or a file is never looked at,
    // so the first one that is no folder is the one reported, and nothing below an absent
    // folder can exist.
    for (std::size_t count = std::max<std::size_t>(rootElements.size(), 1);
         count <= folderElements.size(); ++count) {
        const fs::path walked = joined(folderElements, count);
        const auto kind = PlatformFileSystem::entryKind(walked);
        if (kind == PlatformFileSystem::EntryKind::absent)
            break;
        if (kind != PlatformFileSystem::EntryKind::directory) {
            throw ProcessedMediaPlan::Failure::copyFailed(
                source, destination,
                "Media destination contains a non-directory or symbolic-link entry: " +
                    PlatformFileSystem::path(walked));
        }
    }
    PlatformFileSystem::createDirectory(folder);
}

// Whether `candidate` holds the same bytes as `file`, both read as regular files without
// following links, and neither changed while they were read.
bool identicalContent(const fs::path& file, const fs::path& candidate,
                      const ConversionCancellationToken* token) {
    std::shared_ptr<PlatformRegularFile> a;
    std::shared_ptr<PlatformRegularFile> b;
    try {
        a = PlatformRegularFile::open(file);
        b = PlatformRegularFile::open(candidate);
    } catch (const PlatformFileSystem::Failure&) {
        return false;
    }
    const auto aBefore = a->facts();
    const auto bBefore = b->facts();
    if (aBefore.size != bBefore.size)
        return false;
    for (;;) {
        stopIfCancelled(token);
        const Bytes aChunk = a->read(comparisonChunkBytes);
        const Bytes bChunk = b->read(comparisonChunkBytes);
        if (aChunk != bChunk)
            return false;
        if (aChunk.empty())
            break;
    }
    if (b->facts() != bBefore || a->facts() != aBefore)
        return false;
    try {
        return PlatformRegularFile::lstatIdentity(candidate) == bBefore.identity;
    } catch (const PlatformFileSystem::Failure&) {
        return false;
    }
}

// Removes the staging file on every way out of an execution.
class StagingFile {
  public:
    explicit StagingFile(fs::path path) : path_(std::move(path)) {}
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;
    ~StagingFile() { discard(); }

    const fs::path& path() const { return path_; }
    bool exists() const { return made_; }
    // Called before anything writes it, so that a step that fails half-way leaves nothing.
    void willMake() { made_ = true; }
    void discard() noexcept {
        if (made_)
            PlatformFileSystem::removeQuietly(path_);
        made_ = false;
    }

  private:
    fs::path path_;
    bool made_ = false;
};

}  // namespace

void ProcessedMediaPlan::prepareDirectory(const std::optional<fs::path>& folder,
                                          const fs::path& source) const {
    const fs::path target = folder.value_or(destinationDirectory_);
    checkFolderChain(destinationDirectory_, target, PlatformFileSystem::path(source),
                     PlatformFileSystem::path(target));
}

fs::path ProcessedMediaPlan::execute(const Entry& entry, const std::optional<fs::path>& sourceURL,
                                     const ConversionCancellationToken* cancellation,
                                     const FinishStep& finish, const ProduceStep& produce) const {
    stopIfCancelled(cancellation);
    Execution& state = *materializationState_;
    std::lock_guard guard(state.lock_);
    stopIfCancelled(cancellation);
    if (const auto done = state.completed_.find(entry.identity); done != state.completed_.end())
        return done->second;

    const fs::path source =
        sourceURL ? *sourceURL : PlatformFileSystem::fileURL(entry.sourcePath, false);
    const std::string sourceText = PlatformFileSystem::path(source);
    const std::string destinationText = PlatformFileSystem::path(entry.destinationURL);
    if (!PlatformFileSystem::fileExists(source))
        throw Failure::sourceMissing(sourceText);

    const fs::path folder = entry.destinationURL.parent_path();
    const std::string destinationName = entry.destinationURL.filename().string();
    StagingFile staging(folder /
                        ("." + destinationName + "." + Uuid::random().text() + ".partial"));
    try {
        checkFolderChain(destinationDirectory_, folder, sourceText, destinationText);

        // A source that is a symbolic link is copied as the file it names: a copied link
        // would point nowhere from the target folder.
        fs::path copySource = source;
        if (PlatformFileSystem::entryKind(source) == PlatformFileSystem::EntryKind::link)
            copySource = fs::canonical(source);

        const TextKey folderKey = normalizedPathKey(folder);
        std::int64_t bound = collisionCheckAllowance;
        if (namingPolicy_ != NamingPolicy::sourceParentFolders) {
            auto counted = state.initialDirectoryCounts_.find(folderKey);
            if (counted == state.initialDirectoryCounts_.end()) {
                std::int64_t count = 0;
                for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator();
                     ++it) {
                    ++count;
                }
                counted = state.initialDirectoryCounts_.emplace(folderKey, count).first;
            }
            bound = counted->second + collisionCheckAllowance;
        }
        const TextKey sourceKey = TextKey(PortableFilePath::normalized(entry.sourcePath));

        const auto canonicalFolder = [&]() -> fs::path {
            if (const auto known = state.directoryIdentities_.find(folderKey);
                known != state.directoryIdentities_.end()) {
                return known->second;
            }
            fs::path resolved = folder;
            try {
                resolved = PlatformFileSystem::canonicalDirectoryURL(folder);
            } catch (const std::exception& failure) {
                ConversionLog::log(
                    std::string(
                        "Media directory identity query unavailable; retaining the requested "
                        "path: ") +
                    failure.what());
            }
            state.directoryIdentities_.emplace(folderKey, resolved);
            return resolved;
        };

        const bool plainCopy = !finish && !produce;
        std::string stagedFor;
        std::int64_t checks = 0;
        std::optional<fs::path> result;
        for (std::int64_t attempt = 0; !result; ++attempt) {
            stopIfCancelled(cancellation);
            fs::path candidate;
            if (attempt == 0) {
                candidate = entry.destinationURL;
            } else if (namingPolicy_ == NamingPolicy::sourceParentFolders) {
                candidate = folder / ("Media Copy " + std::to_string(attempt)) / destinationName;
            } else if (namingPolicy_ == NamingPolicy::flatUniqueNames) {
                candidate = folder / suffixed(entry.preferredFileName, ".", attempt);
            } else {
                candidate = folder / suffixed(entry.preferredFileName, "_", attempt + 1);
            }

            // One try at `candidate`; false moves on to the next attempt.
            const auto tryCandidate = [&]() -> bool {
                if (namingPolicy_ == NamingPolicy::sourceParentFolders) {
                    ++checks;
                    if (attempt >= 1) {
                        const fs::path copyFolder = candidate.parent_path();
                        const auto kind = PlatformFileSystem::entryKind(copyFolder);
                        if (kind == PlatformFileSystem::EntryKind::absent)
                            fs::create_directory(copyFolder);
                        else if (kind != PlatformFileSystem::EntryKind::directory)
                            return false;
                    }
                } else {
                    if (attempt >= 1 &&
                        reservedFileNameKeys_.contains(nameKey(candidate.filename().string()))) {
                        return false;
                    }
                    const auto placed =
                        state.destinationSources_.find(normalizedPathKey(candidate));
                    if (placed != state.destinationSources_.end() && placed->second != sourceKey)
                        return false;
                    ++checks;
                }

                const auto kind = PlatformFileSystem::entryKind(candidate);
                if (kind != PlatformFileSystem::EntryKind::absent &&
                    kind != PlatformFileSystem::EntryKind::regular) {
                    return false;
                }

                fs::path compared = copySource;
                if (plainCopy) {
                    if (staging.exists())
                        compared = staging.path();
                } else {
                    const std::string name = candidate.filename().string();
                    if (!staging.exists() || stagedFor != name) {
                        staging.discard();
                        staging.willMake();
                        if (produce)
                            produce(staging.path(), canonicalFolder() / name);
                        else
                            PlatformFileSystem::copyItem(copySource, staging.path());
                        stopIfCancelled(cancellation);
                        if (finish)
                            finish(staging.path(), candidate);
                        stagedFor = name;
                    }
                    compared = staging.path();
                }

                if (kind == PlatformFileSystem::EntryKind::regular &&
                    identicalContent(compared, candidate, cancellation)) {
                    result = candidate;
                    return true;
                }
                if (PlatformFileSystem::entryKind(candidate) !=
                    PlatformFileSystem::EntryKind::absent)
                    return false;
                if (plainCopy && !staging.exists()) {
                    staging.willMake();
                    PlatformFileSystem::copyItem(copySource, staging.path());
                }
                stopIfCancelled(cancellation);
                if (PlatformAtomicReplace::publishIfAbsent(staging.path(), candidate)) {
                    result = candidate;
                    return true;
                }
                return false;
            };

            if (tryCandidate())
                break;
            if (checks >= bound) {
                throw Failure::copyFailed(sourceText, destinationText,
                                          "No unoccupied media destination after " +
                                              std::to_string(bound) + " collision checks.");
            }
        }

        state.completed_.insert_or_assign(entry.identity, *result);
        state.destinationSources_.insert_or_assign(normalizedPathKey(*result), sourceKey);
        return *result;
    } catch (const Failure&) {
        throw;
    } catch (const std::exception& failure) {
        throw Failure::copyFailed(sourceText, destinationText, failure.what());
    }
}

std::string ProcessedMediaPlan::onDiskFileName(const fs::path& url) {
    const std::string name = url.filename().string();
    std::vector<std::string> listing;
    std::error_code error;
    for (auto it = fs::directory_iterator(url.parent_path(), error);
         !error && it != fs::directory_iterator(); it.increment(error)) {
        listing.push_back(it->path().filename().string());
    }
    if (error)
        return name;
    for (const auto& entry : listing) {
        if (entry == name)
            return name;
    }
    PlatformRegularFile::Identity identity;
    try {
        identity = PlatformRegularFile::lstatIdentity(url);
    } catch (const std::exception&) {
        return name;
    }
    const TextKey key = nameKey(name);
    for (const auto& entry : listing) {
        if (nameKey(entry) != key)
            continue;
        try {
            if (PlatformRegularFile::lstatIdentity(url.parent_path() / entry) == identity)
                return entry;
        } catch (const std::exception&) {
            continue;
        }
    }
    return name;
}

}  // namespace mavrelund
