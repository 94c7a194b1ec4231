#pragma once

#include "core/files/PlatformFileError.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <filesystem>
#include <string>

namespace mavrelund {

// Moving a finished file into place in one step.
namespace PlatformAtomicReplace {

class Failure final : public Error {
  public:
    enum class Kind {
        // The file could not be moved or copied into place; `errorNumber` is errno.
        replaceFailed,
    };

    Failure(Kind kind, std::string source, std::string destination, std::int32_t errorNumber);

    Kind kind() const { return kind_; }
    const std::string& source() const { return source_; }
    const std::string& destination() const { return destination_; }
    std::int32_t errorNumber() const { return errorNumber_; }
    // A failed move or copy into place counts as a write.
    PlatformFileError::Code code() const;

  private:
    Kind kind_;
    std::string source_;
    std::string destination_;
    std::int32_t errorNumber_;
};

// Renames `source` onto `destination`, replacing an existing file there.
void publish(const std::filesystem::path& source, const std::filesystem::path& destination);

// Moves `source` to `destination` only where nothing stands there yet. True when the
// source's bytes now stand at the destination; false when it was occupied (by anything,
// a dangling link included) and nothing changed. On a file system without an exclusive
// rename the source is copied instead and stays where it is, so the caller removes it.
bool publishIfAbsent(const std::filesystem::path& source, const std::filesystem::path& destination);

}  // namespace PlatformAtomicReplace
}  // namespace mavrelund
