#pragma once

namespace mavrelund {

// The pan law of the session: a centre depth in dB, or the equal-power law.
struct QVXSessionPanLaw {
    enum class Kind { depthDB, equalPower };

    Kind kind = Kind::equalPower;
    // depthDB only.
    double depth = 0;

    static QVXSessionPanLaw depthDB(double depth) { return {Kind::depthDB, depth}; }
    static QVXSessionPanLaw equalPower() { return {Kind::equalPower, 0}; }

    // The depth in dB: the depthDB value, -3 for the equal-power law.
    double effectiveDepthDB() const { return kind == Kind::depthDB ? depth : -3.0; }

    // Same case, and for depthDB depths equal as doubles (NaN equals nothing, 0 equals -0).
    // depthDB(-3) is not the equal-power law although both are -3 dB deep.
    bool operator==(const QVXSessionPanLaw& other) const {
        if (kind != other.kind)
            return false;
        return kind == Kind::equalPower || depth == other.depth;
    }
};

}  // namespace mavrelund
