#include "platform/tests/FixtureFiles.hpp"

#include "platform/crypto/Sha256.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <vector>

namespace mavrelund::testing {

namespace {

// The SHA-256 of every file the manifest lists, by its path below the fixtures folder.
std::map<std::string, std::string> manifestDigests() {
    std::map<std::string, std::string> digests;
    std::ifstream manifest(fixturesDirectory() / "MANIFEST.tsv");
    for (std::string line; std::getline(manifest, line);) {
        std::vector<std::string> columns;
        std::stringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');)
            columns.push_back(column);
        if (columns.size() > 5)
            digests[columns[1]] = columns[5];
    }
    return digests;
}

}  // namespace

const std::filesystem::path& fixturesDirectory() {
    static const std::filesystem::path directory = MAVRELUND_FIXTURES_DIR;
    return directory;
}

std::optional<std::string> fixturesUnavailable(const std::string& subfolder) {
    const std::filesystem::path folder = fixturesDirectory() / subfolder;
    std::error_code ignored;
    if (!std::filesystem::is_directory(folder, ignored))
        return "Fixtures not found at " + folder.string();
    return std::nullopt;
}

std::filesystem::path checkedFixture(const std::string& relative) {
    static const std::map<std::string, std::string> digests = manifestDigests();
    const std::filesystem::path path = fixturesDirectory() / relative;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto digest = digests.find(relative);
    EXPECT_NE(digest, digests.end()) << relative << " is not in the manifest";
    if (digest != digests.end()) {
        EXPECT_EQ(Sha256::hexDigest(bytes), digest->second) << relative;
    }
    return path;
}

}  // namespace mavrelund::testing
