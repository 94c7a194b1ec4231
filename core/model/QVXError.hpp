#pragma once

#include "platform/Error.hpp"

#include <cstdint>
#include <string>

namespace mavrelund {

namespace QVXSerialization {

// The one failure of writing or reading a QVX document and of every session check before
// or after it. A check throws the first problem it finds; callers tell cases apart by
// `errorCase()`. Paths are JSON paths into the document: "$", then "." + member name or
// "[" + position + "]" per step.
class QVXError final : public Error {
  public:
    enum class Case {
        unsupportedVersion,
        missingField,
        typeMismatch,
        invalidValue,
        notQVX,
        nonFiniteValue,
    };

    static QVXError unsupportedVersion(std::int64_t version);
    static QVXError missingField(std::string path);
    // `expected` names the JSON type that was wanted: "object", "integer", "string", ...
    static QVXError typeMismatch(std::string path, std::string expected);
    static QVXError invalidValue(std::string path, std::string reason);
    static QVXError notQVX();
    static QVXError nonFiniteValue();

    Case errorCase() const { return case_; }
    // `unsupportedVersion` only.
    std::int64_t version() const { return version_; }
    // `missingField`, `typeMismatch` and `invalidValue`.
    const std::string& path() const { return path_; }
    // `typeMismatch` only.
    const std::string& expected() const { return detail_; }
    // `invalidValue` only.
    const std::string& reason() const { return detail_; }

  private:
    QVXError(Case errorCase, std::int64_t version, std::string path, std::string detail);

    Case case_;
    std::int64_t version_ = 0;
    std::string path_;
    std::string detail_;
};

}  // namespace QVXSerialization

// Most of the session model names the error without its namespace.
using QVXSerialization::QVXError;

}  // namespace mavrelund
