#include "core/routing/QVXSessionPanLawDepth.hpp"

#include "core/model/QVXSession.hpp"
#include "core/pool/QVXSessionMIDISources.hpp"

#include <gtest/gtest.h>

namespace mavrelund {
namespace {

TEST(QVXSessionPanLawDepth, PanLawDepthAndMIDISourceLookup) {
    QVXSession session;
    session.panLaw = QVXSessionPanLaw::equalPower();
    EXPECT_EQ(panLawDepthDB(session), std::nullopt);
    setPanLawDepthDB(session, -3);
    EXPECT_EQ(session.panLaw, QVXSessionPanLaw::depthDB(-3));
    EXPECT_EQ(panLawDepthDB(session), -3);
    setPanLawDepthDB(session, std::nullopt);
    EXPECT_FALSE(session.panLaw.has_value());

    QVXMIDISource a;
    a.id = "m1";
    a.name = "first";
    QVXMIDISource b;
    b.id = "m1";
    b.name = "second";
    session.midiSources = {a, b};
    ASSERT_TRUE(midiSource(session, "m1"));
    EXPECT_EQ(midiSource(session, "m1")->name, "first");
    EXPECT_FALSE(midiSource(session, "M1"));
}

}  // namespace
}  // namespace mavrelund
