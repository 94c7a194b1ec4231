#include "core/automation/QVXAutomationLaneActivity.hpp"

#include "core/model/QVXSend.hpp"
#include "core/model/QVXTrack.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace mavrelund {
namespace {

using Kind = QVXAutomationLaneKind;

TEST(QVXAutomationLaneKindTest, RawValuesAreExactAndCaseSensitive) {
    struct Case {
        std::string raw;
        std::optional<Kind> expected;
    };
    const Case cases[] = {
        {"volume", Kind::volume},
        {"pan", Kind::pan},
        {"panR", Kind::panR},
        {"mute", Kind::mute},
        {"midiVolume", Kind::midiVolume},
        {"MidiVolume", std::nullopt},
        {"pan ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(fromRaw<Kind>(c.raw), c.expected);
        if (c.expected) {
            EXPECT_EQ(toRaw(*c.expected), c.raw);
        }
    }
    EXPECT_EQ(allCases<Kind>(), (std::vector<Kind>{Kind::volume, Kind::pan, Kind::panR, Kind::mute,
                                                   Kind::midiVolume}));
}

TEST(QVXAutomationLaneActivityTest, InactiveSetDecidesPerKind) {
    struct Case {
        const char* name;
        std::optional<std::set<Kind>> inactive;
        Kind kind;
        bool expected;
    };
    const Case cases[] = {
        {"absent set, volume", std::nullopt, Kind::volume, true},
        {"absent set, midiVolume", std::nullopt, Kind::midiVolume, true},
        {"panR inactive, panR", std::set<Kind>{Kind::panR}, Kind::panR, false},
        {"panR inactive, pan", std::set<Kind>{Kind::panR}, Kind::pan, true},
        {"midiVolume named", std::set<Kind>{Kind::midiVolume}, Kind::midiVolume, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVXTrack track;
        QVXSend send;
        if (c.inactive) {
            track.inactiveAutomation = QVXInactiveAutomation{*c.inactive};
            send.inactiveAutomation = QVXInactiveAutomation{*c.inactive};
        }
        EXPECT_EQ(isAutomationLaneActive(track, c.kind), c.expected);
        EXPECT_EQ(isAutomationLaneActive(send, c.kind), c.expected);
    }
}

TEST(QVXAutomationLaneActivityTest, InactiveSetsCompareAsSets) {
    QVXInactiveAutomation a;
    a.lanes.insert(Kind::mute);
    a.lanes.insert(Kind::volume);
    QVXInactiveAutomation b;
    b.lanes.insert(Kind::volume);
    b.lanes.insert(Kind::mute);
    EXPECT_EQ(a, b);
    b.lanes.insert(Kind::pan);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace mavrelund
