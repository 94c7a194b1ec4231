#pragma once

#include "platform/Error.hpp"
#include "platform/Uuid.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace mavrelund {

// The checked layout of a project folder that a conversion stages and owns as a whole: the
// destination folder, its hidden staging folder beside it, the session file and the media
// folders inside the staging folder. Building one validates the destination, its parent and
// every entry name, and creates nothing.
struct ProductionOwnedProjectDirectoryPlan {
    class Failure final : public Error {
      public:
        enum class Kind {
            invalidEntry,       // "Invalid bundle entry: " + name
            aliasedEntry,       // "Aliased bundle entry: " + name
            invalidRoot,        // "Invalid owned project directory."
            destinationExists,  // "Owned project directory already exists."
            unsafeParent,       // "Owned project directory parent is not a direct directory."
        };

        // `name` is the offending entry of invalidEntry and aliasedEntry, empty otherwise.
        explicit Failure(Kind kind, std::string name = {});

        Kind kind() const { return kind_; }
        const std::string& name() const { return name_; }

        bool operator==(const Failure& other) const {
            return kind_ == other.kind_ && name_ == other.name_;
        }

      private:
        Kind kind_;
        std::string name_;
    };

    std::filesystem::path destinationRoot;
    std::filesystem::path stagingRoot;
    std::filesystem::path sessionURL;
    std::vector<std::filesystem::path> mediaDirectories;

    // The plan for `destinationRoot`, or the first Failure found: the destination must be an
    // absolute path without "." or ".." components whose name is a safe entry name, inside
    // an existing folder that is not a symbolic link, with nothing at the destination or at
    // the staging folder ("." + name + ".mavrelund-stage-" + the lower-case `stagingID`);
    // the session file name and the media folder names must be safe entry names, no two
    // alike up to letter case and accents.
    ProductionOwnedProjectDirectoryPlan(const std::filesystem::path& destinationRoot,
                                        const std::string& sessionFileName,
                                        const std::vector<std::string>& mediaDirectoryNames,
                                        const Uuid& stagingID);

    // Not empty, not "." or "..", no leading dot, no "/", "\" or NUL, and its own last path
    // component.
    static bool isSafeEntryName(std::string_view name);

    bool operator==(const ProductionOwnedProjectDirectoryPlan&) const = default;
};

}  // namespace mavrelund
