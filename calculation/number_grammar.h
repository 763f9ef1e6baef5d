// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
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
/// the ASCII characters only, so no locale applies.
std::optional<NumberPieces> SplitNumber(std::string_view text);

}  // namespace quorvel
