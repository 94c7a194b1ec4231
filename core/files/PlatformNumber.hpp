#pragma once

namespace mavrelund {

class JSONNumber;
class JSONValue;

// Classifying numbers of the JSON value tree as the JSON readers need them.
namespace PlatformNumber {

// The number as a double. A number read from a document is parsed from its decimal text,
// which gives the correctly rounded double (NaN when the text does not parse); any other
// number gives its plain double value.
double exactDouble(const JSONNumber& number);

// Whether the value is a JSON boolean.
bool isBoolean(const JSONValue& value);

// Whether the number is of the floating kind.
bool isFloatingPoint(const JSONNumber& number);

}  // namespace PlatformNumber
}  // namespace mavrelund
