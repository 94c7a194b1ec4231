#include "core/model/QVXError.hpp"

#include <utility>

namespace mavrelund::QVXSerialization {
namespace {

std::string describe(QVXError::Case errorCase, std::int64_t version, const std::string& path,
                     const std::string& detail) {
    switch (errorCase) {
        case QVXError::Case::unsupportedVersion:
            return "Unsupported .qvx version " + std::to_string(version) +
                   " (this build reads 3...13)";
        case QVXError::Case::missingField:
            return "Missing required .qvx field at " + path;
        case QVXError::Case::typeMismatch:
            return "Invalid .qvx value at " + path + " (expected " + detail + ")";
        case QVXError::Case::invalidValue:
            return "Invalid .qvx value at " + path + ": " + detail;
        case QVXError::Case::notQVX:
            return "Not an .qvx file (missing envelope)";
        case QVXError::Case::nonFiniteValue:
            return "Session contains a non-finite number the .qvx encoding can't carry";
    }
    return {};
}

}  // namespace

QVXError::QVXError(Case errorCase, std::int64_t version, std::string path, std::string detail)
    : Error(describe(errorCase, version, path, detail)),
      case_(errorCase),
      version_(version),
      path_(std::move(path)),
      detail_(std::move(detail)) {}

QVXError QVXError::unsupportedVersion(std::int64_t version) {
    return QVXError(Case::unsupportedVersion, version, {}, {});
}

QVXError QVXError::missingField(std::string path) {
    return QVXError(Case::missingField, 0, std::move(path), {});
}

QVXError QVXError::typeMismatch(std::string path, std::string expected) {
    return QVXError(Case::typeMismatch, 0, std::move(path), std::move(expected));
}

QVXError QVXError::invalidValue(std::string path, std::string reason) {
    return QVXError(Case::invalidValue, 0, std::move(path), std::move(reason));
}

QVXError QVXError::notQVX() {
    return QVXError(Case::notQVX, 0, {}, {});
}

QVXError QVXError::nonFiniteValue() {
    return QVXError(Case::nonFiniteValue, 0, {}, {});
}

}  // namespace mavrelund::QVXSerialization
