// SPDX-License-Identifier: GPL-3.0-or-later
// The argument is reduced to r = x - k pi/2 with |r| <= pi/4, held as a double-double: by Cody and
// Waite's method with pi/2 in four parts below 2^40 (parts of 33 bits below 2^20), and above that
// by Payne and Hanek's, multiplying the integer significand by a window of the bits of 2/pi. With
// r = a + d, a = j/128, the sine and cosine come from tabulated sin a and cos a and short Taylor
// series in d; the leading terms are summed without error, so that the value before the one
// final rounding is good to about 2^-68. The arc tangent reduces likewise, to |y| <= 1/256
// around j/128, by atan x = atan c + atan((x - c) / (1 + x c)).

#include "trigonometry.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "double_double.h"
#include "trigonometry_tables.h"

// -ffinite-math-only alone would also compile away every std::isfinite of the calculation.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error \
    "the trigonometry relies on IEEE 754 arithmetic in the order written; build without fast-math"
#endif

// The steps of the usual path are forced inline: as calls they pass their pairs through memory,
// which costs more than the arithmetic.
#if defined(__GNUC__)
#define QUORVEL_ALWAYS_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define QUORVEL_ALWAYS_INLINE __forceinline
#else
#define QUORVEL_ALWAYS_INLINE inline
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

// Adding 1.5 * 2^52 rounds a double below 2^51 in magnitude to an integer, held in the low bits
// of the sum: faster than floor() and a conversion, and exact in the default rounding mode.
constexpr double kRoundingShift = 0x1.8p52;

struct NearestInteger {
    double value;
    std::uint64_t low_bits;
};

QUORVEL_ALWAYS_INLINE NearestInteger Nearest(double x) {
    const double shifted = x + kRoundingShift;
    return {shifted - kRoundingShift, std::bit_cast<std::uint64_t>(shifted)};
}

struct Reduced {
    unsigned quadrant;  // k mod 4
    DoubleDouble r;     // x - k pi/2
};

// Below 2^20 the count has at most 20 bits, and its products with 33-bit parts of pi/2 are exact.
constexpr double kShortCodyWaiteLimit = 0x1p20;

QUORVEL_ALWAYS_INLINE Reduced ReduceShortCodyWaite(double x) {
    const NearestInteger k = Nearest(x * t::kTwoOverPi);
    const double kd = k.value;
    // x - kd C1 is exact by Sterbenz's lemma (kd C1 is within a factor 2 of x); the later
    // steps keep their errors exactly, as below.
    const double t1 = x - kd * t::kHalfPiShort1;
    const dd::DoubleDouble s1 = dd::TwoSum(t1, -(kd * t::kHalfPiShort2));
    const dd::DoubleDouble s2 = dd::TwoSum(s1.hi, -(kd * t::kHalfPiShort3));
    const double low = (s1.lo + s2.lo) - kd * t::kHalfPiShort4;
    return {static_cast<unsigned>(k.low_bits & 3), dd::FastTwoSum(s2.hi, low)};
}

Reduced ReduceCodyWaite(double x) {
    const NearestInteger k = Nearest(x * t::kTwoOverPi);
    const double kd = k.value;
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
    return {static_cast<unsigned>(k.low_bits & 3), dd::FastTwoSum(s3.hi, low)};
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
QUORVEL_ALWAYS_INLINE Reduced Reduce(double x) {
    if (x <= kQuarterPi) return {0, {x, 0}};
    if (x < kShortCodyWaiteLimit) return ReduceShortCodyWaite(x);
    if (x < kCodyWaiteLimit) return ReduceCodyWaite(x);
    return ReducePayneHanek(x);
}

// sin r and cos r for |r| <= pi/4 (and a little beyond), before their final rounding. With
// r = a + d, a = j/128 and |d| <= 1/256,
//   sin r = sin a + cos a d + (sin a (cos d - 1) + cos a (sin d - d)),
//   cos r = cos a - sin a d + (cos a (cos d - 1) - sin a (sin d - d)).
// The bracketed corrections are below 2^-17 of the result, so plain doubles hold them to 2^-69;
// the leading terms are summed without error. KernelTerms holds what the two share.
struct KernelTerms {
    double d;
    double r_lo;
    double sin_d_less_d;
    double cos_d_less_1;
    DoubleDouble sin_a;
    DoubleDouble cos_a;
};

QUORVEL_ALWAYS_INLINE KernelTerms Terms(DoubleDouble r) {
    const NearestInteger step_count = Nearest(std::fabs(r.hi) * 128);
    const auto j = static_cast<std::size_t>(step_count.low_bits & 0xFF);
    // The sign of r goes with a and sin a, sin(-a) = -sin a: a product with +-1, exact, and no
    // branch for random arguments to mispredict.
    const double sign = std::copysign(1.0, r.hi);
    const double a = sign * (step_count.value * (1.0 / 128));
    // r.hi - a is exact: r.hi lies within 1/256 of a, and a is 0 or at least 1/128.
    const double d = r.hi - a;
    const double z = d * d;
    const t::SinCos& step = t::kSinCosOfSteps[j];
    return {d,
            r.lo,
            d * z * (t::kSinSeries[0] + z * (t::kSinSeries[1] + z * t::kSinSeries[2])),
            z * (t::kCosSeries[0] + z * (t::kCosSeries[1] + z * t::kCosSeries[2])),
            {sign * step.sin.hi, sign * step.sin.lo},
            {step.cos.hi, step.cos.lo}};
}

// sin r as an unnormalised pair (the low part may reach 2^-17 of the high one). The low part
// of r enters to first order: sin(x + l) = sin x + cos x l, with cos(a + d) = cos a - sin a d.
QUORVEL_ALWAYS_INLINE DoubleDouble SinPart(const KernelTerms& k) {
    const DoubleDouble product = dd::TwoProduct(k.cos_a.hi, k.d);
    const DoubleDouble sum = dd::TwoSum(k.sin_a.hi, product.hi);
    const double low = (k.cos_a.hi - k.sin_a.hi * k.d) * k.r_lo;
    const double correction = (k.sin_a.hi * k.cos_d_less_1 + k.cos_a.hi * k.sin_d_less_d) +
                              (((product.lo + k.cos_a.lo * k.d) + low) + k.sin_a.lo);
    return {sum.hi, sum.lo + correction};
}

// cos r, likewise.
QUORVEL_ALWAYS_INLINE DoubleDouble CosPart(const KernelTerms& k) {
    const DoubleDouble product = dd::TwoProduct(k.sin_a.hi, k.d);
    const DoubleDouble sum = dd::TwoSum(k.cos_a.hi, -product.hi);
    const double low = (k.sin_a.hi + k.cos_a.hi * k.d) * k.r_lo;
    const double correction = (k.cos_a.hi * k.cos_d_less_1 - k.sin_a.hi * k.sin_d_less_d) +
                              (((-product.lo - k.sin_a.lo * k.d) - low) + k.cos_a.lo);
    return {sum.hi, sum.lo + correction};
}

QUORVEL_ALWAYS_INLINE double Round(DoubleDouble x) {
    return x.hi + x.lo;
}

// The arc tangent works from a step c = j/128 near u = x (for x <= 1) or u = 1/x (beyond), and
// y = (u - c) / (1 + u c), so that atan u = atan c + y + (atan y - y) with |y| <= 1/256 and the
// last term below 2^-17 of y.
struct AtanReduced {
    int j;
    DoubleDouble y;
};

// x c exactly, for c = j/128 with j <= 128 (at most 8 significant bits): the products of c with x
// less its last 8 bits and with those bits are both exact, so no general split is needed.
QUORVEL_ALWAYS_INLINE DoubleDouble TimesStep(double x, double c) {
    const double x_high = std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) & ~0xFFull);
    return {x_high * c, (x - x_high) * c};
}

AtanReduced ReduceAtanUpToOne(double x) {
    const NearestInteger step = Nearest(x * 128);
    const auto j = static_cast<int>(step.low_bits & 0xFF);
    if (j == 0) return {0, {x, 0}};
    const double c = step.value * (1.0 / 128);
    // x - c is exact: x lies within 1/256 of c >= 1/128.
    const DoubleDouble product = TimesStep(x, c);
    const DoubleDouble denominator = dd::FastTwoSum(1, product.hi);
    // The division starts from 1 + x c to double precision, without waiting for the pair.
    return {j, dd::DivideByInverse({x - c, 0},
                                   dd::FastTwoSum(denominator.hi, denominator.lo + product.lo),
                                   1 / (1 + x * c))};
}

// For x > 1, with u = 1/x: y = (1 - c x) / (x + c), one division.
AtanReduced ReduceAtanBeyondOne(double x) {
    const double q = 1 / x;
    const NearestInteger step = Nearest(q * 128);
    const auto j = static_cast<int>(step.low_bits & 0xFF);
    if (j == 0) {
        // y = 1/x as a pair. Past 2^60 its low part is below 2^-113 of the result and would only
        // risk overflow in the split, so it is dropped.
        if (!(x < 0x1p60)) return {0, {q, 0}};
        const DoubleDouble p = dd::TwoProduct(q, x);
        return {0, dd::FastTwoSum(q, ((1 - p.hi) - p.lo) * q)};
    }
    const double c = step.value * (1.0 / 128);
    // c x lies in [2/3, 2], so 1 - c x is exact by Sterbenz's lemma.
    const DoubleDouble product = TimesStep(x, c);
    return {j, dd::DivideByInverse(dd::TwoSum(1 - product.hi, -product.lo), dd::TwoSum(x, c),
                                   1 / (x + c))};
}

// atan y - y for |y| <= 1/256.
QUORVEL_ALWAYS_INLINE double AtanSeries(double y) {
    const double z = y * y;
    return y * z *
           (t::kAtanSeries[0] +
            z * (t::kAtanSeries[1] + z * (t::kAtanSeries[2] + z * t::kAtanSeries[3])));
}

// +1 and -1 by an index, to set signs without a branch.
constexpr double kSigns[2] = {1, -1};

}  // namespace

double Sin(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kSinIsX) return x;
    const Reduced reduced = Reduce(ax);
    const KernelTerms terms = Terms(reduced.r);
    // sin(r + pi/2) = cos r, sin(r + pi) = -sin r, and sin(-x) = -sin x.
    const double value = Round((reduced.quadrant & 1) != 0 ? CosPart(terms) : SinPart(terms));
    const unsigned negative = ((reduced.quadrant >> 1) ^ static_cast<unsigned>(x < 0)) & 1;
    return kSigns[negative] * value;
}

double Cos(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kCosIsOne) return 1;
    const Reduced reduced = Reduce(ax);
    const KernelTerms terms = Terms(reduced.r);
    // cos(r + pi/2) = -sin r and cos(r + pi) = -cos r.
    const double value = Round((reduced.quadrant & 1) != 0 ? SinPart(terms) : CosPart(terms));
    return kSigns[((reduced.quadrant + 1) >> 1) & 1] * value;
}

double Tan(double x) {
    const double ax = std::fabs(x);
    if (!(ax <= 0x1.fffffffffffffp1023)) return x - x;
    if (ax < kTanIsX) return x;
    const Reduced reduced = Reduce(ax);
    const DoubleDouble r = reduced.r;
    // tan r = (T + t) / (1 - T t) with T = tan a from the table and t = tan(d + r.lo), a = j/128
    // signed as r. For j > 0, |T| >= tan(1/128) is more than twice |t|, so T + t cannot cancel.
    const NearestInteger step = Nearest(std::fabs(r.hi) * 128);
    const auto j = static_cast<std::size_t>(step.low_bits & 0xFF);
    const double sign = std::copysign(1.0, r.hi);
    const double d = r.hi - sign * (step.value * (1.0 / 128));
    const double z = d * d;
    const double tan_d_less_d =
        d * z *
        (t::kTanSeries[0] + z * (t::kTanSeries[1] + z * (t::kTanSeries[2] + z * t::kTanSeries[3])));
    const double tan_a = sign * t::kTanOfSteps[j].hi;
    const double tan_a_lo = sign * t::kTanOfSteps[j].lo;
    const double t_rest = r.lo + tan_d_less_d;  // t = d + t_rest
    const DoubleDouble sum = dd::TwoSum(tan_a, d);
    const DoubleDouble numerator = dd::FastTwoSum(sum.hi, sum.lo + (tan_a_lo + t_rest));
    // 1 - T t, with T d to within 2^-79: the head of T (26 bits) times the halves of d exactly,
    // its tail times d rounded. The pair is left unnormalised, its low part below 2^-25, which
    // the division below takes as it is.
    const double head = dd::Head(tan_a);
    const dd::DoubleDouble d_halves = dd::Split(d);
    const DoubleDouble one_less = dd::FastTwoSum(1, -(head * d_halves.hi));
    const DoubleDouble denominator = {
        one_less.hi, one_less.lo - (head * d_halves.lo +
                                    ((tan_a - head) * d + (tan_a * t_rest + tan_a_lo * d)))};
    // tan(r + pi/2) = -1 / tan r. The division starts from the divisor to double precision,
    // without waiting for the pair. Its first quotient is cut to 26 bits, so that its products
    // with the halves of the divisor are exact and the remainder needs no full product; the
    // quotient is good to about 2^-76, and the sum of its two parts is the one final rounding.
    const bool odd = (reduced.quadrant & 1) != 0;
    const DoubleDouble top = odd ? denominator : numerator;
    const DoubleDouble bottom = odd ? numerator : denominator;
    const double inverse = 1 / (odd ? tan_a + (d + t_rest) : 1 - tan_a * (d + t_rest));
    const double q1 = dd::Head(top.hi * inverse);
    const dd::DoubleDouble bottom_halves = dd::Split(bottom.hi);
    const double remainder =
        (((top.hi - q1 * bottom_halves.hi) - q1 * bottom_halves.lo) + top.lo) - q1 * bottom.lo;
    const unsigned negative = (static_cast<unsigned>(odd) ^ static_cast<unsigned>(x < 0)) & 1;
    return kSigns[negative] * (q1 + remainder * inverse);
}

double Atan(double x) {
    const double ax = std::fabs(x);
    if (std::isnan(x)) return x + x;
    if (ax < kAtanIsX) return x;
    double value;
    if (ax <= 1) {
        // atan c + y + (atan y - y).
        const AtanReduced reduced = ReduceAtanUpToOne(ax);
        const t::Pair& centre = t::kAtanOfSteps[reduced.j];
        const DoubleDouble sum = dd::TwoSum(centre.hi, reduced.y.hi);
        value = sum.hi + (sum.lo + ((AtanSeries(reduced.y.hi) + reduced.y.lo) + centre.lo));
    } else {
        // atan x = pi/2 - atan(1/x) = (pi/2 - atan c) - y - (atan y - y).
        const AtanReduced reduced = ReduceAtanBeyondOne(ax);
        const t::Pair& centre = t::kHalfPiLessAtanOfSteps[reduced.j];
        const DoubleDouble sum = dd::TwoSum(centre.hi, -reduced.y.hi);
        value = sum.hi + (sum.lo + ((-AtanSeries(reduced.y.hi) - reduced.y.lo) + centre.lo));
    }
    return x < 0 ? -value : value;
}

}  // namespace quorvel::trig
