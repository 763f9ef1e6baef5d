// SPDX-License-Identifier: GPL-3.0-or-later
// Over many random arguments, each result lies within one ulp of glibc's long double function
// (64-bit significand) rounded to double: an independent implementation, checked on arguments
// no table chose.

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "random_arguments.h"
#include "trigonometry.h"

#ifndef QUORVEL_TRIG_PROPERTY_COUNT
#define QUORVEL_TRIG_PROPERTY_COUNT 1000000
#endif

namespace quorvel::trig {
namespace {

#if defined(__GLIBC__) && LDBL_MANT_DIG == 64
// The position of x on a line where neighbouring doubles are one apart.
std::int64_t Ordinal(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
}

struct Function {
    const char* name;
    double (*ours)(double);
    long double (*reference)(long double);
};

TEST(TrigonometryProperty, StaysWithinOneUlpOfGlibcLongDoubleOnRandomArguments) {
    const Function functions[] = {
        {"sin", Sin, sinl}, {"cos", Cos, cosl}, {"tan", Tan, tanl}, {"atan", Atan, atanl}};
    std::mt19937_64 random(0x51A7);
    for (const Function& function : functions) {
        long long apart = 0;
        for (int i = 0; i < QUORVEL_TRIG_PROPERTY_COUNT; ++i) {
            const double x = quorvel::test_support::RandomArgument(random, i % 3);
            const double got = function.ours(x);
            const auto expected = static_cast<double>(function.reference(x));
            const std::int64_t distance = Ordinal(got) - Ordinal(expected);
            if (distance != 0) ++apart;
            if (distance > 1 || distance < -1) {
                ADD_FAILURE() << std::hexfloat << function.name << "(" << x << ") = " << got
                              << ", glibc long double gives " << expected;
                break;
            }
        }
        std::printf("  %-4s %lld of %d results one ulp from glibc's long double rounded\n",
                    function.name, apart, QUORVEL_TRIG_PROPERTY_COUNT);
    }
}
#else
TEST(TrigonometryProperty, StaysWithinOneUlpOfGlibcLongDoubleOnRandomArguments) {
    GTEST_SKIP() << "needs glibc's 64-bit long double functions";
}
#endif

}  // namespace
}  // namespace quorvel::trig
