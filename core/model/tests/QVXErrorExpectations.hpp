#pragma once

// Test expectations on the session model's errors, shared by the tests of every layer that
// throws them.

#include "core/model/QVXError.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mavrelund {

// `call` throws QVXError invalidValue at `path` with `reason`.
template <class Call>
void expectInvalidValue(Call call, const std::string& path, const std::string& reason) {
    try {
        call();
        ADD_FAILURE() << "no error";
    } catch (const QVXError& error) {
        EXPECT_EQ(error.errorCase(), QVXError::Case::invalidValue);
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), reason);
    }
}

}  // namespace mavrelund
