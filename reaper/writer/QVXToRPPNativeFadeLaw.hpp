#pragma once

// The native fade law of REAPER output: whether a fade curve drawn as sampled geometry (the
// knots of the source's gain curve) has a proven REAPER equivalent, a shape family with a
// curvature over the part of the fade in which the gain moves. The REAPER adapter exposes it
// as its own static operation; the owner preparation uses it before any adapter exists.

#include <optional>

namespace mavrelund {

struct QVXFadeCurve;

// A REAPER fade proven for a sampled curve.
struct NativeReaperFade {
    // The REAPER fade shape number (0 or 5 in practice).
    double family = 0;
    // The length of the part of the frame in which the gain moves, in samples.
    double activeLengthSamples = 0;
    double curvature = 0;

    bool operator==(const NativeReaperFade&) const = default;
};

namespace QVXToRPPNativeFadeLaw {

// The REAPER fade of `curve` (fade-in or incoming side when `isFadeIn`), or none when the
// curve has no geometry and its ordinary fields apply. Throws QVXError::invalidValue under
// "session.crossfadeCurves.geometry", naming the reason, when the geometry has no proven
// REAPER family.
std::optional<NativeReaperFade> nativeReaperFade(const QVXFadeCurve& curve, bool isFadeIn);

}  // namespace QVXToRPPNativeFadeLaw
}  // namespace mavrelund
