#pragma once

#include "platform/FieldList.hpp"

namespace mavrelund {

// Operations on the source windows of clips in floating-point samples.
namespace QVXSourceWindowProjection {

// A source window: where it starts in the source, how long it is, and the exact timeline
// start of the clip that plays it.
struct Window {
    double sourceIn = 0.0;
    double duration = 0.0;
    double exactStart = 0.0;

    bool operator==(const Window&) const = default;
};
MAVRELUND_FIELDS(Window, sourceIn, duration, exactStart)

}  // namespace QVXSourceWindowProjection

}  // namespace mavrelund
