#pragma once

// Numbers as the target passes write them, independent of the locale: the shortest decimal
// that reads back to the same double, with at least one digit after the point, for identity
// and occurrence strings ("-1.0", "-4.5"); and a fixed number of decimals, as printf's "%.2f"
// in the C locale, for message sentences.

#include <string>

namespace mavrelund {

// The shortest round-trip form with at least one fractional digit; "nan", "inf" and "-inf"
// for values that are not finite.
std::string occurrenceNumberText(double value);

// `decimals` digits after the point, rounded as printf does; "nan", "inf", "-inf" otherwise.
std::string fixedNumberText(double value, int decimals);

}  // namespace mavrelund
