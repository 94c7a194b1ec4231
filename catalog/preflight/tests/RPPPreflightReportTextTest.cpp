#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalog/preflight/RPPPreflightReport.hpp"

namespace mavrelund {
namespace {

using Severity = RPPPreflightReport::Entry::Severity;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> renderLogging(const RPPPreflightReport& report, std::string& text) {
    std::vector<std::string> logged;
    text = report.renderText(
        [&](const RPPPreflightReport::Entry& entry) { logged.push_back(entry.description()); });
    return logged;
}

// Entries of several categories, interleaved, with log-only ones among them.
TEST(RPPPreflightReportTextTest, MatchesCommittedText) {
    RPPPreflightReport report;
    report.sessionSampleRate = 48000;
    report.trackCount = 12;
    report.clipCount = 30;
    report.fadeCount = 4;
    report.markerCount = 2;
    report.busCount = 1;
    report.sendCount = 3;
    report.addWarning("Sends", "Bass", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "first message");
    report.addInfo("Session start", std::nullopt, std::nullopt, std::nullopt,
                   "rpp.projectStartWrapped", std::nullopt, "wrapped into the day");
    report.addError("Media availability", std::nullopt, "take.wav", 61.5, "third message");
    report.addWarning("Sends", "Keys", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "second message");
    report.addWarning("sends", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "lower-case category");
    report.addInfo("Track format", "Pads", std::nullopt, std::nullopt, "rpp.trackFormatDerived",
                   std::nullopt, "derived from the files");
    report.entries.emplace_back(Severity::error, "Master", std::nullopt, std::nullopt, std::nullopt,
                                "error with a log-only code",
                                std::string("rpp.masterFolderPrepared"));

    std::string text;
    const std::vector<std::string> logged = renderLogging(report, text);
    const std::filesystem::path expected = std::filesystem::path(MAVRELUND_SOURCE_DIR) /
                                           "catalog/preflight/tests/PreflightReport.expected.txt";
    EXPECT_EQ(text, readFile(expected));
    EXPECT_EQ(logged, (std::vector<std::string>{"[Session start]: wrapped into the day",
                                                "[Track format] track 'Pads': derived from the "
                                                "files"}));
    EXPECT_EQ(text.find("wrapped into the day"), std::string::npos);
}

TEST(RPPPreflightReportTextTest, OnlyLogOnlyEntriesIsClean) {
    RPPPreflightReport report;
    report.sessionSampleRate = 44100;
    report.sessionSampleRateOrigin = RPPPreflightReport::SROrigin::fromFiles;
    report.addInfo("A", std::nullopt, std::nullopt, std::nullopt, "group.renumbered", std::nullopt,
                   "one");
    report.addInfo("A", std::nullopt, std::nullopt, std::nullopt, "group.renumbered", std::nullopt,
                   "two");
    std::string text;
    EXPECT_EQ(renderLogging(report, text).size(), 2u);
    EXPECT_EQ(text,
              "Preflight Report\n================\n  Session SR: 44100 Hz (from files)\n"
              "  Tracks: 0\n  Clips:  0\n  Fades:  0\n  Markers:0\n  Buses:  0\n  Sends:  0\n"
              "\nNo warnings \u2014 clean conversion.\n");
}

TEST(RPPPreflightReportTextTest, UnknownRatePrintsNoRateLine) {
    const RPPPreflightReport report;
    std::string text;
    renderLogging(report, text);
    EXPECT_EQ(text.find("Session SR"), std::string::npos);
}

}  // namespace
}  // namespace mavrelund
