#include "core/model/QVXSourceInsertReadDiagnostic.hpp"

#include "core/messages/UserMessage.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using Reason = QVXSourceInsertReadDiagnostic::Reason;

QVXSourceInsertReadDiagnostic diagnostic(std::optional<std::string> track,
                                         std::optional<std::int64_t> slot, std::string plugin,
                                         std::string format, Reason reason,
                                         std::string detail = "") {
    QVXSourceInsertReadDiagnostic result;
    result.track = std::move(track);
    result.slot = slot;
    result.plugin = std::move(plugin);
    result.format = std::move(format);
    result.source = "S";
    result.reason = reason;
    result.detail = std::move(detail);
    return result;
}

TEST(QVXSourceInsertReadDiagnostic, Description) {
    struct Case {
        const char* name;
        QVXSourceInsertReadDiagnostic record;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"track insert with format",
         diagnostic("Drums", 0, "Comp", "VST3", Reason::automationUnreadable),
         "track 'Drums': Comp [VST3] (insert 1): inserts not read: automationUnreadable; "
         "source S"},
        {"session inserts with detail",
         diagnostic(std::nullopt, std::nullopt, "", "", Reason::unsupportedGeneration, "G"),
         "session: plug-in inserts: inserts not read: unsupportedGeneration (G); source S"},
        {"track rack", diagnostic("Vox", std::nullopt, "", "", Reason::rackUnreadable),
         "track 'Vox': plug-in insert rack: inserts not read: rackUnreadable; source S"},
        {"unresolved rack", diagnostic("Vox", 3, "EQ", "", Reason::unresolvedRack),
         "track 'Vox': EQ (insert 4): inserts not read: unresolvedRack; source S"},
        {"output bus insert",
         diagnostic("Stems", 1, "Limiter", "", Reason::outputBusInsertNotCarried),
         "output bus 'Stems': Limiter (insert 2): not carried (only the main output's inserts "
         "convert); source S"},
        {"output bus without a name",
         diagnostic(std::nullopt, std::nullopt, "", "AU", Reason::outputBusInsertNotCarried),
         "output bus '': plug-in insert [AU]s: not carried (only the main output's inserts "
         "convert); source S"},
        {"side-chain source",
         diagnostic("Kick", 2, "Gate", "AAX", Reason::sidechainSourceNotCarried, "key"),
         "track 'Kick': Gate [AAX] (insert 3): side-chain source not carried (key); source S"},
        {"hardware insert without a name",
         diagnostic("Gtr", 0, "", "", Reason::hardwareInsertNotCarried),
         "track 'Gtr': hardware insert '' (insert 1): not carried (no plug-in to convert); "
         "source S"},
        {"hardware insert of the session with format",
         diagnostic(std::nullopt, std::nullopt, "Outboard", "HW", Reason::hardwareInsertNotCarried),
         "session: hardware insert 'Outboard' [HW]s: not carried (no plug-in to convert); "
         "source S"},
        {"mixer of all tracks",
         diagnostic(std::nullopt, 4, "Ignored", "VST", Reason::trackMixerNotRead),
         "all tracks: mixer not read (volume, pan, output, sends, inserts, automation not "
         "carried); source S"},
        {"mixer of one track with detail",
         diagnostic("Bass", std::nullopt, "", "", Reason::trackMixerNotRead, "old"),
         "track 'Bass': mixer not read (volume, pan, output, sends, inserts, automation not "
         "carried) (old); source S"},
        {"largest slot is shown without overflow",
         diagnostic("T", std::numeric_limits<std::int64_t>::max(), "P", "", Reason::rackUnreadable),
         "track 'T': P (insert 9223372036854775808): inserts not read: rackUnreadable; source S"},
        {"negative slot", diagnostic("T", -1, "P", "", Reason::rackUnreadable),
         "track 'T': P (insert 0): inserts not read: rackUnreadable; source S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.record.description(), c.expected);
    }
}

TEST(QVXSourceInsertReadDiagnostic, CategoryAndNotice) {
    for (const Reason reason : allCases<Reason>()) {
        SCOPED_TRACE(std::string(toRaw(reason)));
        const auto record = diagnostic("Drums", 0, "Comp", "", reason);
        const bool mixer = reason == Reason::trackMixerNotRead;
        EXPECT_EQ(record.category(), mixer ? "Source data omitted" : "Plug-in inserts");
        EXPECT_EQ(record.conversionNotice(UserMessageTarget::reaper).has_value(), mixer);
    }
}

TEST(QVXSourceInsertReadDiagnostic, MixerNoticeNamesTrackOrAllTracks) {
    struct Case {
        const char* name;
        std::optional<std::string> track;
        std::string subject;
    };
    const std::vector<Case> cases = {{"one track", "Bass", "Bass"},
                                     {"all tracks", std::nullopt, "All tracks"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto record = diagnostic(c.track, std::nullopt, "", "", Reason::trackMixerNotRead);
        const std::optional<QVXConversionNotice> notice =
            record.conversionNotice(UserMessageTarget::cubase);
        ASSERT_TRUE(notice.has_value());
        UserMessage expectedMessage(UserMessageKey::source_partNotRead, c.subject, "Mixer", 1,
                                    UserMessageTarget::cubase);
        const QVXConversionNotice expected(record.description(), "source.sectionOmitted",
                                           std::nullopt, c.subject, std::nullopt, expectedMessage,
                                           std::nullopt);
        EXPECT_EQ(*notice, expected);
        EXPECT_EQ(notice->reportCategory(), record.category());
    }
}

}  // namespace
}  // namespace mavrelund
