// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "calculation.h"

namespace quorvel {
namespace {

struct Written {
    double value;
    std::string text;
};

class NumberToTextWrites : public testing::TestWithParam<Written> {};

TEST_P(NumberToTextWrites, TheGeneralFormatWithFifteenSignificantDigits) {
    EXPECT_EQ(NumberToText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Positional, NumberToTextWrites,
    testing::Values(Written{0.4, "0.4"}, Written{0.2, "0.2"}, Written{0.6, "0.6"},
                    Written{1.0 / 3, "0.333333333333333"}, Written{1.025, "1.025"},
                    Written{-0.5, "-0.5"}, Written{4, "4"}, Written{0, "0"}, Written{-0.0, "0"},
                    Written{100, "100"}, Written{2.0 / 3, "0.666666666666667"},
                    Written{-1950235561.128624, "-1950235561.12862"}, Written{0.0001, "0.0001"},
                    Written{0.000123456789012345678, "0.000123456789012346"},
                    Written{999999999999999, "999999999999999"},
                    Written{123456789012345.6, "123456789012346"},
                    // Rounding that carries into a new digit moves the point with it.
                    Written{9.9999999999999995, "10"}, Written{0.099999999999999999, "0.1"}));

// Below 1E-4 and from 1E+15 on, after rounding to 15 digits, as the "%.15g" rule does.
INSTANTIATE_TEST_SUITE_P(
    ExponentForm, NumberToTextWrites,
    testing::Values(Written{1e15, "1E+15"}, Written{1.5e-7, "1.5E-07"}, Written{5e-5, "5E-05"},
                    Written{-2.5e300, "-2.5E+300"}, Written{999999999999999.9, "1E+15"},
                    Written{0.0000999999999999999999, "0.0001"},
                    Written{0.00009999999999999, "9.999999999999E-05"},
                    Written{1.0 / 3 * 1e20, "3.33333333333333E+19"},
                    Written{std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
                    Written{std::numeric_limits<double>::min(), "2.2250738585072E-308"},
                    // The 15-digit rounding of the largest doubles lies past the double range;
                    // they are written so that the text still reads back.
                    Written{std::numeric_limits<double>::max(), "1.79769313486231E+308"},
                    Written{-std::numeric_limits<double>::max(), "-1.79769313486231E+308"}));

TEST(NumberToText, WritesTextsThatReadBackEvenAtTheEdgesOfTheRange) {
    for (double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(), 1e15, 1e-4, 1e-5}) {
        const std::string text = NumberToText(value);
        EXPECT_NO_THROW(TextToNumber(text)) << text;
        EXPECT_EQ(NumberToText(TextToNumber(text)), text);
    }
}

}  // namespace
}  // namespace quorvel
