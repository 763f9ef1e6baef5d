// SPDX-License-Identifier: GPL-3.0-or-later

#include "cell_text.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include "number_grammar.h"

namespace quorvel {
namespace {

// A decimal number as sign, significant digits d1 d2 ... (d1 not zero) and the power of ten
// of d1; `digits` is empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

// The number `text` writes, if the whole of it is one in the grammar TextToNumber reads and
// NumberToText writes; blanks and full-width forms are left alone, as the program writes none.
std::optional<Decimal> ReadDecimal(std::string_view text) {
    const std::optional<NumberPieces> pieces = SplitNumber(text);
    if (!pieces) return std::nullopt;
    std::string_view power = pieces->exponent;
    power.remove_prefix(std::min(power.find_first_not_of('0'), power.size()));
    // Nine digits keep the sums below well within a long; nobody writes more.
    if (power.size() > 9) return std::nullopt;
    long exponent = 0;
    for (const char digit : power) exponent = exponent * 10 + (digit - '0');
    if (pieces->exponent_negative) exponent = -exponent;

    Decimal number;
    number.negative = pieces->negative;
    const std::string mantissa = std::string(pieces->integer) + std::string(pieces->fraction);
    const std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return number;  // zero
    const std::size_t last = mantissa.find_last_not_of('0');
    number.digits = mantissa.substr(first, last - first + 1);
    number.exponent =
        static_cast<long>(pieces->integer.size()) - static_cast<long>(first) - 1 + exponent;
    return number;
}

// The first `count` significant digits, rounded half away from zero on the next one; a carry
// out of the first digit raises the exponent ("9.9996" to two digits is 1 at 10^1).
Decimal Rounded(const Decimal& number, std::size_t count) {
    Decimal rounded = number;
    if (count >= number.digits.size()) return rounded;
    rounded.digits.resize(count);
    if (number.digits[count] >= '5') {
        std::size_t i = count;
        while (i > 0 && rounded.digits[i - 1] == '9') rounded.digits[--i] = '0';
        if (i == 0) {
            rounded.digits.insert(rounded.digits.begin(), '1');
            rounded.digits.pop_back();
            ++rounded.exponent;
        } else {
            ++rounded.digits[i - 1];
        }
    }
    rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
    return rounded;
}

std::string Positional(const Decimal& number) {
    std::string text = number.negative ? "-" : "";
    const auto& d = number.digits;
    if (number.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-number.exponent - 1), '0');
        return text + d;
    }
    const auto integer_digits = static_cast<std::size_t>(number.exponent) + 1;
    if (d.size() <= integer_digits) return text + d + std::string(integer_digits - d.size(), '0');
    return text + d.substr(0, integer_digits) + '.' + d.substr(integer_digits);
}

std::string Exponent(const Decimal& number) {
    std::string text = number.negative ? "-" : "";
    text += number.digits[0];
    if (number.digits.size() > 1) text += '.' + number.digits.substr(1);
    text += 'E';
    if (number.exponent < 0) text += '-';
    long magnitude = number.exponent < 0 ? -number.exponent : number.exponent;
    std::string power;
    do {
        power.insert(power.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude > 0);
    return text + power;
}

// Whether `text` fits; a very long text is first tried by its start, so that a field holding a
// pasted essay is not measured whole at every paint.
bool Fits(std::string_view text, int width, const TextAdvance& advance) {
    constexpr std::size_t kProbe = 256;
    if (text.size() > kProbe && advance(text.substr(0, kProbe)) > width) return false;
    return advance(text) <= width;
}

}  // namespace

namespace {

// The cell form of a number in the grammar, its blanks gone, that does not fit as written.
std::string RoundedToFit(const Decimal& number, int width, const TextAdvance& advance) {
    if (number.digits.empty()) return Fits("0", width, advance) ? "0" : "#";

    // Every form of n digits draws n digit glyphs, so no more digits than that can fit.
    int narrowest = advance("0");
    for (char digit = '1'; digit <= '9'; ++digit)
        narrowest = std::min(narrowest, advance(std::string_view(&digit, 1)));
    std::size_t most = number.digits.size();
    if (narrowest > 0) most = std::min(most, static_cast<std::size_t>(width / narrowest) + 1);
    // A positional form has at least as many digits as its power of ten: beyond `reach` it
    // cannot fit, and "1E999999999" must not be written out to find that.
    const long reach = narrowest > 0 ? width / narrowest + 1 : 4096;

    for (std::size_t count = most; count >= 1; --count) {
        const Decimal rounded = Rounded(number, count);
        const bool positional = rounded.exponent <= reach && -rounded.exponent <= reach;
        if (std::string shown = positional ? Positional(rounded) : std::string();
            positional && Fits(shown, width, advance))
            return shown;
        if (std::string shown = Exponent(rounded); Fits(shown, width, advance)) return shown;
    }
    return "#";
}

std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string CellText(std::string_view text, int width, const TextAdvance& advance) {
    if (Fits(text, width, advance)) return std::string(text);
    const std::optional<Decimal> number = ReadDecimal(text);
    if (!number) return std::string(text);
    return RoundedToFit(*number, width, advance);
}

std::optional<NumberCell> CellNumber(std::string_view text, int width, const TextAdvance& advance) {
    // Rewritten only when it holds other forms: a number typed in ASCII is never copied whole.
    const bool ascii = std::all_of(text.cbegin(), text.cend(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    const std::string rewritten = ascii ? std::string() : NumberFormsInAscii(text);
    const std::string_view plain = WithoutBlanks(ascii ? text : std::string_view(rewritten));
    const std::optional<Decimal> number = ReadDecimal(plain);
    if (!number) return std::nullopt;
    if (Fits(plain, width, advance)) return NumberCell{std::string(plain), true};
    return NumberCell{RoundedToFit(*number, width, advance), false};
}

}  // namespace quorvel
