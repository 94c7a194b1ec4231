#include "core/model/QVXError.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXError, TextsAndPayloads) {
    struct Case {
        const char* name;
        QVXError error;
        QVXError::Case errorCase;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"newer version", QVXError::unsupportedVersion(14), QVXError::Case::unsupportedVersion,
         "Unsupported .qvx version 14 (this build reads 3...13)"},
        {"older version", QVXError::unsupportedVersion(2), QVXError::Case::unsupportedVersion,
         "Unsupported .qvx version 2 (this build reads 3...13)"},
        {"negative version", QVXError::unsupportedVersion(-1), QVXError::Case::unsupportedVersion,
         "Unsupported .qvx version -1 (this build reads 3...13)"},
        {"missing field", QVXError::missingField("$.session.tracks[2].id"),
         QVXError::Case::missingField, "Missing required .qvx field at $.session.tracks[2].id"},
        {"type mismatch", QVXError::typeMismatch("$.qvx", "integer"), QVXError::Case::typeMismatch,
         "Invalid .qvx value at $.qvx (expected integer)"},
        {"invalid value",
         QVXError::invalidValue("$", "QVX JSON encoding did not reach a fixed point"),
         QVXError::Case::invalidValue,
         "Invalid .qvx value at $: QVX JSON encoding did not reach a fixed point"},
        {"not qvx", QVXError::notQVX(), QVXError::Case::notQVX,
         "Not an .qvx file (missing envelope)"},
        {"non-finite", QVXError::nonFiniteValue(), QVXError::Case::nonFiniteValue,
         "Session contains a non-finite number the .qvx encoding can't carry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.errorCase(), c.errorCase);
        EXPECT_STREQ(c.error.what(), c.text);
    }

    const QVXError mismatch = QVXError::typeMismatch("$.a", "string");
    EXPECT_EQ(mismatch.path(), "$.a");
    EXPECT_EQ(mismatch.expected(), "string");
    const QVXError invalid = QVXError::invalidValue("$.b[0]", "must be finite");
    EXPECT_EQ(invalid.path(), "$.b[0]");
    EXPECT_EQ(invalid.reason(), "must be finite");
    EXPECT_EQ(QVXError::unsupportedVersion(14).version(), 14);
}

TEST(QVXError, IsCaughtAsTheProjectError) {
    try {
        throw QVXError::missingField("$.x");
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Missing required .qvx field at $.x");
    }
}

}  // namespace
}  // namespace mavrelund
