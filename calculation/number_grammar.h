// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

/// The pieces of a number written [+-]digits[.digits][(E|e)[+-]digits], with at least one digit
/// before the exponent: the grammar TextToNumber reads once blanks and full-width forms are
/// dealt with, and the one NumberToText writes.
struct NumberPieces {
    bool negative = false;
    std::string_view integer;   // the digits before the point, perhaps none
    std::string_view fraction;  // the digits after it, perhaps none
    bool exponent_negative = false;
    std::string_view exponent;  // the exponent's digits; empty without an exponent
};

/// The pieces of `text` when the whole of it is a number in that grammar, else nothing. Reads
/// the ASCII characters only, so no locale applies. Inline: it runs on every conversion.
constexpr std::optional<NumberPieces> SplitNumber(std::string_view text) {
    NumberPieces pieces;
    std::size_t i = 0;
    const auto sign = [&text, &i] {
        if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
        return text[i++] == '-';
    };
    const auto digits = [&text, &i] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return std::string_view(text.data() + start, i - start);
    };
    pieces.negative = sign();
    pieces.integer = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        pieces.fraction = digits();
    }
    if (pieces.integer.empty() && pieces.fraction.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        pieces.exponent_negative = sign();
        pieces.exponent = digits();
        if (pieces.exponent.empty()) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return pieces;
}

/// `text` with the forms other than ASCII that a number may be typed in (a Chinese input
/// method's full-width digits, signs and letters, its 。 for the point, ideographic and no-break
/// blanks) written as their ASCII twins, as TextToNumber reads it.
std::string NumberFormsInAscii(std::string_view text);

}  // namespace quorvel
