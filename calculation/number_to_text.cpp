#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "calculation.h"

namespace quorvel {
namespace {

constexpr int kSignificantDigits = 15;

// Rounded to 15 digits, the few doubles just below the largest one would read
// 1.79769313486232E+308, which lies past the double range and could not be typed
// back in. They are written as the largest 15-digit text that still reads back.
constexpr double kLargestReadable = 1.79769313486231e308;

// Strips trailing zeros of a fraction, and the point if nothing follows it.
void TrimFraction(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string NumberToText(double value) {
    if (value == 0.0) return "0";  // negative zero included
    if (std::fabs(value) > kLargestReadable) value = std::copysign(kLargestReadable, value);

    // The "%.15g" rule, done with to_chars so that no C locale takes part: the exponent of the
    // value rounded to 15 digits chooses between positional and exponent form.
    char buffer[64];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    std::chars_format::scientific, kSignificantDigits - 1)
                          .ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = scientific.find('e');
    int exponent = 0;
    std::from_chars(scientific.data() + e + 1 + (scientific[e + 1] == '+'),
                    scientific.data() + scientific.size(), exponent);

    if (exponent < -4 || exponent >= kSignificantDigits) {
        std::string text(scientific.substr(0, e));
        TrimFraction(text);
        text += 'E';
        text += scientific.substr(e + 1);  // sign and at least two digits already
        return text;
    }
    end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                        kSignificantDigits - 1 - exponent)
              .ptr;
    std::string text(static_cast<const char*>(buffer), end);
    TrimFraction(text);
    return text;
}

}  // namespace quorvel
