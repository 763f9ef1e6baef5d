// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "calculation.h"

namespace quorvel {
namespace {

struct Accepted {
    std::string text;
    double value;
};

class TextToNumberAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(TextToNumberAccepts, TheNumberWrittenAsItsNearestDouble) {
    const double got = TextToNumber(GetParam().text);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(GetParam().value))
        << GetParam().text << " gave " << got;
}

INSTANTIATE_TEST_SUITE_P(
    PlainForms, TextToNumberAccepts,
    testing::Values(Accepted{"15", 15}, Accepted{"  6.5  ", 6.5}, Accepted{"-15", -15},
                    Accepted{"+15", 15}, Accepted{".5", 0.5}, Accepted{"6.", 6},
                    Accepted{"1E2", 100}, Accepted{"1e2", 100}, Accepted{"1e+2", 100},
                    Accepted{"25e-1", 2.5}, Accepted{"-.5E-0", -0.5}, Accepted{"0", 0},
                    Accepted{"-0", -0.0}, Accepted{"-0.0", -0.0}, Accepted{"-.0e5", -0.0},
                    Accepted{"007.50", 7.5}, Accepted{"0.1", 0.1},
                    Accepted{"1.7976931348623157e308", std::numeric_limits<double>::max()},
                    Accepted{"4.9e-324", std::numeric_limits<double>::denorm_min()},
                    Accepted{"1e-400", 0.0}, Accepted{"-1e-400", -0.0},
                    Accepted{"0.0000001e-99999999999999999999", 0.0},
                    Accepted{"0e99999999999999999999", 0.0}));

// What a Chinese input method types in full-width mode reads as its ASCII twin.
INSTANTIATE_TEST_SUITE_P(FullWidthForms, TextToNumberAccepts,
                         testing::Values(Accepted{"１５", 15}, Accepted{"０．４", 0.4},
                                         Accepted{"－１５", -15}, Accepted{"－０", -0.0},
                                         Accepted{"＋１５", 15}, Accepted{"１Ｅ２", 100},
                                         Accepted{"１ｅ－２", 0.01},
                                         Accepted{"\u3000１5\u3000", 15},
                                         Accepted{"\u3000 2.5 \u3000", 2.5},
                                         Accepted{"0１２３４５６７８９", 123456789}));

// The point of Chinese punctuation mode, and the no-break spaces a copy from a document or a
// web page brings along, read as the point and blanks.
INSTANTIATE_TEST_SUITE_P(ChinesePointsAndNoBreakSpaces, TextToNumberAccepts,
                         testing::Values(Accepted{"。5", 0.5}, Accepted{"１５。５", 15.5},
                                         Accepted{"15｡5", 15.5}, Accepted{"－０。５", -0.5},
                                         Accepted{"6。", 6}, Accepted{"1。5e1", 15},
                                         Accepted{"\u00A020", 20}, Accepted{"20\u00A0", 20},
                                         Accepted{"\u202F6.5\u202F", 6.5},
                                         Accepted{"\u00A0\u3000 \u202F2.5", 2.5}));

// Copied from a web page, a word processor or a chat program, a number can come with characters
// that are drawn as nothing: around it they are dropped as blanks are, at either end alike.
INSTANTIATE_TEST_SUITE_P(InvisibleCharactersAroundANumber, TextToNumberAccepts,
                         testing::Values(Accepted{"\u200B15", 15}, Accepted{"15\u200B", 15},
                                         Accepted{"\u200C15\u200D", 15}, Accepted{"\u200E-15", -15},
                                         Accepted{"15\u200E", 15}, Accepted{"\u200F2.5\u200F", 2.5},
                                         Accepted{"\u206015\u2060", 15}, Accepted{"\uFEFF15", 15},
                                         Accepted{"15\uFEFF", 15},
                                         Accepted{"\uFEFF\u200B 0.4 \u200E\u3000", 0.4},
                                         Accepted{"\u200B１５。５\u200B", 15.5},
                                         Accepted{"\u00A0\u200E6.5", 6.5}));

class TextToNumberRejects : public testing::TestWithParam<std::string> {};

TEST_P(TextToNumberRejects, TextThatIsNotANumberAsAConversionError) {
    EXPECT_THROW(TextToNumber(GetParam()), ConversionError) << '"' << GetParam() << '"';
}

INSTANTIATE_TEST_SUITE_P(
    NotNumbers, TextToNumberRejects,
    testing::Values("", " ", "   ", "\u3000", "abc", "1.2.3", "1e", "e5", "+", "-", ".", "1 2",
                    "inf", "-inf", "nan", "infinity", "0x10", "1,5", "1e2.5", "--1", "+-1", "1e+",
                    ".e1", "15a", "\t15", "15\n", "１,５", "１５ｘ", "\u3000\u3000",
                    // Full-width forms outside the number alphabet, and broken UTF-8.
                    "１５％", "\xEF\xBC", "1\xEF", "\xEF\xBC\xA6",
                    // A lead pair whose third byte is no continuation byte is no full-width form.
                    "\xEF\xBC\x10", "1\xEF\xBC\x15", "1e469\xEF\xBC\x10",
                    // One point only, and no blank inside a number, whatever their form; other
                    // Chinese punctuation and other spaces stay what they are.
                    "。", "1。2。3", "1.5。", "１．５｡", "1\u00A0000", "1\u202F5", "\u00A0",
                    "\u202F\u00A0", "15、5", "15·5", "15，5", "\u2009 15", "15\u2007", "\xC2",
                    "1\xC2", "\xE2\x80", "1\xE3\x80"));

struct Hidden {
    std::string text;
    char32_t named;  // the character the error names
};

class TextToNumberNamesTheInvisibleCharacter : public testing::TestWithParam<Hidden> {};

// A direction override draws "51" as "15": it stays an error wherever it is, and so does any
// invisible character inside a number. The error names it, for the message to say what to delete.
TEST_P(TextToNumberNamesTheInvisibleCharacter, ThatStandsWhereANumberCannotHaveOne) {
    try {
        TextToNumber(GetParam().text);
        ADD_FAILURE() << GetParam().text << " was accepted";
    } catch (const ConversionError& error) {
        ASSERT_TRUE(error.invisibleCharacter().has_value()) << GetParam().text;
        EXPECT_EQ(*error.invisibleCharacter(), GetParam().named) << GetParam().text;
        EXPECT_FALSE(error.blankText());
    }
}

INSTANTIATE_TEST_SUITE_P(
    OverridesAnywhereAndFormatCharactersInside, TextToNumberNamesTheInvisibleCharacter,
    testing::Values(Hidden{"\u202E51", 0x202E}, Hidden{"15\u202E", 0x202E},
                    Hidden{"\u202A15", 0x202A}, Hidden{"\u202B15\u202C", 0x202B},
                    Hidden{"\u202D15", 0x202D}, Hidden{"\u206615\u2069", 0x2066},
                    Hidden{"\u2067-1\u2069", 0x2067}, Hidden{"15\u2068", 0x2068},
                    Hidden{"\u200B\u202E15", 0x202E}, Hidden{"\u202E", 0x202E},
                    Hidden{"1\u200B5", 0x200B}, Hidden{"1\uFEFF5", 0xFEFF},
                    Hidden{"-\u200E15", 0x200E}, Hidden{"1.5\u200De2", 0x200D},
                    Hidden{"1\u00AD5", 0x00AD}, Hidden{"15\u00AD", 0x00AD},
                    Hidden{"\u2061 15", 0x2061}, Hidden{"１\u2060５", 0x2060}));

// Nothing but blanks, the invisible ones among them, is an empty field; text that is wrong for
// another reason names no character.
TEST(TextToNumber, CallsATextOfBlanksAloneBlankAndNamesNoCharacterInOtherMistakes) {
    for (const char* blank : {"", "   ", "\u200B", "\uFEFF \u200E", "\u3000\u2060"}) {
        try {
            TextToNumber(blank);
            ADD_FAILURE() << blank << " was accepted";
        } catch (const ConversionError& error) {
            EXPECT_TRUE(error.blankText()) << blank;
            EXPECT_FALSE(error.invisibleCharacter().has_value()) << blank;
        }
    }
    for (const char* wrong : {"abc", "1.2.3", "\u200Babc", "15x\u200B", "1 5"}) {
        try {
            TextToNumber(wrong);
            ADD_FAILURE() << wrong << " was accepted";
        } catch (const ConversionError& error) {
            EXPECT_FALSE(error.blankText()) << wrong;
            EXPECT_FALSE(error.invisibleCharacter().has_value()) << wrong;
        }
    }
}

TEST(TextToNumber, ReportsAWrittenValueBeyondTheDoubleRangeAsOverflow) {
    for (const char* text : {"1e400", "-2e308", "1.7976931348623159e308", "１Ｅ４００",
                             "100000000000000000000e99999999999999999999"}) {
        try {
            TextToNumber(text);
            ADD_FAILURE() << text << " was accepted";
        } catch (const ConversionError&) {
            ADD_FAILURE() << text << " was called a type mismatch";
        } catch (const CalculationError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::Overflow) << text;
        }
    }
}

}  // namespace
}  // namespace quorvel
