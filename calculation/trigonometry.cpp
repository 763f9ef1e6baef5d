// SPDX-License-Identifier: GPL-3.0-or-later
// The argument is reduced to r = x - k pi/2 with |r| <= pi/4, held as a double-double: by Cody and
// Waite's method with pi/2 in four parts below 2^40, and by Payne and Hanek's, multiplying the
// integer significand by a window of the bits of 2/pi, above. Taylor polynomials on r then give
// the sine and cosine; their leading steps run in double-double so that the sum before the one
// final rounding is good to about 2^-70. The arc tangent reduces to |y| <= 1/32 around j/16 by
// atan x = atan c + atan((x - c) / (1 + x c)).

#include "trigonometry.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "double_double.h"
#include "trigonometry_tables.h"

#if defined(__FAST_MATH__)
#error \
    "the trigonometry relies on IEEE 754 arithmetic in the order written; build without fast-math"
#endif

namespace quorvel::trig {
namespace {

using dd::DoubleDouble;
namespace t = trig_tables;

constexpr DoubleDouble Pair(t::Pair p) {
    return {p.hi, p.lo};
}

// Below these magnitudes the first term of the series is the correctly rounded result.
constexpr double kSinIsX = 0x1p-26;
constexpr double kCosIsOne = 0x1p-27;
constexpr double kTanIsX = 0x1p-27;
constexpr double kAtanIsX = 0x1p-27;
// pi/4 rounded down: no reduction at or below it.
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Up to here kd * C1 is exact in two doubles and x * 2/pi finds the nearest quarter turn.
constexpr double kCodyWaiteLimit = 0x1p40;

struct Reduced {
    unsigned quadrant;  // k mod 4
    DoubleDouble r;     // x - k pi/2
};

Reduced ReduceCodyWaite(double x) {
    const double kd = std::floor(x * t::kTwoOverPi + 0.5);
    // x - kd C1 is a multiple of 2^-53 below 2 in magnitude, so it is a double: the two
    // subtractions below give it exactly (the first by Sterbenz's lemma).
    const DoubleDouble p1 = dd::TwoProduct(kd, t::kHalfPi1);
    const double t1 = (x - p1.hi) - p1.lo;
    const DoubleDouble p2 = dd::TwoProduct(kd, t::kHalfPi2);
    const DoubleDouble p3 = dd::TwoProduct(kd, t::kHalfPi3);
    // Near a multiple of pi/2 the leading terms cancel; each step keeps its error exactly, so
    // what is left is right to about 2^-160 whatever the size of the remainder.
    const DoubleDouble s1 = dd::TwoSum(t1, -p2.hi);
    const DoubleDouble s2 = dd::TwoSum(s1.hi, -p2.lo);
    const DoubleDouble s3 = dd::TwoSum(s2.hi, -p3.hi);
    const double low = ((s1.lo + s2.lo) + s3.lo) - (p3.lo + kd * t::kHalfPi4);
    return {static_cast<unsigned>(static_cast<std::int64_t>(kd) & 3), dd::FastTwoSum(s3.hi, low)};
}

// The 32-bit word of the bits of 2/pi that holds bit `position` (0 is the first table bit).
std::uint32_t WindowWord(int position) {
    const int word = position / 32;
    const int shift = position % 32;
    const std::uint32_t high = t::kTwoOverPiBits[word];
    if (shift == 0) return high;
    return (high << shift) | (t::kTwoOverPiBits[word + 1] >> (32 - shift));
}

Reduced ReducePayneHanek(double x) {
    // x = m 2^e with m an integer of 53 bits (x is normal here).
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int e = static_cast<int>(bits >> 52) - 1075;
    const std::uint64_t m = (bits & 0xFFFFFFFFFFFFFull) | (1ull << 52);

    // Bits of 2/pi with weight 2^-i for i <= e - 2 add multiples of 4 to x * 2/pi and are left
    // out; the 256 from i = e - 1 on leave an error below 2^-200 of a quarter turn. With W that
    // window as an integer, x * 2/pi = m W 2^-254 modulo 4.
    constexpr int kWords = 8;
    std::uint32_t window[kWords];        // least significant first
    const int first = 64 + (e - 1) - 1;  // the table starts with 64 zero bits
    for (int j = 0; j < kWords; ++j) window[kWords - 1 - j] = WindowWord(first + 32 * j);

    // Q = m W in ten words of 32 bits, least significant first.
    std::uint32_t q[kWords + 2] = {};
    const std::uint64_t m_parts[2] = {m & 0xFFFFFFFFu, m >> 32};
    for (int i = 0; i < 2; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < kWords; ++j) {
            const std::uint64_t sum = m_parts[i] * window[j] + q[i + j] + carry;
            q[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        for (int j = i + kWords; carry != 0 && j < kWords + 2; ++j) {
            const std::uint64_t sum = static_cast<std::uint64_t>(q[j]) + carry;
            q[j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
    }

    // Bits 254 and 255 are k mod 4; the 254 below them the fraction of a quarter turn.
    unsigned quadrant = q[7] >> 30;
    q[7] &= 0x3FFFFFFFu;
    bool negative = false;
    if (q[7] & 0x20000000u) {
        // A fraction of a half or more is the next quarter turn less the rest.
        negative = true;
        quadrant = (quadrant + 1) & 3;
        std::uint64_t borrow = 0;
        for (int j = 0; j < kWords; ++j) {
            const std::uint64_t difference = 0 - static_cast<std::uint64_t>(q[j]) - borrow;
            q[j] = static_cast<std::uint32_t>(difference);
            borrow = (difference >> 32) & 1;
        }
        q[7] &= 0x3FFFFFFFu;
    }

    // The leading 106 bits of the fraction as two doubles. No double lies closer to a multiple
    // of pi/2 than about 2^-62, so the leading word is one of the top two.
    int top = kWords - 1;
    while (top > 3 && q[top] == 0) --top;
    const auto word = [&q](int index) -> std::uint64_t { return index >= 0 ? q[index] : 0; };
    std::uint64_t a = (word(top) << 32) | word(top - 1);
    std::uint64_t b = (word(top - 2) << 32) | word(top - 3);
    const int lz = a == 0 ? 63 : std::countl_zero(a);
    if (lz > 0) {
        a = (a << lz) | (b >> (64 - lz));
        b <<= lz;
    }
    const int scale = 32 * (top - 3) - lz - 254;
    const DoubleDouble fraction = dd::FastTwoSum(
        std::ldexp(static_cast<double>(a >> 11), scale + 75),
        std::ldexp(static_cast<double>(((a & 0x7FFu) << 42) | (b >> 22)), scale + 22));
    DoubleDouble r = dd::Multiply(fraction, Pair(t::kHalfPi));
    if (negative) r = dd::Negate(r);
    return {quadrant, r};
}

// x >= 0 and finite.
Reduced Reduce(double x) {
    if (x <= kQuarterPi) return {0, {x, 0}};
    if (x < kCodyWaiteLimit) return ReduceCodyWaite(x);
    return ReducePayneHanek(x);
}

// sin r and cos r for |r| <= pi/4 (and a little beyond), before their final rounding. With
// r = a + d, a = j/128 and |d| <= 1/256,
//   sin r = sin a + cos a d + (sin a (cos d - 1) + cos a (sin d - d)),
//   cos r = cos a - sin a d + (cos a (cos d - 1) - sin a (sin d - d)).
// The bracketed corrections are below 2^-17 of the result, so plain doubles hold them to 2^-69;
// the leading terms are summed without error.
struct SinCosPair {
    DoubleDouble sin, cos;
};

SinCosPair SinCosKernel(DoubleDouble r, bool want_sin, bool want_cos) {
    const double rounded = std::fabs(r.hi) * 128 + 0.5;
    const int j = static_cast<int>(rounded);
    const double a = std::copysign(j / 128.0, r.hi);
    // r.hi - a is exact: r.hi lies within 1/256 of a, and a is 0 or at least 1/128.
    const double d = r.hi - a;
    const double z = d * d;
    const double sin_d_less_d =
        d * z * (t::kSinSeries[0] + z * (t::kSinSeries[1] + z * t::kSinSeries[2]));
    const double cos_d_less_1 =
        z * (t::kCosSeries[0] + z * (t::kCosSeries[1] + z * t::kCosSeries[2]));
    const t::SinCos& step = t::kSinCosOfSteps[j];
    // sin(-a) = -sin a.
    const DoubleDouble sin_a = r.hi < 0 ? DoubleDouble{-step.sin.hi, -step.sin.lo}
                                        : DoubleDouble{step.sin.hi, step.sin.lo};
    const DoubleDouble cos_a{step.cos.hi, step.cos.lo};
    // The low part of r enters to first order: sin(x + l) = sin x + cos x l, with cos(a + d)
    // taken as cos a - sin a d, and likewise for the cosine.
    SinCosPair result{};
    if (want_sin) {
        const DoubleDouble product = dd::TwoProduct(cos_a.hi, d);
        const DoubleDouble sum = dd::TwoSum(sin_a.hi, product.hi);
        const double low = (cos_a.hi - sin_a.hi * d) * r.lo;
        const double correction = (sin_a.hi * cos_d_less_1 + cos_a.hi * sin_d_less_d) +
                                  (((product.lo + cos_a.lo * d) + low) + sin_a.lo);
        result.sin = dd::FastTwoSum(sum.hi, sum.lo + correction);
    }
    if (want_cos) {
        const DoubleDouble product = dd::TwoProduct(sin_a.hi, d);
        const DoubleDouble sum = dd::TwoSum(cos_a.hi, -product.hi);
        const double low = (sin_a.hi + cos_a.hi * d) * r.lo;
        const double correction = (cos_a.hi * cos_d_less_1 - sin_a.hi * sin_d_less_d) +
                                  (((-product.lo - sin_a.lo * d) - low) + cos_a.lo);
        result.cos = dd::FastTwoSum(sum.hi, sum.lo + correction);
    }
    return result;
}

double Round(DoubleDouble x) {
    return x.hi + x.lo;
}

// atan u for 0 <= u <= 1: with c = j/128 the nearest step and y = (u - c) / (1 + u c), |y| is at
// most 1/256 and atan u = atan c + y + (atan y - y), the last below 2^-17 of y.
DoubleDouble AtanOfUnitRange(DoubleDouble u) {
    const int j = static_cast<int>(u.hi * 128 + 0.5);
    DoubleDouble y = u;
    if (j != 0) {
        const double c = j / 128.0;
        // u.hi - c is exact: u.hi is within 1/256 of c >= 1/128.
        const DoubleDouble numerator = dd::TwoSum(u.hi - c, u.lo);
        const DoubleDouble product = dd::TwoProduct(u.hi, c);
        const DoubleDouble denominator = dd::FastTwoSum(1, product.hi);
        y = dd::Divide(numerator,
                       dd::FastTwoSum(denominator.hi, denominator.lo + (product.lo + u.lo * c)));
    }
    const double z = y.hi * y.hi;
    const double atan_y_less_y =
        y.hi * z *
        (t::kAtanSeries[0] +
         z * (t::kAtanSeries[1] + z * (t::kAtanSeries[2] + z * t::kAtanSeries[3])));
    const t::Pair& centre = t::kAtanOfSteps[j];
    const DoubleDouble sum = dd::TwoSum(centre.hi, y.hi);
    return dd::FastTwoSum(sum.hi, sum.lo + ((atan_y_less_y + y.lo) + centre.lo));
}

}  // namespace

double Sin(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kSinIsX) return x;
    const Reduced reduced = Reduce(ax);
    const bool odd = (reduced.quadrant & 1) != 0;
    const SinCosPair kernel = SinCosKernel(reduced.r, !odd, odd);
    const double magnitude = Round(odd ? kernel.cos : kernel.sin);
    // sin(-x) = -sin x, and the half turns change the sign.
    return ((reduced.quadrant & 2) != 0) != (x < 0) ? -magnitude : magnitude;
}

double Cos(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kCosIsOne) return 1;
    const Reduced reduced = Reduce(ax);
    const bool odd = (reduced.quadrant & 1) != 0;
    const SinCosPair kernel = SinCosKernel(reduced.r, odd, !odd);
    const double magnitude = Round(odd ? kernel.sin : kernel.cos);
    // cos(x + pi/2) = -sin x and cos(x + pi) = -cos x.
    return ((reduced.quadrant + 1) & 2) != 0 ? -magnitude : magnitude;
}

double Tan(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kTanIsX) return x;
    const Reduced reduced = Reduce(ax);
    const SinCosPair kernel = SinCosKernel(reduced.r, true, true);
    const DoubleDouble s = kernel.sin;
    const DoubleDouble c = kernel.cos;
    // tan(x + pi/2) = -cos x / sin x; the quotient of the unrounded pair is rounded once.
    const double magnitude =
        (reduced.quadrant & 1) != 0 ? -Round(dd::Divide(c, s)) : Round(dd::Divide(s, c));
    return x < 0 ? -magnitude : magnitude;
}

double Atan(double x) {
    const double ax = std::fabs(x);
    if (std::isnan(x)) return x + x;
    if (ax < kAtanIsX) return x;
    DoubleDouble value;
    if (ax <= 1) {
        value = AtanOfUnitRange({ax, 0});
    } else {
        // atan x = pi/2 - atan(1/x), with 1/x as a pair. Past 2^60 its low part is below
        // 2^-113 of the result and would only risk overflow in the split, so it is dropped.
        const double q = 1 / ax;
        DoubleDouble reciprocal{q, 0};
        if (ax < 0x1p60) {
            const DoubleDouble p = dd::TwoProduct(q, ax);
            reciprocal = dd::FastTwoSum(q, ((1 - p.hi) - p.lo) * q);
        }
        value = dd::Add(Pair(t::kHalfPi), dd::Negate(AtanOfUnitRange(reciprocal)));
    }
    const double magnitude = Round(value);
    return x < 0 ? -magnitude : magnitude;
}

}  // namespace quorvel::trig
