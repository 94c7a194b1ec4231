#include "core/model/QVXTimebaseMode.hpp"
#include "core/qvxshape/QVXWireShapeRules.hpp"
#include "platform/text/Base64.hpp"

#include <cmath>

namespace mavrelund::QVXWireShape {

std::string rangeText(std::int64_t minimum, std::int64_t maximum) {
    return "must be in " + std::to_string(minimum) + "..." + std::to_string(maximum);
}

void failMissing(const WirePath& path) {
    throw QVXError::missingField(path.text());
}

void failType(const WirePath& path, std::string_view expected) {
    throw QVXError::typeMismatch(path.text(), std::string(expected));
}

void failValue(const WirePath& path, std::string_view reason) {
    throw QVXError::invalidValue(path.text(), std::string(reason));
}

const JSONObject& requireObject(Value value, const WirePath& path) {
    const JSONObject* object = value != nullptr ? value->getObject() : nullptr;
    if (object == nullptr)
        failType(path, "object");
    return *object;
}

const JSONArray& requireArray(Value value, const WirePath& path) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        failType(path, "array");
    return *array;
}

const JSONArray* arrayOfObjects(Value value) {
    const JSONArray* array = value != nullptr ? value->getArray() : nullptr;
    if (array == nullptr)
        return nullptr;
    for (const JSONValue& element : *array) {
        if (!element.isObject())
            return nullptr;
    }
    return array;
}

std::optional<double> checkNumber(Value value, const WirePath& path, bool required) {
    if (value == nullptr) {
        if (required)
            failMissing(path);
        return std::nullopt;
    }
    const JSONNumber* number = value->getNumber();
    if (number == nullptr)
        failType(path, "number");
    // A read number too large for a double arrives as infinity.
    const double result = number->asDouble();
    if (!std::isfinite(result))
        failValue(path, "must be finite");
    return result;
}

void checkBoolean(Value value, const WirePath& path) {
    if (value != nullptr && !value->isBool())
        failType(path, "boolean");
}

std::optional<bool> checkBooleanValue(Value value, const WirePath& path) {
    if (value == nullptr)
        return std::nullopt;
    const bool* flag = value->getBool();
    if (flag == nullptr)
        failType(path, "boolean");
    return *flag;
}

namespace {

// A number written with digits only (and a sign) that the reader had to hold as a double
// because it does not fit 64 bits.
bool isOversizedIntegerText(const JSONNumber& number) {
    const std::string_view text = number.text();
    if (text.empty())
        return false;
    return text.find_first_of(".eE") == std::string_view::npos;
}

}  // namespace

std::optional<std::int64_t> checkInteger(Value value, const WirePath& path, bool required) {
    if (value == nullptr) {
        if (required)
            failMissing(path);
        return std::nullopt;
    }
    const JSONNumber* number = value->getNumber();
    if (number == nullptr)
        failType(path, "integer");
    switch (number->kind()) {
        case JSONNumber::Kind::signedInteger:
            return *number->asInt64();
        case JSONNumber::Kind::unsignedInteger:
            failValue(path, "integer is out of range");
        case JSONNumber::Kind::floating:
            break;
    }
    if (isOversizedIntegerText(*number))
        failValue(path, "integer is out of range");
    failType(path, "integer");
}

void checkString(Value value, const WirePath& path, bool required) {
    checkStringValue(value, path, required);
}

const std::string* checkStringValue(Value value, const WirePath& path, bool required) {
    if (value == nullptr) {
        if (required)
            failMissing(path);
        return nullptr;
    }
    const std::string* text = value->getString();
    if (text == nullptr)
        failType(path, "string");
    return text;
}

void checkPositiveInteger(std::int64_t value, const WirePath& path) {
    if (value <= 0)
        failValue(path, "must be greater than zero");
}

void checkPositiveNumber(double value, const WirePath& path) {
    if (!(value > 0.0))
        failValue(path, "must be greater than zero");
}

void checkIntegerRange(std::int64_t value, std::int64_t minimum, std::int64_t maximum,
                       const WirePath& path) {
    if (value < minimum || value > maximum)
        failValue(path, rangeText(minimum, maximum));
}

void checkMIDIVolumeValue(Value value, const WirePath& path) {
    const double volume = *checkNumber(value, path, true);
    if (volume < -1.0 || volume > 127.0)
        failValue(path, "must be in -1...127");
}

int checkSourceFormat(Value value, const WirePath& path) {
    const std::string& text = *checkStringValue(value, path, true);
    if (text == "ptx")
        return 0;
    if (text == "rpp")
        return 1;
    if (text == "steinberg")
        return 2;
    failValue(path, "must be ptx, rpp or steinberg");
}

void checkTimebaseMode(Value value, const WirePath& path, bool inheritAllowed) {
    if (value == nullptr)
        return;
    const std::string* text = value->getString();
    if (text == nullptr)
        failType(path, "string");
    const std::optional<QVXTimebaseMode> mode = fromRaw<QVXTimebaseMode>(*text);
    if (!mode)
        failValue(path, "must be inherit, time, beatsPositionLengthRate, or beatsPositionOnly");
    if (!inheritAllowed && *mode == QVXTimebaseMode::inherit)
        failValue(path, "inherit is not valid at session scope");
}

void checkColor(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& components = requireArray(value, path);
    if (components.size() != 3)
        failValue(path, "must contain exactly 3 components");
    for (std::size_t index = 0; index < 3; ++index) {
        const WirePath componentPath = elementPath(path, index);
        const std::int64_t component = *checkInteger(&components[index], componentPath, true);
        if (component < 0 || component > 255)
            failValue(componentPath, "must be in 0...255");
    }
}

bool isBase64(std::string_view text) {
    return Base64::decode(text).has_value();
}

// ---- Points

void checkGainOrSilence(const JSONValue& value, const WirePath& path) {
    if (const std::string* text = value.getString()) {
        if (*text != "-inf")
            failValue(path, "only the -inf silence sentinel is allowed as a string");
        return;
    }
    checkNumber(&value, path, true);
}

namespace {

enum class PointShape { gain, integer, toggle };

void checkPoints(Value value, const WirePath& path, PointShape shape, bool fractional,
                 std::int64_t minimum, std::int64_t maximum) {
    if (value == nullptr)
        return;
    const JSONArray& points = requireArray(value, path);
    for (std::size_t index = 0; index < points.size(); ++index) {
        const WirePath pointPath = elementPath(path, index);
        const JSONArray& point = requireArray(&points[index], pointPath);
        const std::size_t count = point.size();
        switch (shape) {
            case PointShape::gain:
                if (count != 2 && count != 3)
                    failValue(pointPath, "must contain exactly 2 or 3 values");
                break;
            case PointShape::integer:
                if (count != 2 && count != 3)
                    failValue(pointPath, "must contain exactly 2 or 3 integers");
                break;
            case PointShape::toggle:
                if (count != 2)
                    failValue(pointPath, "must contain exactly 2 integers");
                break;
        }
        const WirePath positionPath = elementPath(pointPath, 0);
        if (shape == PointShape::gain && fractional)
            checkNumber(&point[0], positionPath, true);
        else
            checkInteger(&point[0], positionPath, true);

        const WirePath valuePath = elementPath(pointPath, 1);
        switch (shape) {
            case PointShape::gain:
                checkGainOrSilence(point[1], valuePath);
                break;
            case PointShape::integer:
                checkIntegerRange(*checkInteger(&point[1], valuePath, true), minimum, maximum,
                                  valuePath);
                break;
            case PointShape::toggle: {
                const std::int64_t toggle = *checkInteger(&point[1], valuePath, true);
                if (toggle != 0 && toggle != 1)
                    failValue(valuePath, "must be 0 or 1");
                break;
            }
        }
        if (count == 3)
            checkInteger(&point[2], elementPath(pointPath, 2), true);
    }
}

}  // namespace

void checkGainPoints(Value value, const WirePath& path, bool fractionalPositions) {
    checkPoints(value, path, PointShape::gain, fractionalPositions, 0, 0);
}

void checkIntegerPoints(Value value, const WirePath& path, std::int64_t minimum,
                        std::int64_t maximum) {
    checkPoints(value, path, PointShape::integer, false, minimum, maximum);
}

void checkTogglePoints(Value value, const WirePath& path) {
    checkPoints(value, path, PointShape::toggle, false, 0, 1);
}

// ---- Collections

void checkIntegerArray(Value value, const WirePath& path, const std::optional<IntegerRange>& range,
                       bool required) {
    if (value == nullptr) {
        if (required)
            failMissing(path);
        return;
    }
    const JSONArray& elements = requireArray(value, path);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        const WirePath itemPath = elementPath(path, index);
        const std::int64_t item = *checkInteger(&elements[index], itemPath, true);
        if (range)
            checkIntegerRange(item, range->first, range->second, itemPath);
    }
}

void checkStringArray(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONArray& elements = requireArray(value, path);
    for (std::size_t index = 0; index < elements.size(); ++index) {
        if (!elements[index].isString())
            failType(elementPath(path, index), "string");
    }
}

void checkStringMap(Value value, const WirePath& path) {
    if (value == nullptr)
        return;
    const JSONObject& map = requireObject(value, path);
    for (const auto& [key, member] : map) {
        if (!member.isString())
            failType(memberPath(path, key), "string");
    }
}

}  // namespace mavrelund::QVXWireShape
