#pragma once

// The keyed form of the fade curve records and of the source time curve: each record as a JSON
// object keyed by its field names, the QVX codec's object where the document has one (the
// curve slot, an array there, is an object here). Optional fields are written only when
// present. Unlike the document, the keyed form refuses numbers it cannot carry: a NaN or
// infinite number throws QVXError::nonFiniteValue. `decodeKeyed` reads each form back.

#include "platform/json/JSONValue.hpp"

namespace mavrelund {

struct QVXCrossfadeCurves;
struct QVXCurveSlot;
struct QVXFadeCurve;
struct QVXFadeSourceCurve;
struct QVXSourceTimeCurve;
struct QVXTransitionSourceCurves;

JSONValue encodeKeyed(const QVXFadeSourceCurve& curve);
JSONValue encodeKeyed(const QVXTransitionSourceCurves& curves);
JSONValue encodeKeyed(const QVXCurveSlot& slot);
JSONValue encodeKeyed(const QVXFadeCurve& curve);
JSONValue encodeKeyed(const QVXCrossfadeCurves& curves);
JSONValue encodeKeyed(const QVXSourceTimeCurve& curve);

}  // namespace mavrelund
