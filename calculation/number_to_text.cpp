// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "calculation.h"

namespace quorvel {
namespace {

constexpr int kSignificantDigits = 15;

// Rounded to 15 digits, the few doubles just below the largest one would read
// 1.79769313486232E+308, which lies past the double range and could not be typed
// back in. They are written as the largest 15-digit text that still reads back.
constexpr double kLargestReadable = 1.79769313486231e308;

}  // namespace

std::string NumberToText(double value) {
    if (value == 0.0) return "0";  // negative zero included
    if (std::fabs(value) > kLargestReadable) value = std::copysign(kLargestReadable, value);

    // The general format with 15 digits is the "%.15g" rule, trailing zeros dropped and exponent
    // form below 1E-4 and from 1E+15 on; to_chars gives it without any C locale taking part.
    char buffer[32];
    char* const end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::general, kSignificantDigits)
                          .ptr;
    std::replace(buffer, end, 'e', 'E');
    return std::string(buffer, end);
}

}  // namespace quorvel
