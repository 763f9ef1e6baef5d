// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cmath>
#include <random>

namespace quorvel::test_support {

/// A random finite argument of kind 0, 1 or 2: any bit pattern (every binade, most of them
/// huge), the everyday range |x| < 100, and magnitudes 2^-30 to 2^60 spread evenly by exponent.
inline double RandomArgument(std::mt19937_64& random, int kind) {
    if (kind == 0) {
        for (;;) {
            const double x = std::bit_cast<double>(random());
            if (std::isfinite(x)) return x;
        }
    }
    if (kind == 1) return std::uniform_real_distribution<double>(-100, 100)(random);
    const double mantissa = std::uniform_real_distribution<double>(1, 2)(random);
    const int exponent = std::uniform_int_distribution<int>(-30, 60)(random);
    return std::ldexp(random() & 1 ? mantissa : -mantissa, exponent);
}

}  // namespace quorvel::test_support
