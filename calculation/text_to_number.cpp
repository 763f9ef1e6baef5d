// SPDX-License-Identifier: GPL-3.0-or-later

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "calculation.h"
#include "invisible_characters.h"
#include "number_grammar.h"

namespace quorvel {
namespace {

// Characters outside the full-width block that a Chinese input method or a copy from a document
// puts where a number's blank or point belongs, each with the ASCII character it stands for.
struct StandInForm {
    std::string_view utf8;
    char ascii;
};
constexpr StandInForm kStandIns[] = {
    {"\xE3\x80\x80", ' '},  // U+3000 ideographic space
    {"\xC2\xA0", ' '},      // U+00A0 no-break space (word processors, web pages)
    {"\xE2\x80\xAF", ' '},  // U+202F narrow no-break space
    // Invisible, and dropped around a number as blanks are (see IsDroppableInvisible).
    {"\xE2\x80\x8B", ' '},  // U+200B zero-width space
    {"\xE2\x80\x8C", ' '},  // U+200C zero-width non-joiner
    {"\xE2\x80\x8D", ' '},  // U+200D zero-width joiner
    {"\xE2\x80\x8E", ' '},  // U+200E left-to-right mark
    {"\xE2\x80\x8F", ' '},  // U+200F right-to-left mark
    {"\xE2\x81\xA0", ' '},  // U+2060 word joiner
    {"\xEF\xBB\xBF", ' '},  // U+FEFF byte-order mark, zero-width no-break space
    {"\xE3\x80\x82", '.'},  // U+3002 ideographic full stop, the point in Chinese punctuation
    {"\xEF\xBD\xA1", '.'},  // U+FF61 halfwidth ideographic full stop
};

// A full-width form (U+FF01..U+FF5E) is three bytes EF BC xx or EF BD xx and maps to the
// ASCII character 0x21..0x7E. Only the forms a number can use are translated; anything
// else, broken UTF-8 included, stays as it is and fails the grammar.
bool IsNumberCharacter(char c) {
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

char FullWidthToAscii(unsigned char second, unsigned char third) {
    if (!IsContinuation(third)) return '\0';
    const unsigned code = ((second & 0x3Fu) << 6) | (third & 0x3Fu);  // low 12 bits of U+FFxx
    const unsigned offset = code - 0xF01u;                            // U+FF01 -> '!'
    if (code < 0xF01u || offset > 0x5Du) return '\0';
    const char ascii = static_cast<char>('!' + offset);
    return IsNumberCharacter(ascii) ? ascii : '\0';
}

bool IsAscii(std::string_view text) {
    unsigned char seen = 0;  // branch-free: the common text is short and all ASCII
    for (const char c : text) seen |= static_cast<unsigned char>(c);
    return seen < 0x80;
}

// The length of the stand-in that `text` starts with, its ASCII character in `ascii`; or 0.
std::size_t StandIn(std::string_view text, char& ascii) {
    for (const auto& [utf8, twin] : kStandIns) {
        if (!text.starts_with(utf8)) continue;
        ascii = twin;
        return utf8.size();
    }
    return 0;
}

// The text with the full-width digits, signs, point and exponent letters and the stand-ins
// above rewritten as their ASCII twins.
std::string ToAscii(std::string_view text) {
    std::string ascii;
    ascii.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char twin = '\0';
        if (const std::size_t length = StandIn(text.substr(i), twin); length > 0) {
            ascii += twin;
            i += length - 1;
            continue;
        }
        if (static_cast<unsigned char>(text[i]) == 0xEF && i + 2 < text.size()) {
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
    return ascii;
}

// The decimal exponent of the leading significant digit of a number that is not zero,
// saturated far beyond the double range. Only asked once from_chars has found the value out of
// range, so it is never zero.
std::int64_t DecimalMagnitude(const NumberPieces& number) {
    constexpr std::int64_t kSaturation = 1'000'000'000;
    const auto saturated = [](std::size_t count) {
        return static_cast<std::int64_t>(std::min<std::size_t>(count, kSaturation));
    };
    std::int64_t exponent = 0;
    for (const char digit : number.exponent)
        if (exponent < kSaturation) exponent = exponent * 10 + (digit - '0');
    if (number.exponent_negative) exponent = -exponent;
    const std::size_t first = number.integer.find_first_not_of('0');
    if (first != std::string_view::npos)
        return saturated(number.integer.size() - first) - 1 + exponent;
    return -saturated(number.fraction.find_first_not_of('0')) - 1 + exponent;
}

// Reads a text with no full-width forms left; any byte outside ASCII fails the grammar.
double ReadNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) throw ConversionError::Blank();
    const auto last = text.find_last_not_of(' ');
    const std::string_view number = text.substr(first, last - first + 1);
    const std::optional<NumberPieces> pieces = SplitNumber(number);
    if (!pieces) throw ConversionError();

    // from_chars reads every text of the grammar but one with a leading '+'.
    const std::string_view parsed = number.front() == '+' ? number.substr(1) : number;
    double value = 0.0;
    const char* end = parsed.data() + parsed.size();
    const auto [ptr, ec] = std::from_chars(parsed.data(), end, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports both directions alike and leaves the value alone; only a value
        // that rounds to zero or to infinity gets here, so its magnitude tells them apart.
        if (DecimalMagnitude(*pieces) > 0) throw CalculationError(ErrorKind::Overflow);
        return pieces->negative ? -0.0 : 0.0;
    }
    if (ec != std::errc() || ptr != end) throw ConversionError();
    return value;
}

// Kept out of line so that the common, all-ASCII call carries no string of its own.
[[gnu::noinline]] double ReadRewritten(std::string_view text) {
    try {
        return ReadNumber(ToAscii(text));
    } catch (const ConversionError& error) {
        // What the field shows may be a number: say which character hides in it.
        if (error.blankText()) throw;
        if (const std::optional<char32_t> c = MisplacedInvisible(text))
            throw ConversionError::Invisible(*c);
        throw;
    }
}

}  // namespace

double TextToNumber(std::string_view text) {
    return IsAscii(text) ? ReadNumber(text) : ReadRewritten(text);
}

std::string NumberFormsInAscii(std::string_view text) {
    return ToAscii(text);
}

}  // namespace quorvel
