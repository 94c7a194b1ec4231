#pragma once

// The shared real-file fixtures (../shared/fixtures beside the checkout) for every test that
// reads them: where they are, whether they are there, and each file checked against the
// SHA-256 that the fixtures' MANIFEST.tsv lists for it.

#include <filesystem>
#include <optional>
#include <string>

namespace mavrelund::testing {

const std::filesystem::path& fixturesDirectory();

// Why the fixtures below `subfolder` (such as "rpp") cannot be used, or none when they can.
std::optional<std::string> fixturesUnavailable(const std::string& subfolder);

// The path of the fixture `relative` (such as "rpp/lordB8r__Untitled.rpp"), after checking
// its bytes against the manifest. A file the manifest does not list, or whose digest differs,
// fails the running test; the path is returned all the same.
std::filesystem::path checkedFixture(const std::string& relative);

}  // namespace mavrelund::testing

// Skips the running test, with the reason, when the fixtures below `subfolder` are absent.
#define MAVRELUND_SKIP_WITHOUT_FIXTURES(subfolder)                \
    if (const auto mavrelundFixturesMissing =                     \
            ::mavrelund::testing::fixturesUnavailable(subfolder)) \
    GTEST_SKIP() << *mavrelundFixturesMissing
