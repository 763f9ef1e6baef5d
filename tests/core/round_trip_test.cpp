// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include <locale.h>

#include "calculation.h"

namespace quorvel {
namespace {

// The C library's "%.15g" and decimal reader, pinned to the C locale whatever the environment
// says: a second implementation of both conversions, apart from the one NumberToText uses.
#if defined(__MINGW32__)
// MinGW's own C99 conversions, correctly rounded with ties to even as the C library on Linux is
// (msvcrt's round ties away from zero); the test never leaves the C locale it starts in.
std::string PrintfFifteenDigits(double value) {
    char buffer[64];
    __mingw_snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}
double ReadDecimal(const std::string& text) {
    return __mingw_strtod(text.c_str(), nullptr);
}
#elif defined(_WIN32)
_locale_t CLocale() {
    static const _locale_t c_locale = _create_locale(LC_ALL, "C");
    return c_locale;
}
std::string PrintfFifteenDigits(double value) {
    char buffer[64];
    _snprintf_l(buffer, sizeof buffer, "%.15g", CLocale(), value);
    return buffer;
}
double ReadDecimal(const std::string& text) {
    return _strtod_l(text.c_str(), nullptr, CLocale());
}
#else
locale_t CLocale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c_locale;
}
std::string PrintfFifteenDigits(double value) {
    const locale_t previous = uselocale(CLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    uselocale(previous);
    return buffer;
}
double ReadDecimal(const std::string& text) {
    return strtod_l(text.c_str(), nullptr, CLocale());
}
#endif

// Beyond this the 15-digit text would read back past the double range; NumberToText writes this.
constexpr double kLargestReadable = 1.79769313486231e308;

void ExpectRoundTrip(double value) {
    const std::string text = NumberToText(value);
    double back = 0;
    ASSERT_NO_THROW(back = TextToNumber(text)) << text;
    if (std::fabs(value) <= kLargestReadable && value != 0) {
        // The general format of "%.15g" with a capital E, and the value it stands for.
        std::string expected = PrintfFifteenDigits(value);
        const std::size_t e = expected.find('e');
        if (e != std::string::npos) {
            expected[e] = 'E';
            // C asks for two exponent digits at least; the Microsoft runtime writes three.
            while (expected.size() - (e + 2) > 2 && expected[e + 2] == '0')
                expected.erase(e + 2, 1);
        }
        EXPECT_EQ(text, expected);
        EXPECT_EQ(back, ReadDecimal(expected)) << text;
    }
    EXPECT_EQ(NumberToText(back), text);
}

TEST(RoundTrip, WrittenTextReadsBackAsTheValueRoundedToFifteenDigits) {
    std::mt19937_64 random(20261218);
    int tried = 0;
    while (tried < 200'000) {
        // Uniform over bit patterns covers every magnitude, subnormals included.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value) || std::fabs(value) > kLargestReadable) continue;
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
