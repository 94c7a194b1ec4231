#include "policy/mixer/QVXPanLawDiagnostic.hpp"

#include "core/model/QVXSession.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

QVXTrack track(std::string name, std::optional<double> override,
               std::vector<double> surroundLaws = {}) {
    QVXTrack result("id-" + name, name);
    if (override)
        result.panLaw = QVXTrackPanLaw::depthDB(*override);
    for (const double law : surroundLaws) {
        QVXSurroundPan pan;
        pan.panDepthDB = law;
        result.surroundPan.push_back(pan);
    }
    return result;
}

QVXSession session(std::optional<QVXSessionPanLaw> law, std::vector<QVXTrack> tracks = {}) {
    QVXSession result;
    result.panLaw = law;
    result.tracks = std::move(tracks);
    return result;
}

// Category, message and location of each diagnostic.
std::vector<std::string> summary(const std::vector<QVXPanLawDiagnostic>& diagnostics) {
    std::vector<std::string> lines;
    for (const QVXPanLawDiagnostic& d : diagnostics)
        lines.push_back(d.category + " | " + d.message + " | " + d.presentation->location);
    return lines;
}

TEST(QVXPanLawDiagnostic, NearestPTXDepth) {
    const struct {
        double in;
        double out;
    } cases[] = {{0, -3.0},   {-2.75, -3.0}, {-5.25, -4.5},
                 {-10, -6.0}, {-2.6, -2.5},  {std::numeric_limits<double>::infinity(), -3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(QVXPanLawDiagnostic::nearestPTXDepth(c.in), c.out);
    }
    EXPECT_EQ(nearestSteinbergPanLawDepth(-2.0), -3.0);
    EXPECT_EQ(nearestSteinbergPanLawDepth(-0.5), 0.0);
}

TEST(QVXPanLawDiagnostic, ResolvesEachTarget) {
    const auto depth = QVXSessionPanLaw::depthDB;
    const struct {
        const char* name;
        std::string target;
        QVXSession session;
        std::vector<std::string> expected;
    } cases[] = {
        {"PTX, -3.0, overrides within and beyond tolerance",
         "ptx",
         session(depth(-3.0), {track("A", -3.0103), track("B", -6.0)}),
         {"Track pan law | Track pan law -6.00 dB (the per-track override) cannot be "
          "represented by PTX; the target uses its -3.0 dB session law only. | B"}},
        {"PTX, -2.0",
         "PTX",
         session(depth(-2.0)),
         {"Session pan law | Session pan law -2.00 dB is not available in PTX; using -2.5 dB. | "}},
        {"PTX, -2.75 keeps the earlier depth",
         "PTX",
         session(depth(-2.75)),
         {"Session pan law | Session pan law -2.75 dB is not available in PTX; using -3.0 dB. | "}},
        // A 0 dB law becomes -3.0 dB like any other replaced depth, and says so.
        {"PTX, 0 dB is reported",
         "PTX",
         session(depth(0.0)),
         {"Session pan law | Session pan law 0.00 dB is not available in PTX; using -3.0 dB. | "}},
        {"PTX, equal power",
         "PTX",
         session(QVXSessionPanLaw::equalPower(), {track("A", -3.0)}),
         {}},
        {"CPR, equal power reports every override and panner law",
         "CPR",
         session(QVXSessionPanLaw::equalPower(),
                 {track("A", -3.0), track("S", std::nullopt, {-3.0})}),
         {"Track pan law | Track pan law -3.00 dB (the per-track override) cannot be "
          "represented by CPR; the target uses its -3.0 dB session law only. | A",
          "Surround pan law | ReaSurroundPan internal law -3.00 dB cannot be represented by "
          "CPR; the native target panner uses the -3.0 dB session law. | S"}},
        {"CPR, -2.0 has no session diagnostic", "CPR", session(depth(-2.0)), {}},
        {"RPP gets nothing", "RPP", session(depth(0.0), {track("A", -6.0, {-4.5})}), {}},
        {"unknown target", "DAW", session(depth(-2.0), {track("A", -6.0)}), {}},
        {"one diagnostic names every track once",
         "PTX",
         session(std::nullopt, {track("A", -6.0), track("B", -6.0), track("", -6.0),
                                track("R", std::nullopt, {-4.5, -4.5}), track("M", -6.0, {-4.5})}),
         {"Track pan law | Track pan law -6.00 dB (the per-track override) cannot be "
          "represented by PTX; the target uses its -3.0 dB session law only. | A, B, Unnamed "
          "track",
          "Surround pan law | ReaSurroundPan internal law -4.50 dB cannot be represented by "
          "PTX; the native target panner uses the -3.0 dB session law. | R, M"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(summary(QVXPanLawDiagnostic::resolve(c.target, c.session)), c.expected);
    }
}

TEST(QVXPanLawDiagnostic, PresentationsCarryTheirValues) {
    const std::vector<QVXPanLawDiagnostic> sessionLaw =
        QVXPanLawDiagnostic::resolve("PTX", session(QVXSessionPanLaw::depthDB(-2.0)));
    ASSERT_EQ(sessionLaw.size(), 1u);
    const UserMessage& message = *sessionLaw[0].presentation;
    EXPECT_EQ(message.key, UserMessageKey::session_panLaw);
    EXPECT_EQ(message.target, UserMessageTarget::proTools);
    EXPECT_EQ(*message.value("X"), "-2.00");
    EXPECT_EQ(*message.value("Y"), "-2.5");
    EXPECT_FALSE(sessionLaw[0].track);

    const std::vector<QVXPanLawDiagnostic> trackLaw =
        QVXPanLawDiagnostic::resolve("NPR", session(std::nullopt, {track("A", -4.5)}));
    ASSERT_EQ(trackLaw.size(), 1u);
    EXPECT_EQ(trackLaw[0].presentation->key, UserMessageKey::session_trackPanLaw);
    EXPECT_EQ(trackLaw[0].presentation->target, UserMessageTarget::nuendo);
    EXPECT_EQ(trackLaw[0].presentation->subject, "Pan law -4.50 dB");
    EXPECT_EQ(*trackLaw[0].presentation->value("diagnosticOccurrence"), "track|-4.5|false");
}

}  // namespace
}  // namespace mavrelund
