#pragma once

#include "core/model/QVXError.hpp"

#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace mavrelund::testing {

// What a validation reported: the error's case, path and reason (empty for missingField).
struct ValidationProblem {
    QVXError::Case errorCase = QVXError::Case::invalidValue;
    std::string path;
    std::string reason;

    bool operator==(const ValidationProblem&) const = default;
};

inline ValidationProblem invalid(std::string path, std::string reason) {
    return {QVXError::Case::invalidValue, std::move(path), std::move(reason)};
}

inline ValidationProblem missing(std::string path) {
    return {QVXError::Case::missingField, std::move(path), {}};
}

inline std::ostream& operator<<(std::ostream& out, const ValidationProblem& problem) {
    return out << "{case " << static_cast<int>(problem.errorCase) << ", " << problem.path << ", "
               << problem.reason << "}";
}

// The problem `check` throws, or none when it returns normally.
template <class Check>
std::optional<ValidationProblem> problemOf(Check&& check) {
    try {
        check();
    } catch (const QVXError& error) {
        return ValidationProblem{
            error.errorCase(), error.path(),
            error.errorCase() == QVXError::Case::invalidValue ? error.reason() : std::string()};
    }
    return std::nullopt;
}

}  // namespace mavrelund::testing
