// SPDX-License-Identifier: GPL-3.0-or-later
// Unevaluated sums of two doubles, hi + lo with |lo| at most half an ulp of hi, and the few
// error-free steps the trigonometry builds on. Every step here is exact or rounds once in a way
// IEEE 754 fixes, so the results are the same bits on every conforming platform.

#pragma once

#include <bit>
#include <cstdint>
#if defined(__FMA__)
#include <cmath>
#endif

namespace quorvel::dd {

struct DoubleDouble {
    double hi;
    double lo;
};

/// a + b exactly, given |a| >= |b| or a == 0.
inline DoubleDouble FastTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

/// a + b exactly, whatever their magnitudes.
inline DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

/// x as hi + lo, each of at most 26 significant bits, so that products of halves are exact
/// (Veltkamp's split), barring overflow.
inline DoubleDouble Split(double x) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double t = kSplitter * x;
    const double hi = t - (t - x);
    return {hi, x - hi};
}

/// x cut to its leading 26 significant bits: its products with the halves of a split are exact.
inline double Head(double x) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~((std::uint64_t{1} << 27) - 1));
}

/// a * b exactly, barring overflow and underflow.
inline DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
#if defined(__FMA__)
    // The fused instruction gives the same exact error as the split below, faster.
    return {p, std::fma(a, b, -p)};
#else
    // Dekker's product of the halves.
    const DoubleDouble x = Split(a);
    const DoubleDouble y = Split(b);
    return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
#endif
}

/// x * y, to about 2^-104 relative.
inline DoubleDouble Multiply(DoubleDouble x, DoubleDouble y) {
    const DoubleDouble p = TwoProduct(x.hi, y.hi);
    return FastTwoSum(p.hi, p.lo + (x.hi * y.lo + x.lo * y.hi));
}

/// x / y for normalised pairs, given 1 / y.hi to within a few ulps: about 2^-104 relative. The
/// inverse may come from an estimate of y ready before the pair itself.
inline DoubleDouble DivideByInverse(DoubleDouble x, DoubleDouble y, double inverse) {
    const double q1 = x.hi * inverse;
    // The remainder x - q1 y: q1 y is within a few ulps of x.hi, so x.hi - p.hi is exact.
    const DoubleDouble p = TwoProduct(q1, y.hi);
    const double remainder = (((x.hi - p.hi) - p.lo) + x.lo) - q1 * y.lo;
    return FastTwoSum(q1, remainder * inverse);
}

/// x / y for normalised pairs, to about 2^-104 relative, with a single division.
inline DoubleDouble Divide(DoubleDouble x, DoubleDouble y) {
    return DivideByInverse(x, y, 1 / y.hi);
}

/// -x.
inline DoubleDouble Negate(DoubleDouble x) {
    return {-x.hi, -x.lo};
}

}  // namespace quorvel::dd
