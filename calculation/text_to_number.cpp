#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "calculation.h"

namespace quorvel {
namespace {

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000

// A full-width form (U+FF01..U+FF5E) is three bytes EF BC xx or EF BD xx and maps to the
// ASCII character 0x21..0x7E. Only the forms a number can use are translated; anything
// else stays as it is and fails the grammar.
bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

char FullWidthToAscii(unsigned char second, unsigned char third) {
    const unsigned code = ((second & 0x3Fu) << 6) | (third & 0x3Fu);  // low 12 bits of U+FFxx
    const unsigned offset = code - 0xF01u;                            // U+FF01 -> '!'
    if (code < 0xF01u || offset > 0x5Du) return '\0';
    const char ascii = static_cast<char>('!' + offset);
    return IsNumberCharacter(ascii) ? ascii : '\0';
}

// Rewrites the full-width digits, signs, point and exponent letters and the ideographic space
// as their ASCII twins. Returns false when the text holds nothing to rewrite.
bool ToAscii(std::string_view text, std::string& ascii) {
    if (text.find('\xE3') == std::string_view::npos && text.find('\xEF') == std::string_view::npos)
        return false;
    ascii.clear();
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (text.substr(i, 3) == kIdeographicSpace) {
            ascii += ' ';
            i += 2;
            continue;
        }
        if (lead == 0xEF && i + 2 < text.size()) {
            const auto second = static_cast<unsigned char>(text[i + 1]);
            if (second == 0xBC || second == 0xBD) {
                const char c = FullWidthToAscii(second, static_cast<unsigned char>(text[i + 2]));
                if (c != '\0') {
                    ascii += c;
                    i += 2;
                    continue;
                }
            }
        }
        ascii += text[i];
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The accepted grammar, with the facts needed to tell overflow from underflow.
struct Scan {
    bool valid = false;
    bool negative = false;
    std::size_t number_start = 0;  // first character after a leading '+'
    // Decimal exponent of the leading significant digit, saturated; meaningless for zero.
    std::int64_t magnitude = 0;
};

Scan ScanNumber(std::string_view s) {
    Scan scan;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        scan.negative = s[i] == '-';
        // std::from_chars takes '-' but refuses '+'.
        scan.number_start = s[i] == '+' ? 1 : 0;
        ++i;
    }
    std::int64_t integer_digits = 0;  // significant digits before the point
    std::int64_t leading_fraction_zeros = 0;
    bool seen_digit = false;
    bool seen_significant = false;
    for (; i < s.size() && IsDigit(s[i]); ++i) {
        seen_digit = true;
        if (s[i] != '0' || seen_significant) {
            seen_significant = true;
            if (integer_digits < 1'000'000'000) ++integer_digits;
        }
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) {
            seen_digit = true;
            if (!seen_significant) {
                if (s[i] == '0') {
                    if (leading_fraction_zeros < 1'000'000'000) ++leading_fraction_zeros;
                } else {
                    seen_significant = true;
                }
            }
        }
    }
    if (!seen_digit) return scan;
    std::int64_t exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool exponent_negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent_negative = s[i++] == '-';
        if (i == s.size() || !IsDigit(s[i])) return scan;
        for (; i < s.size() && IsDigit(s[i]); ++i)
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
        if (exponent_negative) exponent = -exponent;
    }
    if (i != s.size()) return scan;
    scan.valid = true;
    scan.magnitude =
        (integer_digits > 0 ? integer_digits - 1 : -leading_fraction_zeros - 1) + exponent;
    return scan;
}

}  // namespace

double TextToNumber(std::string_view text) {
    std::string rewritten;
    if (ToAscii(text, rewritten)) text = rewritten;

    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) throw ConversionError();
    const auto last = text.find_last_not_of(' ');
    const std::string_view number = text.substr(first, last - first + 1);

    const Scan scan = ScanNumber(number);
    if (!scan.valid) throw ConversionError();

    double value = 0.0;
    const char* begin = number.data() + scan.number_start;
    const char* end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both directions alike and leaves the value alone; only a value
        // rounding to zero or to infinity gets here, so the magnitude tells them apart.
        if (scan.magnitude > 0) throw CalculationError(ErrorKind::Overflow);
        return scan.negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != end) throw ConversionError();
    return value;
}

}  // namespace quorvel
