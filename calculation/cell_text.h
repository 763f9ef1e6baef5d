// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

/// How wide a text is drawn, in the same unit as the width it must fit.
using TextAdvance = std::function<int(std::string_view)>;

/// What a field `width` wide shows of `text`, as a spreadsheet cell of that width would: the
/// whole text when it fits; a plain decimal number that does not fit rounded (half away from
/// zero) to the most significant digits that fit, positional where that shows as many digits
/// as the compact exponent form ("-3.7E9", "1.04E-5"), else that form; "#" when not one digit
/// fits. Any other text comes back whole.
std::string CellText(std::string_view text, int width, const TextAdvance& advance);

/// A cell's form of a number in any form TextToNumber reads (blanks around it, full-width
/// digits, 。 for the point), in ASCII; `whole` when it shows every digit written.
struct NumberCell {
    std::string text;
    bool whole = false;
};

/// The cell form of `text` in a field `width` wide, when `text` is a number; else nothing.
std::optional<NumberCell> CellNumber(std::string_view text, int width, const TextAdvance& advance);

}  // namespace quorvel
