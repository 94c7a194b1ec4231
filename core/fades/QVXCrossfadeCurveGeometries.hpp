#pragma once

#include "core/model/QVXFadeCurve.hpp"

#include <vector>

namespace mavrelund {

struct QVXSession;

// The crossfade curve geometries of every audio clip of the session, in clip walk order.
std::vector<QVXFadeGeometry> crossfadeCurveGeometries(const QVXSession& session);

}  // namespace mavrelund
