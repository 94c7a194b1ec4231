#pragma once

#include "core/model/QVXFlatPanSourceState.hpp"
#include "core/model/QVXPanPoint.hpp"
#include "platform/Error.hpp"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace mavrelund {

// Turns the raw knots of a flat pan source state into the session's pan curves, and decides
// whether stored knots still give the curve the session now carries: only then may a writer
// write the source's own knots.
namespace QVXFlatPanCurveProjection {

// A knot that breaks the rules of its law; nothing is partly returned.
class SourceError final : public Error {
  public:
    enum class Case { invalidPoint };

    static SourceError invalidPoint(std::int64_t index);

    Case errorCase() const { return Case::invalidPoint; }
    // The position of the first offending knot in its list.
    std::int64_t index() const { return index_; }

    bool operator==(const SourceError& other) const { return index_ == other.index_; }

  private:
    explicit SourceError(std::int64_t index);

    std::int64_t index_ = 0;
};

// The knots with their values held within lower...upper and, on each straight segment that
// crosses a bound, the crossing point added, so the saturated curve keeps its corners.
// Knots need a non-negative position, a finite value and positions that do not decrease.
std::vector<QVXFlatPanCurvePoint> clamp(const std::vector<QVXFlatPanCurvePoint>& knots,
                                        double lower, double upper);

// The pan curve that `knots` give under `law`.
std::vector<QVXPanPoint> panCurve(const std::vector<QVXFlatPanCurvePoint>& knots,
                                  QVXFlatPanSourceState::Law law);

// The left and right pan curves driven by a balance control (-100 left ... 100 right).
std::pair<std::vector<QVXPanPoint>, std::vector<QVXPanPoint>> balanceCurves(
    const std::vector<QVXFlatPanCurvePoint>& balance);

// `knots` when they are under `expectedLaw` and still project to exactly `curve`; else none.
std::optional<std::vector<QVXFlatPanCurvePoint>> matchingSourceLane(
    const std::optional<std::vector<QVXPanPoint>>& curve,
    const std::optional<std::vector<QVXFlatPanCurvePoint>>& knots, QVXFlatPanSourceState::Law law,
    QVXFlatPanSourceState::Law expectedLaw);

// The balance knots of `state` when they still give exactly the `left` and `right` curves;
// else none.
std::optional<std::vector<QVXFlatPanCurvePoint>> matchingBalanceSource(
    const std::optional<std::vector<QVXPanPoint>>& left,
    const std::optional<std::vector<QVXPanPoint>>& right,
    const std::optional<QVXFlatPanSourceState>& state);

}  // namespace QVXFlatPanCurveProjection

}  // namespace mavrelund
