// What the report writes to the conversion log: the log-only entries of the text form and the
// held-back lines of inserts that are not left out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_set>

#include "catalog/preflight/RPPPreflightReport.hpp"
#include "core/log/ConversionLog.hpp"

namespace mavrelund {
namespace {

namespace fs = std::filesystem;

// The lines logged while the scope is open, read back from its file.
class LogCapture {
  public:
    LogCapture() {
        std::string pattern = (fs::temp_directory_path() / "preflight-log-XXXXXX").string();
        folder_ = mkdtemp(pattern.data());
        scope_ = ConversionLog::beginScope(folder_ / "log.txt", 1 << 20);
    }
    ~LogCapture() {
        ConversionLog::endScope(scope_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    std::string text() {
        std::ifstream in(folder_ / "log.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    fs::path folder_;
    ConversionLog::Scope scope_;
};

QVXInsertReportOwner owner(std::string track) {
    QVXInsertReportOwner result;
    result.trackID = std::move(track);
    result.nativeIdentity = "vst2:1234";
    return result;
}

RPPPreflightReport::Entry deferred(std::string line, std::optional<QVXInsertReportOwner> insert) {
    RPPPreflightReport::Entry entry(RPPPreflightReport::Entry::Severity::info, "Plug-in",
                                    std::nullopt, std::nullopt, std::nullopt, "m");
    entry.deferredLogLine = std::move(line);
    entry.insertContentOwner = std::move(insert);
    return entry;
}

TEST(RPPPreflightLogTest, DeferredLinesSkipOmittedInserts) {
    RPPPreflightReport report;
    report.entries = {deferred("kept", owner("a")), deferred("dropped", owner("b")),
                      deferred("no owner", std::nullopt)};
    report.entries.emplace_back(RPPPreflightReport::Entry::Severity::info, "Other", std::nullopt,
                                std::nullopt, std::nullopt, "no line");
    {
        LogCapture capture;
        report.logDeferredLines({owner("b")});
        EXPECT_EQ(capture.text(), "kept\nno owner\n");
    }
    {
        LogCapture capture;
        report.logDeferredLines({});
        EXPECT_EQ(capture.text(), "kept\ndropped\nno owner\n");
    }
}

TEST(RPPPreflightLogTest, DefaultRenderingLogsLogOnlyDescriptions) {
    RPPPreflightReport report;
    report.addInfo("Session start", std::nullopt, std::nullopt, std::nullopt,
                   "rpp.projectStartWrapped", std::nullopt, "wrapped");
    report.addWarning("Sends", "Bass", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "shown");
    LogCapture capture;
    const std::string text = report.renderText();
    EXPECT_EQ(capture.text(), "[Session start]: wrapped\n");
    EXPECT_NE(text.find("[Sends] track 'Bass': shown"), std::string::npos);
}

TEST(RPPPreflightLogTest, LedgerKeepsOneOwnerPerEntry) {
    RPPPreflightReport::Entry first(RPPPreflightReport::Entry::Severity::warn, "Clip fade", "Track",
                                    std::nullopt, std::nullopt, "lost");
    first.insertContentOwner = owner("a");
    RPPPreflightReport::Entry second = first;
    second.insertContentOwner = std::nullopt;
    RPPPreflightReport::Entry withSubject = first;
    withSubject.subject = "Subject";
    RPPPreflightReport report;
    report.recordSourceIssues({first, second, withSubject});
    ASSERT_EQ(report.sourceIssueLedger.size(), 2u);
    const auto& row =
        report.sourceIssueLedger.at(QVXSourceIssueCopy{"Clip fade", "Track", "lost", std::nullopt});
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], owner("a"));
    EXPECT_FALSE(row[1]);
    EXPECT_TRUE(report.sourceIssueLedger.contains(
        QVXSourceIssueCopy{"Clip fade", "Subject", "lost", std::nullopt}));
}

}  // namespace
}  // namespace mavrelund
