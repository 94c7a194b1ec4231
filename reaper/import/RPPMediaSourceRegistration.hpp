#pragma once

#include "core/model/QVXMediaKind.hpp"
#include "core/model/QVXPoolFile.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace mavrelund {

struct RPPItem;
struct RPPPreflightReport;
struct RPPTake;

// The pool files of one import and the indexes every media source registration shares.
struct PoolRegistry {
    // In registration order; a pool index is a position here.
    std::vector<QVXPoolFile> poolFiles;
    std::map<std::string, std::int64_t> keyIndex;
    // Lower-cased registered name -> (pool key, source path).
    std::map<TextKey, std::pair<std::string, std::string>> nameIndex;
    // Files whose references declared both online and offline.
    std::set<std::string> availabilityConflicts;
};

namespace RPPToQVXAdapter {

// A source path as an item names it, joined to the project folder as a path component when
// it is not rooted and a folder is known; otherwise as written. A Windows drive-letter path
// is taken as written, and no file is found there on this platform.
std::string resolvedSourcePath(const std::string& sourceFile,
                               const std::optional<std::string>& projectFolder);

// "rpp:path:" and the portable normal form of the resolved source path.
std::string poolKey(const std::string& sourceFile, const std::optional<std::string>& projectFolder);

// Registers the media of an item (or of a retained Project Bay item) and returns its pool
// index. A known file merges the declared channel count and availability; a file whose name
// another file already took is registered under a numbered name.
std::int64_t registerItemSource(const RPPItem& item, bool isVideo, QVXMediaKind declaredKind,
                                std::optional<std::int64_t> channelCount, bool countUnknown,
                                bool countEstimated, const std::string& trackName,
                                const std::optional<std::string>& projectFolder,
                                const std::string& frameRateText, PoolRegistry& registry,
                                RPPPreflightReport& report);

// Registers the (audio) source of an inactive take; `channelCount` is the file's counted
// channels, absent when it cannot be counted. Returns a copy of the pool file.
QVXPoolFile registerTakeSource(const RPPTake& take, std::optional<std::int64_t> channelCount,
                               const std::optional<std::string>& projectFolder,
                               const std::string& trackName, RPPPreflightReport& report,
                               PoolRegistry& registry);

}  // namespace RPPToQVXAdapter

}  // namespace mavrelund
