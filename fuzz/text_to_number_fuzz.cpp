// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to TextToNumber and compares what it does with a second reading of the
// number grammar: a regular expression over the text with its full-width forms translated, and
// glibc's own decimal reader, pinned to the C locale, for the value. Every value it accepts must
// also survive the trip through NumberToText. Any disagreement aborts, so libFuzzer keeps the
// input.

#include <locale.h>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>

#include "calculation.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "text_to_number_fuzz: %s: \"%.*s\"\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// The characters a field text may hold besides ASCII, spelt as code points rather than bytes so
// that this reading does not share the library's arithmetic on UTF-8.
struct Twin {
    std::string_view utf8;
    char ascii;
};
constexpr Twin kTwins[] = {
    {"\u3000", ' '}, {"\uFF10", '0'}, {"\uFF11", '1'}, {"\uFF12", '2'}, {"\uFF13", '3'},
    {"\uFF14", '4'}, {"\uFF15", '5'}, {"\uFF16", '6'}, {"\uFF17", '7'}, {"\uFF18", '8'},
    {"\uFF19", '9'}, {"\uFF0B", '+'}, {"\uFF0D", '-'}, {"\uFF0E", '.'}, {"\uFF25", 'E'},
    {"\uFF45", 'e'}, {"\u3002", '.'}, {"\uFF61", '.'}, {"\u00A0", ' '}, {"\u202F", ' '},
    // Drawn as nothing, and read as blanks: zero-width space, non-joiner and joiner, the two
    // direction marks, word joiner, byte-order mark. The direction overrides, embeddings and
    // isolates are not among them: they reorder what is drawn, so they fail as any other byte.
    {"\u200B", ' '}, {"\u200C", ' '}, {"\u200D", ' '}, {"\u200E", ' '}, {"\u200F", ' '},
    {"\u2060", ' '}, {"\uFEFF", ' '},
};

// The text with each full-width form, ideographic full stop, wide, no-break or invisible space
// replaced by its ASCII twin. Every other byte outside ASCII becomes '?', which no number contains.
std::string AsciiReading(std::string_view text) {
    std::string ascii;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::string_view rest = text.substr(i);
        bool translated = false;
        for (const Twin& twin : kTwins) {
            if (rest.starts_with(twin.utf8)) {
                ascii += twin.ascii;
                i += twin.utf8.size();
                translated = true;
                break;
            }
        }
        if (translated) continue;
        ascii += static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?';
        ++i;
    }
    return ascii;
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool MatchesGrammar(const std::string& number) {
    // std::regex matches by recursion, about a level per character, so a long run of digits
    // would exhaust the stack. Only whether a run of digits is there matters to the grammar.
    std::string shape;
    for (const char c : number)
        if (!IsDigit(c) || shape.empty() || !IsDigit(shape.back())) shape += c;
    static const std::regex grammar(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([Ee][+-]?[0-9]+)?)");
    return std::regex_match(shape, grammar);
}

bool SameDouble(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The C locale, whatever the environment says, so that '.' is always the decimal point.
locale_t CLocale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c_locale;
}

double ReadDecimal(const char* text) {
    return strtod_l(text, nullptr, CLocale());
}

// What a 15-digit text of the value reads back as. The few values whose rounding passes the
// double range are written as the largest 15-digit text still inside it.
double RoundedToFifteenDigits(double value) {
    char buffer[64];
    *std::to_chars(buffer, buffer + sizeof buffer - 1, value, std::chars_format::scientific, 14)
         .ptr = '\0';
    const double rounded = ReadDecimal(buffer);
    return std::isinf(rounded) ? std::copysign(1.79769313486231e308, value) : rounded;
}

void CheckRoundTrip(double value, std::string_view input) {
    const std::string text = quorvel::NumberToText(value);
    double back = 0;
    try {
        back = quorvel::TextToNumber(text);
    } catch (const quorvel::CalculationError&) {
        Fail("the written text does not read back", text);
    }
    if (back != RoundedToFifteenDigits(value))
        Fail("the written text reads back as another value", text);
    if (quorvel::NumberToText(back) != text)
        Fail("the value read back is written differently", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string number = Trimmed(AsciiReading(text));
    const bool accepted = MatchesGrammar(number);
    const double expected = accepted ? ReadDecimal(number.c_str()) : 0.0;
    const bool overflows = accepted && std::isinf(expected);

    double value = 0;
    try {
        value = quorvel::TextToNumber(text);
    } catch (const quorvel::ConversionError&) {
        if (accepted) Fail("a number was refused as a type mismatch", text);
        return 0;
    } catch (const quorvel::CalculationError& error) {
        if (error.kind() != quorvel::ErrorKind::Overflow) Fail("an unexpected error kind", text);
        if (!accepted) Fail("text that is not a number was called an overflow", text);
        if (!overflows) Fail("a number inside the double range was called an overflow", text);
        return 0;
    }
    if (!accepted) Fail("text that is not a number was accepted", text);
    if (overflows) Fail("a number beyond the double range was accepted", text);
    if (!SameDouble(value, expected)) Fail("a number was read as another double", text);
    CheckRoundTrip(value, text);
    return 0;
}
