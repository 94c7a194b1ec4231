#pragma once

#include "core/model/QVXPitchState.hpp"
#include "core/model/QVXSourceTimeCurve.hpp"
#include "core/model/QVXStretchAlgorithm.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace mavrelund {

// The checks that the model validation and the wire-shape checker run on a clip's warp,
// stretch and pitch records. Each takes the JSON path of the record, throws QVXError
// invalidValue at the first rule broken and otherwise returns.

// An exact coordinate passes when absent, or when it is finite and its nearest-even integer
// view fits 64 bits and equals `integer`.
void validateExactCurveCoordinate(std::optional<double> exact, std::int64_t integer,
                                  const std::string& path);

// A non-negative source start, a first point at offset 0, exact twins that match their
// integers, a non-negative exact origin, and source offsets that never decrease (integer
// and exact alike). Positions may go in any order.
void validateSourceTimeCurve(const std::string& path, const QVXSourceTimeCurve& curve);

// With a native setting: a non-empty identifier, no key both numeric and text, finite
// numbers.
void validateStretchAlgorithm(const std::string& path, const QVXStretchAlgorithm& algorithm);

// With native components: two finite values for "ptx", one for "rpp" and "steinberg".
void validatePitchState(const std::string& path, const QVXPitchState& state);

}  // namespace mavrelund
