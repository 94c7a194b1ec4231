#include "core/qvxshape/tests/WireShapeTestSupport.hpp"

#include <limits>

namespace mavrelund {
namespace {

using namespace wireshapetest;
using namespace QVXWireShape;

const std::string P = "$.p";

// One value check applied to a JSON value written as text ("absent" for a missing member).
struct ValueCase {
    const char* name;
    std::string json;
    std::function<void(Value)> check;
    Outcome expected;
};

void runValueCases(const std::vector<ValueCase>& cases) {
    for (const ValueCase& item : cases) {
        SCOPED_TRACE(item.name);
        std::optional<JSONValue> value;
        if (item.json != "absent")
            value = JSONReader::parse(item.json);
        expectOutcome([&] { item.check(value ? &*value : nullptr); }, item.expected);
    }
}

const auto number = [](Value v) { checkNumber(v, P, true); };
const auto integer = [](Value v) { checkInteger(v, P, true); };
const auto optionalInteger = [](Value v) { checkInteger(v, P, false); };
const auto string = [](Value v) { checkString(v, P, true); };
const auto boolean = [](Value v) { checkBoolean(v, P); };
const auto midiVolume = [](Value v) { checkMIDIVolumeValue(v, P); };
const auto timebase = [](Value v) { checkTimebaseMode(v, P, true); };
const auto sessionTimebase = [](Value v) { checkTimebaseMode(v, P, false); };
const auto color = [](Value v) { checkColor(v, P); };
const auto sourceFormat = [](Value v) { checkSourceFormat(v, P); };

TEST(QVXWireShapeValuesTest, ScalarChecks) {
    runValueCases({
        {"number accepts zero", "0", number, ok()},
        {"number accepts a fraction", "-2.5", number, ok()},
        {"number refuses true", "true", number, type(P, "number")},
        {"number refuses a string", "\"1\"", number, type(P, "number")},
        {"number refuses null", "null", number, type(P, "number")},
        {"required number absent", "absent", number, missing(P)},
        {"integer refuses 3.0", "3.0", integer, type(P, "integer")},
        {"integer refuses false", "false", integer, type(P, "integer")},
        {"largest integer", "9223372036854775807", integer, ok()},
        {"smallest integer", "-9223372036854775808", integer, ok()},
        {"integer above the range", "9223372036854775808", integer,
         invalid(P, "integer is out of range")},
        {"integer below the range", "-9223372036854775809", integer,
         invalid(P, "integer is out of range")},
        {"integer far beyond 64 bits", "123456789012345678901234567890", integer,
         invalid(P, "integer is out of range")},
        {"optional integer absent", "absent", optionalInteger, ok()},
        {"required integer absent", "absent", integer, missing(P)},
        {"string absent", "absent", string, missing(P)},
        {"string null", "null", string, type(P, "string")},
        {"empty string", "\"\"", string, ok()},
        {"boolean absent", "absent", boolean, ok()},
        {"boolean refuses 1", "1", boolean, type(P, "boolean")},
        {"MIDI volume -1", "-1", midiVolume, ok()},
        {"MIDI volume 0.5", "0.5", midiVolume, ok()},
        {"MIDI volume 127", "127", midiVolume, ok()},
        {"MIDI volume -1.5", "-1.5", midiVolume, invalid(P, "must be in -1...127")},
        {"MIDI volume 127.01", "127.01", midiVolume, invalid(P, "must be in -1...127")},
        {"MIDI volume absent", "absent", midiVolume, missing(P)},
        {"source format rpp", "\"rpp\"", sourceFormat, ok()},
        {"source format Ptx", "\"Ptx\"", sourceFormat, invalid(P, "must be ptx, rpp or steinberg")},
        {"timebase inherit", "\"inherit\"", timebase, ok()},
        {"timebase Time", "\"Time\"", timebase,
         invalid(P, "must be inherit, time, beatsPositionLengthRate, or beatsPositionOnly")},
        {"session timebase inherit", "\"inherit\"", sessionTimebase,
         invalid(P, "inherit is not valid at session scope")},
        {"timebase number", "1", timebase, type(P, "string")},
        {"color ok", "[255, 0, 0]", color, ok()},
        {"color negative", "[255, 0, -1]", color, invalid(P + "[2]", "must be in 0...255")},
        {"color short", "[1, 2]", color, invalid(P, "must contain exactly 3 components")},
        {"color fraction", "[1.5, 2, 3]", color, type(P + "[0]", "integer")},
        {"color not an array", "{}", color, type(P, "array")},
    });
}

TEST(QVXWireShapeValuesTest, RangeChecks) {
    const auto expect = [](std::function<void()> run, const Outcome& outcome) {
        expectOutcome(run, outcome);
    };
    expect([] { checkIntegerRange(101, -100, 100, P); }, invalid(P, "must be in -100...100"));
    expect([] { checkIntegerRange(-100, -100, 100, P); }, ok());
    expect([] { checkPositiveInteger(0, P); }, invalid(P, "must be greater than zero"));
    expect([] { checkPositiveInteger(1, P); }, ok());
    expect([] { checkPositiveNumber(0.0, P); }, invalid(P, "must be greater than zero"));
    expect([] { checkPositiveNumber(1e-300, P); }, ok());
    // The reader refuses numbers beyond a double; a tree made in memory can still hold one.
    const JSONValue infinite(std::numeric_limits<double>::infinity());
    expect([&] { checkNumber(&infinite, P, true); }, invalid(P, "must be finite"));
}

const auto gain = [](Value v) { checkGainOrSilence(*v, P); };
const auto gainPoints = [](Value v) { checkGainPoints(v, P, false); };
const auto fractionalGainPoints = [](Value v) { checkGainPoints(v, P, true); };
const auto panPoints = [](Value v) { checkIntegerPoints(v, P, -100, 100); };
const auto togglePoints = [](Value v) { checkTogglePoints(v, P); };

TEST(QVXWireShapeValuesTest, PointChecks) {
    const std::string sentinel = "only the -inf silence sentinel is allowed as a string";
    runValueCases({
        {"gain -144", "-144", gain, ok()},
        {"gain 6.5", "6.5", gain, ok()},
        {"gain silence", "\"-inf\"", gain, ok()},
        {"gain inf", "\"inf\"", gain, invalid(P, sentinel)},
        {"gain -INF", "\"-INF\"", gain, invalid(P, sentinel)},
        {"gain empty", "\"\"", gain, invalid(P, sentinel)},
        {"gain true", "true", gain, type(P, "number")},
        {"gain points", "[[0, \"-inf\"], [48000, 0.0, 2]]", gainPoints, ok()},
        {"gain point fraction", "[[0.5, 0]]", gainPoints, type(P + "[0][0]", "integer")},
        {"gain point fraction allowed", "[[0.5, 0]]", fractionalGainPoints, ok()},
        {"gain point short", "[[0]]", gainPoints,
         invalid(P + "[0]", "must contain exactly 2 or 3 values")},
        {"gain point shape fraction", "[[0, 0, 1.5]]", gainPoints, type(P + "[0][2]", "integer")},
        {"pan points", "[[0, -100], [10, 100, 0]]", panPoints, ok()},
        {"pan point above", "[[0, 101]]", panPoints,
         invalid(P + "[0][1]", "must be in -100...100")},
        {"pan point fraction", "[[0, 50.0]]", panPoints, type(P + "[0][1]", "integer")},
        {"pan point too long", "[[0, 1, 2, 3]]", panPoints,
         invalid(P + "[0]", "must contain exactly 2 or 3 integers")},
        {"toggles", "[[0, 1], [96000, 0]]", togglePoints, ok()},
        {"toggle 2", "[[0, 2]]", togglePoints, invalid(P + "[0][1]", "must be 0 or 1")},
        {"toggle 3 values", "[[0, 1, 0]]", togglePoints,
         invalid(P + "[0]", "must contain exactly 2 integers")},
        {"list as object", "{}", togglePoints, type(P, "array")},
        {"point as number", "[5]", panPoints, type(P + "[0]", "array")},
        {"empty list", "[]", gainPoints, ok()},
        {"absent list", "absent", gainPoints, ok()},
        {"the first bad point wins", "[[0, 1], [1, 5], [\"x\", 1]]", togglePoints,
         invalid(P + "[1][1]", "must be 0 or 1")},
    });
}

const auto slots = [](Value v) { checkIntegerArray(v, P, IntegerRange{0, 63}, false); };
const auto channels = [](Value v) {
    checkIntegerArray(v, P, IntegerRange{1, std::numeric_limits<std::int64_t>::max()}, true);
};
const auto strings = [](Value v) { checkStringArray(v, P); };
const auto stringMap = [](Value v) { checkStringMap(v, P); };

TEST(QVXWireShapeValuesTest, CollectionChecks) {
    runValueCases({
        {"slots in range", "[0, 63]", slots, ok()},
        {"slot 64", "[64]", slots, invalid(P + "[0]", "must be in 0...63")},
        {"slot -1", "[-1]", slots, invalid(P + "[0]", "must be in 0...63")},
        {"slot 1.0", "[1.0]", slots, type(P + "[0]", "integer")},
        {"slot null", "[null]", slots, type(P + "[0]", "integer")},
        {"slots object", "{}", slots, type(P, "array")},
        {"optional slots absent", "absent", slots, ok()},
        {"required channels absent", "absent", channels, missing(P)},
        {"channel 0", "[0]", channels, invalid(P + "[0]", "must be in 1...9223372036854775807")},
        {"strings", "[\"a\", 1]", strings, type(P + "[1]", "string")},
        {"bare string", "\"a\"", strings, type(P, "array")},
        {"empty strings", "[]", strings, ok()},
        {"map", "{\"a\": \"x\", \"b\": 2}", stringMap, type(P + ".b", "string")},
        {"map as array", "[\"x\"]", stringMap, type(P, "object")},
        {"empty key", "{\"\": 1}", stringMap, type(P + ".", "string")},
        {"map in document order", "{\"z\": 1, \"a\": 2}", stringMap, type(P + ".z", "string")},
    });
}

}  // namespace
}  // namespace mavrelund
