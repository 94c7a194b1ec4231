#include "reaper/read/RPPInputValidation.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

using Reason = RPPInputValidation::InvalidNumber::Reason;
using Kind = UserMessageReadFailure::Kind;

struct Refusal {
    std::string path;
    std::string reason;
    Kind kind;
    bool operator==(const Refusal&) const = default;
};

std::optional<Refusal> refusalOf(const RPPProject& project) {
    try {
        RPPInputValidation::validate(project);
    } catch (const RPPInputValidation::InvalidNumber& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Invalid Reaper project value at " + error.path() + ": " + error.reason());
        EXPECT_EQ(error.failure().field, UserMessageReadFailure::Field::value);
        EXPECT_FALSE(error.failure().trackIndex.has_value());
        EXPECT_FALSE(error.failure().itemIndex.has_value());
        return Refusal{error.path(), error.reason(), error.failure().kind};
    }
    return std::nullopt;
}

TEST(RPPInputValidationTest, ChecksTempoOffsetAndTempoMap) {
    struct Case {
        const char* name;
        std::function<void(RPPProject&)> edit;
        std::optional<Refusal> refusal;
    };
    const auto point = [](double position, double bpm) {
        return RPPTempoPoint{position, bpm, 0, 0, false};
    };
    const Case cases[] = {
        {"default project", [](RPPProject&) {}, std::nullopt},
        {"not-a-number tempo", [](RPPProject& p) { p.tempo = nan; },
         Refusal{"$.tempo", "must be finite", Kind::invalid}},
        {"infinite offset", [](RPPProject& p) { p.projOffs = -inf; },
         Refusal{"$.projOffs", "must be finite", Kind::invalid}},
        {"offset too far", [](RPPProject& p) { p.projOffs = 1e15; },
         Refusal{"$.projOffs", "is outside the supported conversion range", Kind::outOfRange}},
        {"zero tempo point", [&](RPPProject& p) { p.tempoEnvelope = {point(0, 0)}; },
         Refusal{"$.tempoEnvelope[0].bpm", "must be greater than zero", Kind::notPositive}},
        {"negative tempo point",
         [&](RPPProject& p) {
             p.tempoEnvelope = {point(0, 120), point(1, -1)};
         },
         Refusal{"$.tempoEnvelope[1].bpm", "must be greater than zero", Kind::notPositive}},
        {"not-a-number tempo point", [&](RPPProject& p) { p.tempoEnvelope = {point(0, nan)}; },
         Refusal{"$.tempoEnvelope[0].bpm", "must be finite", Kind::invalid}},
        {"fourth point position too far",
         [&](RPPProject& p) {
             p.tempoEnvelope = {point(0, 120), point(1, 120), point(2, 120), point(1e13, 120)};
         },
         Refusal{"$.tempoEnvelope[3].position", "is outside the supported conversion range",
                 Kind::outOfRange}},
        {"first failure wins",
         [&](RPPProject& p) {
             p.tempo = nan;
             p.tempoEnvelope = {point(0, -1)};
         },
         Refusal{"$.tempo", "must be finite", Kind::invalid}},
        {"values outside the checked ones pass",
         [](RPPProject& p) {
             p.masterVolume = inf;
             p.tracks.emplace_back().volume = inf;
             p.tracks.back().items.emplace_back().position = nan;
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RPPProject project;
        c.edit(project);
        EXPECT_EQ(refusalOf(project), c.refusal);
    }
}

TEST(RPPInputValidationTest, OffersTheReadFailureMessage) {
    RPPProject project;
    project.tempo = nan;
    try {
        RPPInputValidation::validate(project);
        FAIL() << "validated";
    } catch (const UserMessageProvidingError& error) {
        const UserMessage message = error.userMessage();
        EXPECT_EQ(message.subject, "Project: value is invalid.");
        EXPECT_TRUE(message.hasMarker("numericReadFailure"));
    }
    project.tempo = 120;
    project.tempoEnvelope = {{0, 0, 0, 0, false}};
    try {
        RPPInputValidation::validate(project);
        FAIL() << "validated";
    } catch (const UserMessageProvidingError& error) {
        EXPECT_EQ(error.userMessage().subject, "Project: value must be greater than zero.");
    }
}

TEST(RPPInputValidationTest, RequireFiniteUsesTheGivenField) {
    try {
        RPPInputValidation::requireFinite(inf, "$.x", UserMessageReadFailure::Field::pan);
        FAIL() << "accepted";
    } catch (const RPPInputValidation::InvalidNumber& error) {
        EXPECT_EQ(error.path(), "$.x");
        EXPECT_EQ(error.reasonCase(), Reason::mustBeFinite);
        EXPECT_EQ(error.failure().field, UserMessageReadFailure::Field::pan);
    }
    EXPECT_NO_THROW(
        RPPInputValidation::requireFinite(1e308, "$.x", UserMessageReadFailure::Field::pan));
}

}  // namespace
}  // namespace mavrelund
