#include "core/validation/QVXModelValidation.hpp"
#include "core/validation/SHA256HexText.hpp"
#include "core/validation/tests/ValidationProblem.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using testing::invalid;
using testing::problemOf;
using testing::ValidationProblem;
using namespace QVXModelValidation;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kPath = "$.session.tracks[0]";
const std::string kGainReason = "must be finite or the -inf silence sentinel";

struct Case {
    const char* name;
    std::function<void()> check;
    std::optional<ValidationProblem> expected;
};

void runCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problemOf(c.check), c.expected);
    }
}

std::optional<std::vector<QVXVolumePoint>> volumeLane(std::vector<double> levels) {
    std::vector<QVXVolumePoint> lane;
    for (std::size_t i = 0; i < levels.size(); ++i)
        lane.push_back({static_cast<std::int64_t>(i) * 100, levels[i], 0});
    return lane;
}

std::optional<std::vector<QVXPanPoint>> panLane(std::vector<std::int64_t> pans) {
    std::vector<QVXPanPoint> lane;
    for (std::size_t i = 0; i < pans.size(); ++i)
        lane.push_back({static_cast<std::int64_t>(i) * 100, pans[i], 0});
    return lane;
}

QVXPluginInputEndpoint endpoint(std::string owner, std::string instance, std::int64_t slot,
                                std::int64_t input) {
    return {std::move(owner), std::move(instance), slot, input};
}

TEST(QVXFieldRules, LevelsAndLanes) {
    const std::optional<std::vector<QVXSurroundPan::LanePoint>> percent =
        std::vector<QVXSurroundPan::LanePoint>{{0, 0, 0}, {10, 100, 0}, {20, 101, 0}};
    runCases({
        {"silence passes", [] { validateGainDb(-kInf, kPath); }, std::nullopt},
        {"-144 dB passes", [] { validateGainDb(-144.0, kPath); }, std::nullopt},
        {"+inf fails", [] { validateGainDb(kInf, kPath); }, invalid(kPath, kGainReason)},
        {"NaN fails", [] { validateGainDb(kNaN, kPath); }, invalid(kPath, kGainReason)},
        {"absent gain lane passes",
         [] { validateGainLane(std::optional<std::vector<QVXVolumePoint>>(), kPath + ".volume"); },
         std::nullopt},
        {"empty gain lane passes", [] { validateGainLane(volumeLane({}), kPath + ".volume"); },
         std::nullopt},
        {"third point NaN names index 2, member 1",
         [] {
             validateGainLane(volumeLane({0.0, -kInf, kNaN, kInf}), kPath + ".volume");
         },
         invalid(kPath + ".volume[2][1]", kGainReason)},
        {"integer lane within bounds passes",
         [] {
             validateIntegerLane(std::vector<QVXSurroundPan::LanePoint>{{0, -100, 0}, {1, 100, 0}},
                                 "frontPan", -100, 100, kPath);
         },
         std::nullopt},
        {"integer lane names its member and bounds",
         [&] { validateIntegerLane(percent, "centerPercent", 0, 100, kPath); },
         invalid(kPath + ".centerPercent[2][1]", "must be in 0...100")},
        {"pan -100 and 100 pass",
         [] {
             validatePanLane(panLane({-100, 100}), "pan", kPath);
         },
         std::nullopt},
        {"pan 101 fails",
         [] {
             validatePanLane(panLane({0, 101}), "panR", kPath);
         },
         invalid(kPath + ".panR[1][1]", "must be in -100...100")},
        {"pan -101 fails", [] { validatePanLane(panLane({-101}), "pan", kPath); },
         invalid(kPath + ".pan[0][1]", "must be in -100...100")},
        {"MIDI volume -1 passes", [] { validateMIDIVolumeValue(-1.0, kPath); }, std::nullopt},
        {"MIDI volume 127 passes", [] { validateMIDIVolumeValue(127.0, kPath); }, std::nullopt},
        {"MIDI volume 127.5 fails", [] { validateMIDIVolumeValue(127.5, kPath); },
         invalid(kPath, "must be in -1...127")},
        {"MIDI volume -1.5 fails", [] { validateMIDIVolumeValue(-1.5, kPath); },
         invalid(kPath, "must be in -1...127")},
        {"MIDI volume NaN fails", [] { validateMIDIVolumeValue(kNaN, kPath); },
         invalid(kPath, "must be in -1...127")},
    });
}

TEST(QVXFieldRules, TextsAndCodes) {
    const std::string insertPath = "$.session.masterInserts[0]";
    const std::string reason4096 = "must be non-empty and at most 4096 UTF-8 bytes";
    runCases({
        {"4096 bytes pass",
         [&] { validateEndpointText(std::string(4096, 'a'), "nativeIdentity", 4096, insertPath); },
         std::nullopt},
        {"4097 bytes fail",
         [&] { validateEndpointText(std::string(4097, 'a'), "nativeIdentity", 4096, insertPath); },
         invalid(insertPath + ".sourceEndpoint.nativeIdentity", reason4096)},
        {"empty fails", [&] { validateEndpointText("", "api", 64, insertPath); },
         invalid(insertPath + ".sourceEndpoint.api",
                 "must be non-empty and at most 64 UTF-8 bytes")},
        {"2000 three-byte characters are 6000 bytes",
         [&] {
             std::string text;
             for (int i = 0; i < 2000; ++i)
                 text += "\xE2\x82\xAC";  // EURO SIGN
             validateEndpointText(text, "nativeIdentity", 4096, insertPath);
         },
         invalid(insertPath + ".sourceEndpoint.nativeIdentity", reason4096)},
    });

    struct CodeCase {
        const char* name;
        std::string text;
        bool printable;
    };
    const std::vector<CodeCase> codes = {
        {"four letters and digits", "Abc1", true},
        {"spaces and tilde", " ~ ~", true},
        {"two letters", "Ab", false},
        {"last byte DEL", std::string("Abc\x7F"), false},
        {"control byte",
         std::string("Ab\x1F"
                     "c"),
         false},
        {"four characters, five bytes",
         "Ab\xC3\xA9"
         "c",
         false},
        {"two characters, four bytes", "\xC3\xA9\xC3\xA9", false},
        {"empty", "", false},
    };
    for (const CodeCase& c : codes) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPrintableFourCharCode(c.text), c.printable);
    }
}

TEST(QVXFieldRules, DigestTexts) {
    const std::string digest(64, 'a');
    struct DigestCase {
        const char* name;
        std::string text;
        bool valid;
    };
    const std::vector<DigestCase> cases = {
        {"64 lower-case digits", "0123456789abcdef" + std::string(48, 'f'), true},
        {"63 digits", std::string(63, '0'), false},
        {"65 digits", std::string(65, '0'), false},
        {"one upper-case letter", "A" + std::string(63, 'a'), false},
        {"a letter past f", std::string(63, 'a') + "g", false},
        {"a NUL byte", std::string(63, 'a') + std::string(1, '\0'), false},
    };
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isLowercaseSHA256Hex(c.text), c.valid);
    }
    EXPECT_FALSE(containsNonLowerHexDigit(""));
    EXPECT_TRUE(containsNonLowerHexDigit("0-"));
}

TEST(QVXFieldRules, PluginInputEndpoints) {
    const std::string path = kPath + ".sends[0].destinationPluginInput";
    const ValidationProblem refused =
        invalid(path, "invalid plug-in input owner, slot, or input index");
    runCases({
        {"absent passes", [&] { validatePluginInputEndpoint(std::nullopt, path); }, std::nullopt},
        {"full range passes",
         [&] { validatePluginInputEndpoint(endpoint("t2", "fx-1", 15, 255), path); }, std::nullopt},
        {"owner of blanks and newlines fails",
         [&] { validatePluginInputEndpoint(endpoint(" \t\n\xE3\x80\x80", "fx-1", 0, 0), path); },
         refused},
        {"owner with content between blanks passes",
         [&] { validatePluginInputEndpoint(endpoint(" t2 ", "fx-1", 0, 0), path); }, std::nullopt},
        {"empty instance fails",
         [&] { validatePluginInputEndpoint(endpoint("t2", "", 0, 0), path); }, refused},
        {"blank instance is not trimmed",
         [&] { validatePluginInputEndpoint(endpoint("t2", " ", 0, 0), path); }, std::nullopt},
        {"slot 16 fails", [&] { validatePluginInputEndpoint(endpoint("t2", "fx-1", 16, 0), path); },
         refused},
        {"slot -1 fails", [&] { validatePluginInputEndpoint(endpoint("t2", "fx-1", -1, 0), path); },
         refused},
        {"input 256 fails",
         [&] { validatePluginInputEndpoint(endpoint("t2", "fx-1", 0, 256), path); }, refused},
        {"input -1 fails",
         [&] { validatePluginInputEndpoint(endpoint("t2", "fx-1", 0, -1), path); }, refused},
    });
}

TEST(QVXFieldRules, InactiveAutomation) {
    using Kind = QVXAutomationLaneKind;
    const std::string path = kPath + ".inactiveAutomation";
    const LanesWithPoints track = {
        {Kind::volume, true}, {Kind::pan, false}, {Kind::midiVolume, true}};
    const LanesWithPoints send = {{Kind::volume, true}, {Kind::pan, true}};
    const auto run = [](std::set<Kind> lanes, const LanesWithPoints& table, std::string path) {
        return [lanes = std::move(lanes), &table, path = std::move(path)] {
            validateInactiveAutomation(QVXInactiveAutomation{lanes}, table, path);
        };
    };
    runCases({
        {"absent passes", [&] { validateInactiveAutomation(std::nullopt, track, path); },
         std::nullopt},
        {"lanes with points pass", run({Kind::volume, Kind::midiVolume}, track, path),
         std::nullopt},
        {"empty set fails", run({}, track, path), invalid(path + ".lanes", "must not be empty")},
        {"lane without points fails", run({Kind::volume, Kind::pan}, track, path),
         invalid(path + ".lanes", "inactive pan lane has no canonical points")},
        {"kind missing from the table fails", run({Kind::panR}, track, path),
         invalid(path + ".lanes", "inactive panR lane has no canonical points")},
        {"a send never has MIDI volume points", run({Kind::midiVolume}, send, path),
         invalid(path + ".lanes", "inactive midiVolume lane has no canonical points")},
    });
}

}  // namespace
}  // namespace mavrelund
