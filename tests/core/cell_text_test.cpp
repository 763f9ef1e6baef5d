// SPDX-License-Identifier: GPL-3.0-or-later

#include "cell_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "calculation.h"
#include "number_grammar.h"

namespace quorvel {
namespace {

// Every character one unit wide: the width is a count of characters.
int CharacterCount(std::string_view text) {
    // size() counts bytes, which equals characters only for ASCII text. A three-byte UTF-8
    // character would count as three.
    return static_cast<int>(text.size());
}

// Widths as a proportional face draws them: narrow point and sign, wide digits and "E".
int Proportional(std::string_view text) {
    int width = 0;
    // "0.414" measures 4 * 7 + 3 = 31, exactly the width in the proportional cases, while "-1E10"
    // measures 4 + 4 * 7 = 32 and so becomes "#".
    for (char c : text) width += c == '.' ? 3 : c == '-' ? 4 : 7;
    return width;
}

struct Cell {
    // Becomes the last part of the test's name, so GoogleTest needs it unique within the suite and
    // made of letters and digits.
    const char* name;
    std::string text;
    // In the units of the chosen measure: characters by default, the units of Proportional when
    // the flag below is set.
    int width;
    std::string shown;
    bool proportional = false;
};

// GoogleTest finds this by argument-dependent lookup to describe the parameter of a failed test,
// so it must stay in the namespace of Cell.
void PrintTo(const Cell& cell, std::ostream* out) {
    *out << '"' << cell.text << "\" in " << cell.width;
}

class CellTextShows : public testing::TestWithParam<Cell> {};

TEST_P(CellTextShows, ANumberAsASpreadsheetCellOfItsWidthWould) {
    const Cell& cell = GetParam();
    const TextAdvance advance = cell.proportional ? TextAdvance(Proportional) : CharacterCount;
    EXPECT_EQ(CellText(cell.text, cell.width, advance), cell.shown);
}

// Rounding can change the length. "9.9996" in 4 has room for two decimals, rounds to 10.00 and
// loses its zeros to give "10". A number with no fitting form gives "#", even at width 0: "123456"
// needs at least the three characters of "1E5". Text that is not read as a number comes back
// unchanged, however wide.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellTextShows,
    testing::Values(
        Cell{"FitsWhole", "0.4", 5, "0.4"}, Cell{"FitsExactly", "12345", 5, "12345"},
        Cell{"FractionRoundedDown", "0.414110472167826", 5, "0.414"},
        Cell{"FractionRoundedUp", "1.38891498212973", 5, "1.389"},
        Cell{"NegativeFraction", "-0.207055236083913", 5, "-0.21"},
        Cell{"TrailingZerosDropped", "55.0035598283191", 5, "55"},
        Cell{"CarryAddsADigit", "9.9996", 4, "10"},
        Cell{"CarryAddsAnExponentDigit", "9.99E9", 4, "1E10"},
        Cell{"IntegerRoundedInPlace", "83581234.5", 9, "83581235"},
        Cell{"IntegerTooWideForItsDigits", "835815294.134023", 5, "8.4E8"},
        Cell{"NegativeExponentForm", "-1950235561.12862", 5, "-2E9"},
        Cell{"NegativeExponentFormTwoDigits", "-3726342893.50613", 6, "-3.7E9"},
        Cell{"SmallNumber", "1.03527618041957E-05", 7, "1.04E-5"},
        Cell{"SmallNumberOneDigit", "1.03527618041957E-05", 5, "1E-5"},
        Cell{"SmallNumberPositional", "0.0123456", 5, "0.012"},
        Cell{"TypedLowerCaseExponent", "2.5e+300", 5, "3E300"},
        Cell{"TypedPlusSign", "+123456", 4, "1E5"}, Cell{"TypedLeadingPoint", ".123456", 4, "0.12"},
        Cell{"ExponentWithLeadingZeros", "1.5E0000000003", 4, "1500"},
        Cell{"Zero", "0.000000", 3, "0"}, Cell{"NotOneDigitFits", "123456", 2, "#"},
        Cell{"NotOneDigitFitsNegative", "-11262610627.3449", 4, "#"},
        Cell{"NothingFitsAtAll", "123456", 0, "#"}, Cell{"PlaceholderKept", "******", 3, "******"},
        Cell{"LettersKept", "abc def", 3, "abc def"}, Cell{"TwoPointsKept", "1.2.3", 3, "1.2.3"},
        Cell{"BareExponentKept", "1E", 1, "1E"}, Cell{"BlanksKept", " 123456", 3, " 123456"},
        Cell{"ExponentBeyondNineDigitsKept", "1E1234567890", 3, "1E1234567890"},
        Cell{"ProportionalFraction", "0.414110472167826", 31, "0.414", true},
        Cell{"ProportionalExponent", "835815294.134023", 31, "8.4E8", true},
        Cell{"ProportionalOneDigit", "-975117780.564309", 31, "-1E9", true},
        Cell{"ProportionalTooNarrow", "-11262610627.3449", 31, "#", true}),
    [](const testing::TestParamInfo<Cell>& info) { return std::string(info.param.name); });

// A number typed as TextToNumber reads it: blanks around it, a Chinese input method's full-width
// forms and its 。 for the point. Its cell is in ASCII; whole when every digit typed shows.
struct TypedCell {
    const char* name;
    std::string text;
    int width;
    // Empty when the text is not a number and CellNumber must return no cell; the flag below is
    // then not compared.
    std::optional<std::string> shown;
    bool whole = false;
};

void PrintTo(const TypedCell& cell, std::ostream* out) {
    *out << '"' << cell.text << "\" in " << cell.width;
}

class CellNumberShows : public testing::TestWithParam<TypedCell> {};

TEST_P(CellNumberShows, ATypedNumberInAnyFormItReadsAsItsCell) {
    const TypedCell& cell = GetParam();
    const std::optional<NumberCell> shown = CellNumber(cell.text, cell.width, CharacterCount);
    // An assertion that ends the test, because the lines below dereference both optionals. Once
    // the two agree, testing one of them is enough.
    ASSERT_EQ(shown.has_value(), cell.shown.has_value());
    if (!shown) return;
    EXPECT_EQ(shown->text, *cell.shown);
    EXPECT_EQ(shown->whole, cell.whole);
}

// Blanks take no room: " 2.5 " is whole in 3. "1e400" still gets a cell, "#", because it reads as
// a number. The literals around "2.5" are split because a hex escape would otherwise take in the
// digit after it.
INSTANTIATE_TEST_SUITE_P(
    Typed, CellNumberShows,
    testing::Values(TypedCell{"AsciiWhole", "12.345", 6, "12.345", true},
                    TypedCell{"AsciiRounded", "12.345", 4, "12.3"},
                    TypedCell{"BlanksDropped", " 2.5 ", 3, "2.5", true},
                    TypedCell{"IdeographicBlanksDropped",
                              "\xe3\x80\x80"
                              "2.5"
                              "\xe3\x80\x80",
                              3, "2.5", true},
                    TypedCell{"FullWidthWithIdeographicPoint",
                              "\xef\xbc\x91\xef\xbc\x95\xe3\x80\x82\xef\xbc\x95", 2, "16"},
                    TypedCell{"FullWidthSignAndExponent",
                              "\xef\xbc\x8d\xef\xbc\x92\xef\xbd\x85\xef\xbc\x93", 5, "-2e3", true},
                    TypedCell{"BeyondTheDoubleRange", "1e400", 4, "#"},
                    TypedCell{"NotANumber", "1.2.3", 3, std::nullopt},
                    TypedCell{"FullWidthLetters", "\xef\xbd\x81\xef\xbd\x82", 1, std::nullopt}),
    [](const testing::TestParamInfo<TypedCell>& info) { return std::string(info.param.name); });

TEST(CellText, NeverBuildsAHugePositionalForm) {
    int longest = 0;
    // Records the longest text that CellText asks to have measured.
    const TextAdvance advance = [&longest](std::string_view text) {
        longest = std::max(longest, static_cast<int>(text.size()));
        return static_cast<int>(text.size());
    };
    EXPECT_EQ(CellText("1E999999999", 6, advance), "#");
    // Written out positionally, this number would have a billion digits. The limit is loose, and
    // only has to tell short candidates from such a form.
    EXPECT_LT(longest, 64);
}

// Whatever NumberToText writes, the cell rule reads as a number and fits into the cell, down to
// the narrowest cell a one-digit exponent form needs.
TEST(CellText, FitsEveryTextNumberToTextWrites) {
    std::mt19937_64 random(17);
    // Only finite values are counted, so 30,000 are really tried, and the loop stops after the
    // first value that fails.
    for (int tried = 0; tried < 30'000 && !HasFailure();) {
        // Random bit patterns spread the values over the whole exponent range, where a uniform
        // distribution of values would hardly produce small ones.
        const double value = std::bit_cast<double>(random());
        if (!std::isfinite(value)) continue;
        ++tried;
        const std::string text = NumberToText(value);
        EXPECT_TRUE(SplitNumber(text).has_value()) << text;
        // Seven characters hold the longest one-digit form, such as "-1E-308": sign, digit, E,
        // exponent sign and three digits. Twelve leave room for more digits.
        for (const int width : {7, 12}) {
            const std::string shown = CellText(text, width, CharacterCount);
            EXPECT_LE(static_cast<int>(shown.size()), width) << text << " shown as " << shown;
            // "#" is one character wide and would pass the width check above, so it is ruled out
            // separately.
            EXPECT_NE(shown, "#") << text;
        }
    }
}

}  // namespace
}  // namespace quorvel
