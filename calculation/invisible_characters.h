// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

/// The characters a copy from a web page, a word processor or a chat program leaves around a
/// number without showing them: zero-width spaces and joiners, the word joiner, the byte-order
/// mark and the two direction marks. TextToNumber drops them there as it drops blanks.
constexpr bool IsDroppableInvisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

/// Whether `c` is drawn as nothing at all: Unicode's default-ignorable code points, the
/// direction overrides, embeddings and isolates among them.
constexpr bool IsInvisible(char32_t c) {
    constexpr struct {
        char32_t first, last;
    } kRanges[] = {
        {0x00AD, 0x00AD},   {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},   {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},   {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF},
    };
    for (const auto& range : kRanges)
        if (c >= range.first && c <= range.last) return true;
    return false;
}

/// In a text that is not a number, the invisible character that stands where a number cannot
/// have one: any such character inside the number, and anywhere one that is not dropped around
/// a number (a direction override draws "51" as "15"). The first of them, or nothing.
std::optional<char32_t> MisplacedInvisible(std::string_view text);

}  // namespace quorvel
