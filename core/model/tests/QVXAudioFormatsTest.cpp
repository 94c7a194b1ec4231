#include "core/model/QVXAudioFormats.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace mavrelund {
namespace {

TEST(QVXAudioFormats, TableHasOneCanonicalNamePerCountAndNoRepeatedName) {
    const auto entries = QVXAudioFormats::entries();
    ASSERT_EQ(entries.size(), 22u);
    std::map<std::int64_t, int> canonicalPerCount;
    std::set<std::string_view> names;
    for (const auto& entry : entries) {
        EXPECT_TRUE(names.insert(entry.format).second) << entry.format;
        if (entry.canonical)
            ++canonicalPerCount[entry.channels];
    }
    for (std::int64_t count = 1; count <= 16; ++count)
        EXPECT_EQ(canonicalPerCount[count], 1) << count;
    EXPECT_EQ(canonicalPerCount.size(), 16u);
    EXPECT_EQ(entries.front().format, "mono");
    EXPECT_EQ(entries.back().format, "7.1.6");
    // Every name answers its own count both ways.
    for (const auto& entry : entries) {
        EXPECT_EQ(QVXAudioFormats::channelCount(entry.format), entry.channels) << entry.format;
        EXPECT_EQ(QVXAudioFormats::formatName(entry.channels, entry.format),
                  std::string(entry.format));
    }
}

TEST(QVXAudioFormats, NamesForCounts) {
    const std::map<std::int64_t, std::optional<std::string>> cases = {
        {-1, {}},      {0, {}},    {1, "mono"},    {2, "stereo"}, {6, "5.1"},
        {7, "7.0"},    {8, "7.1"}, {10, "7.1.2"},  {13, "9.0.4"}, {14, "9.1.4"},
        {16, "9.1.6"}, {17, {}},   {1LL << 40, {}}};
    for (const auto& [count, name] : cases) {
        EXPECT_EQ(QVXAudioFormats::formatName(count), name) << count;
    }
}

TEST(QVXAudioFormats, CountsForNames) {
    const std::map<std::string, std::optional<std::int64_t>> cases = {
        {"5.1.4", 10},  {"7.0.6", 13}, {"7.1.6", 14}, {"mono", 1},  {"9.1.6", 16},
        {"Stereo", {}}, {"", {}},      {" 5.1", {}},  {"5.1 ", {}}, {"5,1", {}}};
    for (const auto& [name, count] : cases) {
        EXPECT_EQ(QVXAudioFormats::channelCount(name), count) << '"' << name << '"';
    }
}

TEST(QVXAudioFormats, PreferredNameIsKeptOnlyWhenItFitsTheCount) {
    struct Case {
        std::int64_t count;
        std::optional<std::string_view> preferring;
        std::optional<std::string> expected;
    } cases[] = {
        {10, "5.1.4", "5.1.4"}, {10, "7.1.4", "7.1.2"},  {10, std::nullopt, "7.1.2"},
        {2, "mono", "stereo"},  {6, "hexagonal", "5.1"}, {20, "5.1", std::nullopt},
        {13, "7.0.6", "7.0.6"}, {0, "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " " + std::string(c.preferring.value_or("(none)")));
        EXPECT_EQ(QVXAudioFormats::formatName(c.count, c.preferring), c.expected);
    }
}

TEST(QVXAudioFormats, FirstLookupsFromManyThreadsAgree) {
    std::vector<std::thread> threads;
    std::vector<std::optional<std::int64_t>> answers(8);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        threads.emplace_back([&, i] { answers[i] = QVXAudioFormats::channelCount("7.1.4"); });
    }
    for (auto& thread : threads)
        thread.join();
    for (const auto& answer : answers)
        EXPECT_EQ(answer, 12);
}

}  // namespace
}  // namespace mavrelund
