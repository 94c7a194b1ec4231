#pragma once

#include "platform/Error.hpp"

#include <exception>
#include <optional>
#include <string>

namespace mavrelund {

// The class of a failed file operation, the same for every failure of the file layer, so
// that callers can tell "missing" from "no permission" from "disk full" without knowing
// which component failed. Every failure of the file layer has one: PlatformFileIO::Failure,
// PlatformFileSystem::Failure and PlatformAtomicReplace::Failure carry their system error
// number and map it; std::filesystem::filesystem_error maps its error code (codeOf).
//
// It is also an error in its own right, for a failure that has nothing but its class (such as
// a file that changed while it was read: `readUnknown`).
class PlatformFileError final : public Error {
  public:
    enum class Code {
        readNoPermission,
        readNoSuchFile,
        readUnknown,
        // The file's bytes are not in the form its reader expects (a truncated or foreign file).
        readCorruptFile,
        writeUnknown,
        writeNoPermission,
        writeInvalidFileName,
        writeFileExists,
        writeInapplicableStringEncoding,
        writeUnsupportedScheme,
        writeOutOfSpace,
        writeVolumeReadOnly,
    };

    // Whether the failed operation read or wrote (made, moved, removed) an item.
    enum class Direction { read, write };

    // `path` is the item concerned, empty when there is none to name.
    explicit PlatformFileError(Code code, std::string path = {});

    Code code() const { return code_; }
    const std::string& path() const { return path_; }

    // The class of a system error number. A missing item is `readNoSuchFile` in both
    // directions (the file layer has no separate "missing" write class); a number without a
    // class of its own, 0 included, is the direction's unknown failure.
    static Code fromErrorNumber(Direction direction, int errorNumber);

    // The code of a file-layer failure: this error, the three Failure types and
    // std::filesystem::filesystem_error (whose operations make, copy or remove items, so
    // they count as writes). None for any other error.
    static std::optional<Code> codeOf(const std::exception& error);

  private:
    Code code_;
    std::string path_;
};

}  // namespace mavrelund
