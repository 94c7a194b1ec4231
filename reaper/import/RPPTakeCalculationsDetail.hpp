#pragma once

// Number comparisons the item projection shares between its calculations and its assembly.
namespace mavrelund::RPPToQVXItemProjection {

// 2^(exponent - 52) for a normal x, the smallest positive double for zero and subnormals.
double unitInLastPlace(double x);

// |x - y| <= 8 x the larger unit in the last place of the two.
bool equalWithinEightUlps(double x, double y);

}  // namespace mavrelund::RPPToQVXItemProjection
