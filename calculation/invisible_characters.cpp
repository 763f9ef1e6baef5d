// SPDX-License-Identifier: GPL-3.0-or-later

#include "invisible_characters.h"

#include <cstddef>
#include <vector>

namespace quorvel {
namespace {

// One character of a UTF-8 text; a byte that starts no well-formed sequence stands for itself
// as U+FFFD, which is neither blank nor invisible.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    const std::size_t length = lead < 0x80         ? 1
                               : lead >> 5 == 0x6  ? 2
                               : lead >> 4 == 0xE  ? 3
                               : lead >> 3 == 0x1E ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += length;
    return c;
}

// The blanks TextToNumber drops around a number, the invisible ones included.
bool IsBlank(char32_t c) {
    return c == ' ' || c == 0x3000 || c == 0x00A0 || c == 0x202F || IsDroppableInvisible(c);
}

}  // namespace

std::optional<char32_t> MisplacedInvisible(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) characters.push_back(NextCharacter(text, i));
    std::size_t first = characters.size();  // of the characters that are no blank
    std::size_t last = 0;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        if (IsBlank(characters[k])) continue;
        if (first == characters.size()) first = k;
        last = k;
    }
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const char32_t c = characters[k];
        if (!IsInvisible(c)) continue;
        if (!IsDroppableInvisible(c) || (k > first && k < last)) return c;
    }
    return std::nullopt;
}

}  // namespace quorvel
