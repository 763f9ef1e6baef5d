// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_grammar.h"

#include <cstddef>

namespace quorvel {

// Moves one index left to right over sign, integer, fraction and exponent, so the lambda calls
// must keep the grammar's order; the pieces are views into `text` and must not outlive its
// characters.
std::optional<NumberPieces> SplitNumber(std::string_view text) {
    NumberPieces pieces;
    std::size_t i = 0;
    const auto sign = [&text, &i] {
        if (i >= text.size() || (text[i] != '+' && text[i] != '-')) return false;
        // Steps past '+' too, though only '-' gives true.
        return text[i++] == '-';
    };
    const auto digits = [&text, &i] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return text.substr(start, i - start);
    };
    pieces.negative = sign();
    pieces.integer = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        pieces.fraction = digits();
    }
    // "5." and ".5" pass; "", "-" and "." do not.
    if (pieces.integer.empty() && pieces.fraction.empty()) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        pieces.exponent_negative = sign();
        pieces.exponent = digits();
        if (pieces.exponent.empty()) return std::nullopt;
    }
    // Leftovers, as in "1.2.3" or "12 ", refuse the whole text.
    if (i != text.size()) return std::nullopt;
    return pieces;
}

}  // namespace quorvel
