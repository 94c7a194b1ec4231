#pragma once

#include "core/model/QVXMediaIdentity.hpp"
#include "platform/Error.hpp"
#include "platform/text/TextKey.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

class ConversionCancellationToken;
struct QVXPoolFile;
struct QVXSession;

// Where each source medium of a conversion goes inside one destination folder of the target,
// under which name, and which requests are the same medium. A plan is a value and touches no
// file; its execution copies or produces each file there without ever replacing one, through
// the shared execution state (ProcessedMediaPlanExecution.hpp).
//
// Names collide when their keys are equal: the name in canonical composition, lowercased
// with the locale-independent mapping.
class ProcessedMediaPlan {
  public:
    enum class NamingPolicy { sourceParentFolders, flatUniqueNames, derivedUniqueNames };

    struct Request {
        QVXMediaIdentity identity;
        // As the session gives it, with "/" or "\" separators.
        std::string sourcePath;
        // Directory parts are dropped.
        std::string preferredFileName;
        // True when the caller made the name up from another one (a converted file).
        bool preferredFileNameIsDerived = false;

        bool operator==(const Request&) const = default;
    };

    struct Entry {
        QVXMediaIdentity identity;
        std::string sourcePath;
        // The validated file name, not the raw preferred name.
        std::string preferredFileName;
        std::filesystem::path destinationURL;

        bool operator==(const Entry&) const = default;
    };

    struct Summary {
        std::filesystem::path destinationDirectory;
        std::int64_t fileCount = 0;

        bool operator==(const Summary&) const = default;
    };

    class Failure;
    class Execution;

    // Alters or rewrites the staged file (staging file, destination being tried) before it is
    // compared and published.
    using FinishStep =
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)>;
    // Writes the staged file instead of the plain copy (staging file, final file in the
    // canonical folder).
    using ProduceStep =
        std::function<void(const std::filesystem::path&, const std::filesystem::path&)>;

    // Throws Failure (conflictingIdentity, invalidFileName). Without an execution state a
    // fresh one is made; passing another plan's state makes the two plans share it.
    ProcessedMediaPlan(const std::vector<Request>& requests,
                       std::filesystem::path destinationDirectory, NamingPolicy namingPolicy,
                       const std::vector<std::string>& reservedFileNames,
                       std::shared_ptr<Execution> materializationState = nullptr);

    // The plan of a session's media under sourceParentFolders: video media when `video` is
    // true (and, with `includeVideoClipFiles`, the video clips' files the pool does not list),
    // otherwise all other media; only pool files for which `where` answers true.
    static ProcessedMediaPlan make(const QVXSession& session, bool video,
                                   std::filesystem::path destinationDirectory,
                                   bool includeVideoClipFiles,
                                   const std::function<bool(const QVXPoolFile&)>& where);

    const std::filesystem::path& destinationDirectory() const { return destinationDirectory_; }
    const std::vector<Entry>& entries() const { return entries_; }
    NamingPolicy namingPolicy() const { return namingPolicy_; }
    const std::set<TextKey>& reservedFileNameKeys() const { return reservedFileNameKeys_; }
    const std::shared_ptr<Execution>& materializationState() const { return materializationState_; }

    Summary summary() const;
    std::optional<Entry> entry(const std::optional<QVXMediaIdentity>& identity) const;
    std::optional<Entry> entryForSourcePath(std::string_view path) const;
    // Whether the path, normalized, is the destination folder or lies inside it.
    bool containsDestinationPath(std::string_view path) const;

    // Places one entry and returns where the medium now lies. `sourceURL` defaults to the
    // entry's source path; `cancellation` may be null; empty steps mean a plain copy. Throws
    // only Failure; on failure no staging file is left and nothing existing was replaced.
    std::filesystem::path execute(const Entry& entry,
                                  const std::optional<std::filesystem::path>& sourceURL,
                                  const ConversionCancellationToken* cancellation,
                                  const FinishStep& finish = {},
                                  const ProduceStep& produce = {}) const;

    // Makes sure `folder` (default: the destination folder) exists inside the destination
    // without passing through anything that is not a folder. `source` appears in failure
    // texts only. Throws Failure (copyFailed) or the file system's error.
    void prepareDirectory(const std::optional<std::filesystem::path>& folder,
                          const std::filesystem::path& source) const;

    // The file's name in the form its folder stores it.
    static std::string onDiskFileName(const std::filesystem::path& url);

    // The collision key of a name.
    static TextKey nameKey(std::string_view name);

  private:
    std::filesystem::path destinationDirectory_;
    std::vector<Entry> entries_;
    std::map<QVXMediaIdentity, Entry> entryByIdentity_;
    std::map<TextKey, Entry> entryBySourcePath_;
    NamingPolicy namingPolicy_;
    std::set<TextKey> reservedFileNameKeys_;
    std::shared_ptr<Execution> materializationState_;
};

class ProcessedMediaPlan::Failure final : public Error {
  public:
    enum class Case { conflictingIdentity, invalidFileName, sourceMissing, copyFailed, cancelled };

    static Failure conflictingIdentity(std::string identity);
    static Failure invalidFileName(std::string name);
    static Failure sourceMissing(std::string path);
    static Failure copyFailed(std::string source, std::string destination, std::string detail);
    static Failure cancelled();

    Case errorCase() const noexcept { return case_; }
    // conflictingIdentity: the identity; invalidFileName: the name as requested;
    // sourceMissing: the source path.
    const std::string& subject() const noexcept { return subject_; }
    // copyFailed
    const std::string& source() const noexcept { return source_; }
    const std::string& destination() const noexcept { return destination_; }
    const std::string& detail() const noexcept { return detail_; }

  private:
    Failure(Case errorCase, const std::string& text);

    Case case_;
    std::string subject_;
    std::string source_;
    std::string destination_;
    std::string detail_;
};

}  // namespace mavrelund
