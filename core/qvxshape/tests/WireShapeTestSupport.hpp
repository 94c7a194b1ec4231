#pragma once

// Runs the wire-shape checker on sessions written as JSON text and compares the first fault
// with the expected case, path and text.

#include "core/qvxshape/QVXWireShapeRules.hpp"
#include "platform/json/JSONReader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund::wireshapetest {

using Case = QVXError::Case;

// What a check should report; `ok` for a session that passes.
struct Outcome {
    bool passes = true;
    Case errorCase = Case::invalidValue;
    std::string path;
    // The expected type name for typeMismatch, the reason for invalidValue.
    std::string detail;
};

inline Outcome ok() {
    return {};
}
inline Outcome missing(std::string path) {
    return {false, Case::missingField, std::move(path), ""};
}
inline Outcome type(std::string path, std::string expected) {
    return {false, Case::typeMismatch, std::move(path), std::move(expected)};
}
inline Outcome invalid(std::string path, std::string reason) {
    return {false, Case::invalidValue, std::move(path), std::move(reason)};
}

struct SessionCase {
    const char* name;
    // The session object as JSON text.
    std::string session;
    Outcome expected;
    std::int64_t version = 13;
    bool wholeDocument = true;
};

inline JSONObject parseSession(const std::string& text) {
    JSONValue value = JSONReader::parse(text);
    EXPECT_TRUE(value.isObject()) << text;
    if (JSONObject* object = value.getObject())
        return std::move(*object);
    return {};
}

inline void expectOutcome(const std::function<void()>& run, const Outcome& expected) {
    try {
        run();
    } catch (const QVXError& error) {
        ASSERT_FALSE(expected.passes) << "unexpected failure: " << error.what();
        EXPECT_EQ(error.errorCase(), expected.errorCase) << error.what();
        EXPECT_EQ(error.path(), expected.path) << error.what();
        if (expected.errorCase == Case::typeMismatch) {
            EXPECT_EQ(error.expected(), expected.detail) << error.what();
        }
        if (expected.errorCase == Case::invalidValue) {
            EXPECT_EQ(error.reason(), expected.detail) << error.what();
        }
        return;
    }
    EXPECT_TRUE(expected.passes) << "passed, expected a fault at " << expected.path << ": "
                                 << expected.detail;
}

inline void runCases(const std::vector<SessionCase>& cases) {
    for (const SessionCase& item : cases) {
        SCOPED_TRACE(item.name);
        const JSONObject session = parseSession(item.session);
        expectOutcome(
            [&] { QVXWireShape::checkWireShape(session, item.version, item.wholeDocument); },
            item.expected);
    }
}

// A session holding one track (version 13) with the given members besides its id.
inline std::string oneTrack(const std::string& members) {
    return R"({"tracks": [{"id": "t1")" + (members.empty() ? std::string() : ", " + members) +
           "}]}";
}

}  // namespace mavrelund::wireshapetest
