#include "platform/json/RecordJSON.hpp"

#include "platform/Error.hpp"
#include "platform/json/JSONReader.hpp"
#include "platform/json/JSONWriter.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mavrelund {
namespace {

using RecordJSON::NoPath;
using RecordJSON::NullMember;

struct Point {
    std::int64_t x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};
MAVRELUND_FIELDS(Point, x, y)

struct Shape {
    std::string name = "unnamed";
    std::optional<std::int64_t> layer;
    std::vector<Point> points;
    std::optional<Point> anchor;
    std::vector<std::string> tags;
    bool closed = true;
    bool operator==(const Shape&) const = default;
};
MAVRELUND_FIELDS(Shape, name, layer, points, anchor, tags, closed)

// ---- A strict policy: every problem throws with the JSON path ------------------------------

class WalkError final : public Error {
  public:
    enum class Kind { missing, wrongType, notAnObject, notAnArray };
    WalkError(Kind kind, std::string path)
        : Error("walk error at " + path), kind(kind), path(std::move(path)) {}
    Kind kind;
    std::string path;
};

template <NullMember Null>
struct Strict {
    static constexpr NullMember nullMember = Null;

    template <RecordJSON::OneOf<std::int64_t, double, bool, std::string> T>
    JSONValue encodeLeaf(const T& value) const {
        if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>)
            return JSONValue(JSONNumber(value));
        else
            return JSONValue(value);
    }

    bool decodeLeaf(const JSONValue& value, std::int64_t& out, const std::string& path) const {
        const JSONNumber* number = value.getNumber();
        const std::optional<std::int64_t> integer = number ? number->asInt64() : std::nullopt;
        if (!integer)
            throw WalkError(WalkError::Kind::wrongType, path);
        out = *integer;
        return true;
    }
    bool decodeLeaf(const JSONValue& value, double& out, const std::string& path) const {
        const JSONNumber* number = value.getNumber();
        if (number == nullptr)
            throw WalkError(WalkError::Kind::wrongType, path);
        out = number->asDouble();
        return true;
    }
    bool decodeLeaf(const JSONValue& value, bool& out, const std::string& path) const {
        const bool* flag = value.getBool();
        if (flag == nullptr)
            throw WalkError(WalkError::Kind::wrongType, path);
        out = *flag;
        return true;
    }
    bool decodeLeaf(const JSONValue& value, std::string& out, const std::string& path) const {
        const std::string* text = value.getString();
        if (text == nullptr)
            throw WalkError(WalkError::Kind::wrongType, path);
        out = *text;
        return true;
    }

    [[noreturn]] void missing(const std::string& path) const {
        throw WalkError(WalkError::Kind::missing, path);
    }
    [[noreturn]] void mismatch(const std::string& path, JSONValue::Kind expected) const {
        throw WalkError(expected == JSONValue::Kind::object ? WalkError::Kind::notAnObject
                                                            : WalkError::Kind::notAnArray,
                        path);
    }
};

// ---- A lenient policy: unreadable values keep what the record has ---------------------------

struct Lenient {
    static constexpr NullMember nullMember = NullMember::value;

    bool decodeLeaf(const JSONValue& value, std::int64_t& out, NoPath) const {
        const JSONNumber* number = value.getNumber();
        const std::optional<std::int64_t> integer = number ? number->asInt64() : std::nullopt;
        if (integer)
            out = *integer;
        return integer.has_value();
    }
    bool decodeLeaf(const JSONValue& value, double& out, NoPath) const {
        const JSONNumber* number = value.getNumber();
        if (number != nullptr)
            out = number->asDouble();
        return number != nullptr;
    }
    bool decodeLeaf(const JSONValue& value, bool& out, NoPath) const {
        const bool* flag = value.getBool();
        if (flag != nullptr)
            out = *flag;
        return flag != nullptr;
    }
    bool decodeLeaf(const JSONValue& value, std::string& out, NoPath) const {
        const std::string* text = value.getString();
        if (text != nullptr)
            out = *text;
        return text != nullptr;
    }
    void missing(NoPath) const {}
    void mismatch(NoPath, JSONValue::Kind) const {}
};

// The lenient rules with members found by field position: the member of the field at index i
// is the one under the key "#i", so the lookup must be asked with declaration-order indices.
struct LenientByPosition : Lenient {
    template <class Record>
    auto memberLookup(const JSONObject& object) const {
        return [&object](std::size_t index, std::string_view) {
            return object.find("#" + std::to_string(index));
        };
    }
};

// ---- Helpers -------------------------------------------------------------------------------

JSONValue json(std::string_view text) {
    return JSONReader::parse(text);
}

std::string unsortedText(const JSONValue& value) {
    JSONWriteOptions options;
    options.sortedKeys = false;
    return JSONWriter::write(value, options);
}

template <class Policy>
Shape decodeStrict(std::string_view text, const Policy& policy) {
    Shape shape;
    RecordJSON::decodeObject(json(text), shape, std::string("$"), policy);
    return shape;
}

template <class Policy>
Shape decodeLenient(std::string_view text, const Policy& policy) {
    Shape shape;
    RecordJSON::decodeObject(json(text), shape, NoPath{}, policy);
    return shape;
}

const Shape fullShape{"Tri", 3, {{1, 0.5}, {-2, 4}}, Point{7, 0}, {"a", "b"}, false};

// ---- Encoding ------------------------------------------------------------------------------

TEST(RecordJSON, EncodesFieldsInDeclarationOrderLeavingOutAbsentOptionals) {
    struct Case {
        const char* name;
        Shape shape;
        const char* expected;
    };
    const Case cases[] = {
        {"defaults", Shape{}, R"({"name":"unnamed","points":[],"tags":[],"closed":true})"},
        {"every field", fullShape,
         R"({"name":"Tri","layer":3,"points":[{"x":1,"y":0.5},{"x":-2,"y":4}],)"
         R"("anchor":{"x":7,"y":0},"tags":["a","b"],"closed":false})"},
        {"optional record only", Shape{"", std::nullopt, {}, Point{}, {}, true},
         R"({"name":"","points":[],"anchor":{"x":0,"y":0},"tags":[],"closed":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const JSONValue encoded = RecordJSON::encodeFields(c.shape, Strict<NullMember::value>{});
        EXPECT_EQ(unsortedText(encoded), c.expected);
    }
}

TEST(RecordJSON, RoundTripsThroughEveryPolicy) {
    const JSONValue encoded = RecordJSON::encodeValue(fullShape, Strict<NullMember::value>{});
    const std::string text = JSONWriter::write(encoded);
    EXPECT_EQ(decodeStrict(text, Strict<NullMember::value>{}), fullShape);
    EXPECT_EQ(decodeStrict(text, Strict<NullMember::absent>{}), fullShape);
    EXPECT_EQ(decodeLenient(text, Lenient{}), fullShape);
}

// ---- Strict decoding ---------------------------------------------------------------------

TEST(RecordJSON, StrictDecodingThrowsAtTheFirstProblemWithItsPath) {
    struct Case {
        const char* name;
        const char* input;
        WalkError::Kind kind;
        const char* path;
    };
    using Kind = WalkError::Kind;
    const Case cases[] = {
        {"not an object", R"([1])", Kind::notAnObject, "$"},
        {"required member missing", R"({"points":[],"tags":[],"closed":true})", Kind::missing,
         "$.name"},
        {"leaf of the wrong type", R"({"name":1,"points":[],"tags":[],"closed":true})",
         Kind::wrongType, "$.name"},
        {"optional of the wrong type",
         R"({"name":"","layer":"x","points":[],"tags":[],"closed":true})", Kind::wrongType,
         "$.layer"},
        {"list that is no array", R"({"name":"","points":{},"tags":[],"closed":true})",
         Kind::notAnArray, "$.points"},
        {"element that is no object", R"({"name":"","points":[{"x":1,"y":2},3],"tags":[]})",
         Kind::notAnObject, "$.points[1]"},
        {"member of a nested element",
         R"({"name":"","points":[{"x":1,"y":2},{"x":1.5,"y":2}],"tags":[],"closed":true})",
         Kind::wrongType, "$.points[1].x"},
        {"missing member of an optional record",
         R"({"name":"","points":[],"anchor":{"x":1},"tags":[],"closed":true})", Kind::missing,
         "$.anchor.y"},
        {"element of a leaf list", R"({"name":"","points":[],"tags":["a",false],"closed":true})",
         Kind::wrongType, "$.tags[1]"},
        {"first problem in declaration order", R"({"closed":1,"tags":7,"name":2})", Kind::wrongType,
         "$.name"},
        {"null for a required field", R"({"name":null,"points":[],"tags":[],"closed":true})",
         Kind::wrongType, "$.name"},
        {"null for an optional field",
         R"({"name":"","layer":null,"points":[],"tags":[],"closed":true})", Kind::wrongType,
         "$.layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decodeStrict(c.input, Strict<NullMember::value>{});
            ADD_FAILURE() << "no error";
        } catch (const WalkError& error) {
            EXPECT_EQ(error.kind, c.kind);
            EXPECT_EQ(error.path, c.path);
        }
    }
}

TEST(RecordJSON, NullMemberSaysWhatNullStandsFor) {
    // One optional and one required field given null, under each reading of null.
    const char* optionalNull = R"({"name":"n","layer":null,"points":[],"tags":[],"closed":true})";
    const char* requiredNull = R"({"name":null,"points":[],"tags":[],"closed":true})";
    struct Case {
        const char* name;
        std::optional<WalkError::Kind> optionalError;
        std::optional<WalkError::Kind> requiredError;
    };
    using Kind = WalkError::Kind;
    const auto errorOf = [](auto policy, const char* input) -> std::optional<Kind> {
        try {
            const Shape shape = decodeStrict(input, policy);
            EXPECT_EQ(shape.layer, std::nullopt);
        } catch (const WalkError& error) {
            return error.kind;
        }
        return std::nullopt;
    };
    const Case cases[] = {
        {"value", Kind::wrongType, Kind::wrongType},
        {"absent for optionals", std::nullopt, Kind::wrongType},
        {"absent", std::nullopt, Kind::missing},
    };
    const std::optional<Kind> found[][2] = {
        {errorOf(Strict<NullMember::value>{}, optionalNull),
         errorOf(Strict<NullMember::value>{}, requiredNull)},
        {errorOf(Strict<NullMember::absentForOptional>{}, optionalNull),
         errorOf(Strict<NullMember::absentForOptional>{}, requiredNull)},
        {errorOf(Strict<NullMember::absent>{}, optionalNull),
         errorOf(Strict<NullMember::absent>{}, requiredNull)},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(found[i][0], cases[i].optionalError);
        EXPECT_EQ(found[i][1], cases[i].requiredError);
    }
}

TEST(RecordJSON, AbsentOptionalsAreResetAndUnknownMembersIgnored) {
    Shape shape = fullShape;
    RecordJSON::decodeObject(json(R"({"name":"N","points":[],"tags":[],"closed":true,"x":1})"),
                             shape, std::string("$"), Strict<NullMember::value>{});
    EXPECT_EQ(shape, (Shape{"N", std::nullopt, {}, std::nullopt, {}, true}));
}

// ---- Lenient decoding --------------------------------------------------------------------

TEST(RecordJSON, LenientDecodingKeepsDefaultsForWhatItCannotRead) {
    struct Case {
        const char* name;
        const char* input;
        Shape expected;
    };
    const Case cases[] = {
        {"empty object", "{}", Shape{}},
        {"unreadable leaves keep their defaults", R"({"name":5,"closed":"no"})", Shape{}},
        {"unreadable optional is absent", R"({"layer":"x"})", Shape{}},
        {"null optional is absent", R"({"layer":null})", Shape{}},
        {"list that is no array keeps its default", R"({"points":7,"tags":{}})", Shape{}},
        {"unreadable elements keep their defaults",
         R"({"points":[{"x":"a","y":2},5],"tags":["t",1]})",
         Shape{"unnamed", std::nullopt, {{0, 2}, {0, 0}}, std::nullopt, {"t", ""}, true}},
        {"optional record that is no object is absent", R"({"anchor":[1,2]})", Shape{}},
        {"readable members are read", R"({"name":"S","layer":2,"anchor":{"y":1.5}})",
         Shape{"S", 2, {}, Point{0, 1.5}, {}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeLenient(c.input, Lenient{}), c.expected);
    }
}

TEST(RecordJSON, MemberLookupIsAskedByDeclarationPosition) {
    struct Case {
        const char* name;
        const char* input;
        Shape expected;
    };
    const Case cases[] = {
        {"positions instead of labels", R"({"#0":"P","#1":4,"#5":false,"name":"ignored"})",
         Shape{"P", 4, {}, std::nullopt, {}, false}},
        {"nested records by position too", R"({"#2":[{"#0":3,"#1":0.25}],"#3":{"#1":2.5}})",
         Shape{"unnamed", std::nullopt, {{3, 0.25}}, Point{0, 2.5}, {}, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeLenient(c.input, LenientByPosition{}), c.expected);
    }
}

}  // namespace
}  // namespace mavrelund
