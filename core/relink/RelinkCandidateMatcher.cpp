#include "core/relink/RelinkCandidateMatcher.hpp"

#include "core/audioprobe/AudioFileProbe.hpp"
#include "core/model/QVXMediaClassifier.hpp"
#include "core/relink/AudioFileInstanceID.hpp"
#include "platform/text/Text.hpp"
#include "platform/text/TextCase.hpp"
#include "platform/text/TextKey.hpp"

#include <algorithm>
#include <atomic>
#include <set>
#include <system_error>
#include <thread>
#include <utility>

namespace mavrelund {

std::int64_t RelinkCandidate::score() const {
    std::int64_t result = 0;
    if (matchedByID && matchedByName)
        result = 70;
    else if (matchedByID)
        result = 50;
    else if (matchedByName)
        result = 20;
    if (formatMatches)
        result += 10;
    if (durationMatches == true)
        result += 10;
    return result;
}

namespace RelinkCandidateMatcher {

namespace {

namespace fs = std::filesystem;

bool isHidden(const fs::path& entry) {
    const std::string name = entry.filename().string();
    return !name.empty() && name.front() == '.';
}

// The entries of one folder by name, so that the walk (and which of two names that differ
// only in case wins) does not depend on the order the file system lists them in. A folder
// that cannot be listed has no entries.
std::vector<fs::path> sortedEntries(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    if (error)
        return entries;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        entries.push_back(it->path());
        if (error)
            break;
    }
    if (error)
        entries.clear();
    std::sort(entries.begin(), entries.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().native() < b.filename().native();
    });
    return entries;
}

// Depth first, each folder's items in name order with a subfolder's items right after it.
// Symbolic links are neither kept nor descended into: a link may lead out of the tree the
// user chose, or back into it for ever.
void walk(const fs::path& root, std::vector<fs::path>& found) {
    struct Level {
        std::vector<fs::path> entries;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back(Level{sortedEntries(root)});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.entries.size()) {
            stack.pop_back();
            continue;
        }
        const fs::path entry = level.entries[level.next++];
        if (isHidden(entry))
            continue;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(entry, error);
        if (error)
            continue;
        if (fs::is_directory(status)) {
            stack.push_back(Level{sortedEntries(entry)});
        } else if (fs::is_regular_file(status) && QVXMediaClassifier::isMediaPath(entry.string())) {
            found.push_back(entry);
        }
    }
}

std::string duplicateKey(const fs::path& url) {
    const std::string standardized = url.lexically_normal().string();
    try {
        return Text::lowercased(standardized);
    } catch (...) {
        return standardized;
    }
}

// What the file holds, by its extension. Files whose extension leaves it open ("mxf")
// would need their content examined, which this index does not do; they count as
// neither kind.
std::optional<RelinkMissingMedia::Kind> contentKind(const fs::path& url) {
    switch (QVXMediaClassifier::kind(url.string())) {
        case QVXMediaKind::audio:
            return RelinkMissingMedia::Kind::audio;
        case QVXMediaKind::video:
            return RelinkMissingMedia::Kind::video;
        case QVXMediaKind::unknown:
            break;
    }
    return std::nullopt;
}

// Probes every URL, on the caller's thread and up to one fewer helper threads than the
// machine has cores, each taking the next URL not yet taken.
std::vector<DiskFile> index(const std::vector<fs::path>& urls) {
    LockedEntries entries(urls.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t at = next++; at < urls.size(); at = next++) {
            try {
                if (std::optional<DiskFile> file = diskFile(urls[at]))
                    entries.append(std::move(*file));
            } catch (...) {
                // A file that cannot be probed is not indexed; the match has no failure.
            }
        }
    };
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(cores, urls.size());
    const std::size_t helpers = workers > 0 ? workers - 1 : 0;
    std::vector<std::thread> threads;
    threads.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // Fewer threads only make the loop slower.
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
    return entries.storage();
}

}  // namespace

LockedEntries::LockedEntries(std::size_t capacity) {
    storage_.reserve(capacity);
}

void LockedEntries::append(DiskFile file) {
    std::lock_guard guard(lock_);
    storage_.push_back(std::move(file));
}

std::vector<DiskFile> LockedEntries::storage() const {
    std::lock_guard guard(lock_);
    return storage_;
}

std::vector<fs::path> mediaFiles(const std::vector<fs::path>& folders) {
    std::vector<fs::path> found;
    for (const fs::path& folder : folders)
        walk(folder, found);

    std::vector<fs::path> kept;
    kept.reserve(found.size());
    // Paths found on disk, compared as the file system stores them (only letter case folded).
    std::set<std::string> seen;
    for (fs::path& url : found) {
        if (seen.insert(duplicateKey(url)).second)
            kept.push_back(std::move(url));
    }
    std::stable_sort(kept.begin(), kept.end(), [](const fs::path& a, const fs::path& b) {
        return Text::localizedStandardCompare(a.string(), b.string()) < 0;
    });
    return kept;
}

std::optional<DiskFile> diskFile(const fs::path& url) {
    const std::optional<RelinkMissingMedia::Kind> kind = contentKind(url);
    if (!kind)
        return std::nullopt;
    DiskFile file;
    file.url = url;
    file.name = url.filename().string();
    file.format = "." + QVXMediaClassifier::fileExtension(url.string());
    file.kind = *kind;
    if (*kind == RelinkMissingMedia::Kind::audio) {
        file.instanceID = AudioFileInstanceID::read(url);
        try {
            file.durationSamples = AudioFileProbe::info(url).durationSamples;
        } catch (const std::exception&) {
            // Unreadable as audio: indexed without a length.
        }
    }
    return file;
}

std::map<std::int64_t, std::vector<RelinkCandidate>> match(
    const std::vector<RelinkMissingMedia>& missing, const std::vector<fs::path>& folders,
    const RelinkMatchOptions& options) {
    std::map<std::int64_t, std::vector<RelinkCandidate>> result;
    if (missing.empty())
        return result;
    const std::vector<DiskFile> files = index(mediaFiles(folders));
    // Names compare by canonical equivalence: a composed and a decomposed accent match.
    std::vector<TextKey> fileNames;
    fileNames.reserve(files.size());
    for (const DiskFile& file : files)
        fileNames.emplace_back(file.name);

    for (const RelinkMissingMedia& medium : missing) {
        const TextKey mediumName(medium.name);
        std::vector<RelinkCandidate> candidates;
        for (std::size_t at = 0; at < files.size(); ++at) {
            const DiskFile& file = files[at];
            if (file.kind != medium.kind)
                continue;
            const bool byID =
                medium.instanceID && file.instanceID && *medium.instanceID == *file.instanceID;
            const bool byName = fileNames[at] == mediumName;
            const bool format = medium.format.empty() || file.format == medium.format;
            std::optional<bool> duration;
            if (medium.durationSamples)
                duration = file.durationSamples == medium.durationSamples;
            bool keyMatches = byName;
            switch (options.key) {
                case RelinkMatchOptions::Key::name:
                    keyMatches = byName;
                    break;
                case RelinkMatchOptions::Key::fileID:
                    keyMatches = medium.instanceID ? byID : byName;
                    break;
                case RelinkMatchOptions::Key::nameAndID:
                    keyMatches = medium.instanceID ? byID && byName : byName;
                    break;
            }
            if (!keyMatches || (options.matchFormat && !format) ||
                (options.matchDuration && duration == false)) {
                continue;
            }
            candidates.push_back(RelinkCandidate{file.url, byID, byName, format, duration});
        }
        std::sort(candidates.begin(), candidates.end(),
                  [](const RelinkCandidate& a, const RelinkCandidate& b) {
                      const std::int64_t scoreA = a.score();
                      const std::int64_t scoreB = b.score();
                      if (scoreA != scoreB)
                          return scoreA > scoreB;
                      return a.url.native() < b.url.native();
                  });
        if (!candidates.empty())
            result[medium.id] = std::move(candidates);
    }
    return result;
}

}  // namespace RelinkCandidateMatcher

}  // namespace mavrelund
