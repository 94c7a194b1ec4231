#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/model/QVXMediaIdentity.hpp"
#include "core/relink/PTXMissingFile.hpp"
#include "platform/Bytes.hpp"
#include "platform/Error.hpp"

namespace mavrelund {

// The relink hand-off between processes: the relink-only window writes the user's
// replacement files as a small JSON document keyed by media identity, and the command-line
// conversion reads it back into a replacement map.
namespace MediaRelinkPayload {

// One relinked file.
struct Entry {
    // The raw value of the media identity of the missing file.
    std::string sourcePoolID;
    // The file-system path of the replacement file.
    std::string path;

    bool operator==(const Entry&) const = default;
};

// The document.
struct Wire {
    std::int64_t version = 1;
    std::vector<Entry> files;

    bool operator==(const Wire&) const = default;
};

// A document whose JSON is well formed but lacks a member or has one of the wrong type.
class DecodeError final : public Error {
  public:
    enum class Case { missingMember, wrongType };

    DecodeError(Case errorCase, std::string member);

    Case errorCase() const { return case_; }
    // Where in the document, such as "files[2].path"; empty for the document itself.
    const std::string& member() const { return member_; }

  private:
    Case case_;
    std::string member_;
};

// The user's choices: missing-file id to the chosen replacement file.
using Choices = std::map<std::int64_t, std::filesystem::path>;
// The decoded form: media identity to the replacement file.
using Replacements = std::unordered_map<QVXMediaIdentity, std::filesystem::path>;

// The payload for `choices` among the preflight's `missingFiles`: entries in ascending id,
// members in sorted key order, no white space. Throws QVXMediaIdentityError when a chosen id
// names no missing file, several, or a file whose identity an earlier id already chose.
Bytes encode(const Choices& choices, const std::vector<PTXMissingFile>& missingFiles);

// The replacement map of a payload; relative paths are taken against the current folder.
// Throws JSONReadError for text that is no JSON, DecodeError for a missing member or one of
// the wrong type, and QVXMediaIdentityError for an unknown version, or an empty or repeated
// identity or an empty path.
Replacements decode(std::span<const std::uint8_t> payload);

}  // namespace MediaRelinkPayload

}  // namespace mavrelund
