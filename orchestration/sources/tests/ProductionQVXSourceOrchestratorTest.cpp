#include "orchestration/sources/ProductionQVXSourceOrchestrator.hpp"

#include "core/files/PlatformAtomicReplace.hpp"
#include "core/files/PlatformFileError.hpp"
#include "core/files/PlatformFileIO.hpp"
#include "core/files/tests/FileTestSupport.hpp"
#include "core/log/ConversionCancellationError.hpp"
#include "core/model/QVXError.hpp"
#include "core/model/QVXMIDISourceOriginError.hpp"
#include "core/model/QVXSession.hpp"
#include "orchestration/sources/FormatUnavailable.hpp"
#include "platform/tests/FixtureFiles.hpp"
#include "reaper/read/ContainerBReaderError.hpp"
#include "reaper/read/RPPProject.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <typeinfo>

namespace mavrelund {
namespace {

namespace fs = std::filesystem;
using ProductionQVXSourceOrchestrator::SourceError;
using testing::TemporaryFolder;
using testing::writeFile;

class PresentableError final : public Error, public UserMessageProvidingError {
  public:
    PresentableError() : Error("presentable") {}
    UserMessage userMessage() const override { return UserMessage(); }
};

class TwoTextError final : public Error {
  public:
    TwoTextError() : Error("for users") {}
    std::string debugDescription() const override { return "for developers"; }
};

const UserMessage readFailedMessage(UserMessageKey::read_failed, "", "", 1,
                                    UserMessageTarget::proTools);

TEST(ReadingSourceTest, KnownErrorsPassAndOthersAreWrapped) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        bool passes;
    };
    using PlatformFileIO::Failure;
    const Case cases[] = {
        {"source error", [] { throw SourceError::unsupportedFormat("wav"); }, true},
        {"cancellation", [] { throw ConversionCancellationError(); }, true},
        {"user message", [] { throw PresentableError(); }, true},
        {"QVX error", [] { throw QVXSerialization::QVXError::notQVX(); }, true},
        {"MIDI source origin", [] { throw QVXMIDISourceOriginError::overflow("m1", "start"); },
         true},
        {"missing file", [] { throw Failure(Failure::Kind::read, "/s/a.ptx", ENOENT); }, true},
        {"read-only volume",
         [] {
             throw PlatformAtomicReplace::Failure(
                 PlatformAtomicReplace::Failure::Kind::replaceFailed, "/a", "/b", EROFS);
         },
         true},
        {"changed during the read",
         [] { throw PlatformFileError(PlatformFileError::Code::readUnknown, "/s/a.ptx"); }, false},
        {"short read", [] { throw Failure(Failure::Kind::read, "/s/a.ptx", 0); }, false},
        {"format unavailable",
         [] { throw FormatUnavailable(FormatUnavailable::Direction::reading, "ptx"); }, false},
        {"two texts", [] { throw TwoTextError(); }, false},
        {"anything else", [] { throw std::runtime_error("reader broke"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string originalText;
        std::string originalType;
        try {
            c.fail();
        } catch (const std::exception& original) {
            originalText = original.what();
            originalType = typeid(original).name();
        }
        try {
            ProductionQVXSourceOrchestrator::readingSource("ptx", [&] {
                c.fail();
                return 0;
            });
            ADD_FAILURE() << "no failure";
        } catch (const std::exception& error) {
            const auto* wrapped = dynamic_cast<const SourceError*>(&error);
            const bool passed = typeid(error).name() == originalType;
            EXPECT_EQ(passed, c.passes);
            EXPECT_EQ(std::string(error.what()), originalText);
            if (!c.passes) {
                ASSERT_NE(wrapped, nullptr);
                EXPECT_EQ(wrapped->kind(), SourceError::Kind::readFailed);
                EXPECT_EQ(wrapped->format(), "ptx");
                EXPECT_EQ(wrapped->userMessage(), readFailedMessage);
            }
        }
    }
}

TEST(ReadingSourceTest, AWrappedErrorHandsOnBothTextsAndItself) {
    try {
        ProductionQVXSourceOrchestrator::readingSource("cpr",
                                                       []() -> int { throw TwoTextError(); });
        ADD_FAILURE() << "no failure";
    } catch (const SourceError& error) {
        EXPECT_STREQ(error.what(), "for users");
        EXPECT_EQ(error.debugDescription(), "for developers");
        EXPECT_THROW(std::rethrow_exception(error.underlying()), TwoTextError);
    }
    EXPECT_EQ(ProductionQVXSourceOrchestrator::readingSource("rpp", [] { return 5; }), 5);
}

TEST(SourceErrorTest, UnsupportedFormatTexts) {
    const SourceError error = SourceError::unsupportedFormat("WaV");
    EXPECT_EQ(error.kind(), SourceError::Kind::unsupportedFormat);
    EXPECT_EQ(error.extension(), "WaV");
    EXPECT_STREQ(error.what(), "Unsupported production source format: .WaV");
    EXPECT_EQ(error.debugDescription(), "unsupportedFormat(\"WaV\")");
    EXPECT_EQ(error.userMessage(), readFailedMessage);
    EXPECT_EQ(SourceError::unsupportedFormat("").debugDescription(), "unsupportedFormat(\"\")");
}

TEST(SourceErrorTest, QuotedLiteralsEscapeWhatASourceLiteralMust) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"ptx", "\"ptx\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"t\tn\nr\r", "\"t\\tn\\nr\\r\""},
        {std::string("z\0", 2), "\"z\\0\""},
        {"\x1b\x7f", "\"\\u{1b}\\u{7f}\""},
        {"it's \xC3\xA9", "\"it's \xC3\xA9\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(ProductionQVXSourceOrchestrator::quotedLiteral(c.text), c.expected);
    }
}

TEST(ErrorTest, TheDebuggingTextIsTheTextUnlessOverridden) {
    EXPECT_EQ(Error("plain").debugDescription(), "plain");
    EXPECT_EQ(TwoTextError().debugDescription(), "for developers");
}

TEST(ReadSessionTest, ReadersByExtension) {
    TemporaryFolder folder;
    struct Case {
        const char* file;
        bool unavailable;  // else unsupported
        std::string text;
        std::string format;
    };
    const Case cases[] = {
        {"Show.PTX", true, "Reading .ptx files is unavailable in this build.", "ptx"},
        {"Show.Npr", true, "Reading .npr files is unavailable in this build.", "npr"},
        {"Show.cpr", true, "Reading .cpr files is unavailable in this build.", "cpr"},
        {"Show.wav", false, "Unsupported production source format: .wav", ""},
        {"Show.WaV", false, "Unsupported production source format: .WaV", ""},
        {"Show", false, "Unsupported production source format: .", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path url = folder / c.file;
        writeFile(url, "session");
        try {
            ProductionQVXSourceOrchestrator::readSession(url, nullptr, {}, {});
            ADD_FAILURE() << "no failure";
        } catch (const FormatUnavailable& error) {
            EXPECT_TRUE(c.unavailable);
            EXPECT_EQ(error.what(), c.text);
        } catch (const SourceError& error) {
            EXPECT_FALSE(c.unavailable);
            EXPECT_EQ(error.kind(), SourceError::Kind::unsupportedFormat);
            EXPECT_EQ(error.what(), c.text);
        }
        // The source analysis wraps an unavailable reader and passes the rest on.
        try {
            ProductionQVXSourceOrchestrator::analyzedSession(url, nullptr, {});
            ADD_FAILURE() << "no failure";
        } catch (const SourceError& error) {
            EXPECT_EQ(error.kind(), c.unavailable ? SourceError::Kind::readFailed
                                                  : SourceError::Kind::unsupportedFormat);
            EXPECT_EQ(error.what(), c.text);
            if (c.unavailable) {
                EXPECT_EQ(error.format(), c.format);
                EXPECT_THROW(std::rethrow_exception(error.underlying()), FormatUnavailable);
            }
        }
    }
}

TEST(AnalyzedProjectTest, ASecondAnalysisOfAnUnchangedProjectIsAHit) {
    MAVRELUND_SKIP_WITHOUT_FIXTURES("rpp");
    TemporaryFolder folder;
    const fs::path project = folder / "Untitled.rpp";
    fs::copy_file(testing::checkedFixture("rpp/lordB8r__Untitled.rpp"), project);
    std::vector<std::string> lines;
    const auto progress = [&](const std::string& line) { lines.push_back(line); };
    const RPPProject first =
        ProductionQVXSourceOrchestrator::analyzedProject(project, nullptr, progress);
    EXPECT_TRUE(lines.empty());
    const RPPProject second =
        ProductionQVXSourceOrchestrator::analyzedProject(project, nullptr, progress);
    EXPECT_EQ(lines, std::vector<std::string>{"Using the loaded session\xE2\x80\xA6"});
    EXPECT_EQ(first.tracks.size(), second.tracks.size());
    EXPECT_EQ(first.tracks.size(), 12u);
}

TEST(AnalyzedProjectTest, AProjectThatIsNotUTF8IsWrappedAsAnRPPReadFailure) {
    TemporaryFolder folder;
    const fs::path project = folder / "Broken.rpp";
    writeFile(project, "<REAPER_PROJECT 0.1 \"6.0\"\n  NAME \"\xFF\"\n>\n");
    try {
        ProductionQVXSourceOrchestrator::analyzedProject(project, nullptr, {});
        ADD_FAILURE() << "no failure";
    } catch (const SourceError& error) {
        EXPECT_EQ(error.kind(), SourceError::Kind::readFailed);
        EXPECT_EQ(error.format(), "rpp");
        EXPECT_THROW(std::rethrow_exception(error.underlying()), ContainerBReader::ReadError);
    }
}

TEST(AnalyzedProjectTest, AMissingProjectIsTheFileError) {
    TemporaryFolder folder;
    try {
        ProductionQVXSourceOrchestrator::analyzedProject(folder / "gone.rpp", nullptr, {});
        ADD_FAILURE() << "no failure";
    } catch (const std::exception& error) {
        EXPECT_EQ(PlatformFileError::codeOf(error), PlatformFileError::Code::readNoSuchFile);
    }
}

}  // namespace
}  // namespace mavrelund
