#pragma once

// One fade curve with every field away from its default, shared by the tests that code or
// check curves in more than one layer.

#include "core/model/QVXFadeCurve.hpp"

namespace mavrelund {

inline QVXFadeCurve shapedCurve() {
    QVXFadeCurve curve;
    curve.startFraction = 0.25;
    curve.endTrimFraction = 0.125;
    curve.curveSlope = "s_curve";
    curve.shape = -2;
    curve.curvature = 0.5;
    curve.curvatureIsKnown = true;
    curve.rppFamily = 1.5;
    curve.geometry = QVXFadeGeometry{
        0, 480, "spline", {{0, 0}, {240, 0.5}, {240, 0.75}, {480, 1}}, {0, 1, 0, 1}, 0.5};
    return curve;
}

}  // namespace mavrelund
