// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "calculation.h"

namespace quorvel {
namespace {

// The value a 15-digit text should read back as, worked out apart from NumberToText.
double RoundedToFifteenDigits(double value) {
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14).ptr;
    double rounded = 0;
    std::from_chars(buffer, end, rounded);
    return rounded;
}

void ExpectRoundTrip(double value) {
    const std::string text = NumberToText(value);
    double back = 0;
    ASSERT_NO_THROW(back = TextToNumber(text)) << text;
    EXPECT_EQ(back, RoundedToFifteenDigits(value)) << text;
    EXPECT_EQ(NumberToText(back), text);
}

TEST(RoundTrip, WrittenTextReadsBackAsTheValueRoundedToFifteenDigits) {
    std::mt19937_64 random(20261218);
    int tried = 0;
    while (tried < 200'000) {
        // Uniform over bit patterns covers every magnitude, subnormals included.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value) || std::fabs(value) > 1.79769313486231e308) continue;
        ++tried;
        ExpectRoundTrip(value);
        if (HasFailure()) return;
    }
}

TEST(RoundTrip, HoldsForValuesOfEveryDayMagnitude) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-8, 16);
    for (int i = 0; i < 100'000 && !HasFailure(); ++i)
        ExpectRoundTrip(mantissa(random) * std::pow(10.0, exponent(random)));
}

}  // namespace
}  // namespace quorvel
