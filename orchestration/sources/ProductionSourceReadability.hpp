#pragma once

#include "platform/Error.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {

// Which of the files a conversion expects to read cannot be opened, and the message that
// lists them and says how to give access. Holds no state and grants nothing.
namespace ProductionSourceReadability {

// Files that could not be opened. Its text is the user message: "Mavrelund cannot open N
// source file(s) that the session links to:", the first five files with their folders, a
// "…and N more" line beyond five, and how to give access, with a suggested folder.
class UnreadableSources final : public Error {
  public:
    explicit UnreadableSources(std::vector<std::filesystem::path> urls);

    // In the order checked, no two with the same path text.
    const std::vector<std::filesystem::path>& urls() const { return urls_; }

    // The folder the message offers as an example: the standardised folder that all files
    // share, unless that is only the root or only "/Volumes", in which case the first file's
    // folder.
    std::optional<std::filesystem::path> suggestedFolder() const;

  private:
    std::vector<std::filesystem::path> urls_;
};

// The URLs whose files cannot be opened for reading, in input order, each path text once
// (the first URL with it). Never fails.
std::vector<std::filesystem::path> unreadableSources(
    const std::vector<std::filesystem::path>& urls);

// Throws UnreadableSources when unreadableSources(urls) is not empty.
void requireReadable(const std::vector<std::filesystem::path>& urls);

}  // namespace ProductionSourceReadability
}  // namespace mavrelund
