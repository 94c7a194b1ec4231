#pragma once

#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/tests/ValidSession.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund::testing {

// One row of a rule table: a change to the valid session and what `validate` then reports
// (none: the session still passes).
struct SessionCase {
    std::string name;
    std::function<void(QVXSession&)> mutate;
    std::optional<ValidationProblem> expected;
};

inline void expectValidateResults(const std::vector<SessionCase>& cases) {
    for (const SessionCase& row : cases) {
        SCOPED_TRACE(row.name);
        QVXSession session = validSession();
        row.mutate(session);
        EXPECT_EQ(problemOf([&] { QVXModelValidation::validate(session); }), row.expected);
    }
}

}  // namespace mavrelund::testing
