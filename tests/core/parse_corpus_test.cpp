// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>

#include "calculation.h"

namespace quorvel {
namespace {

// Runs a corpus of decimal texts through TextToNumber and checks each outcome against the double
// bits stored beside the text. Infinite bits mean the call must throw an Overflow error; other
// bits must be matched exactly.
constexpr std::uint64_t kPositiveInfinityBits = 0x7FF0000000000000;

// Each line: f16 bits, f32 bits, the 16 hex digits of the f64 bits at columns 14-29,
// a blank, and the decimal text from column 31 on.
TEST(ParseCorpus, EveryTextReadsAsItsExactDoubleAndEveryInfiniteOneOverflows) {
    std::ifstream corpus(QUORVEL_PARSE_CORPUS);
    ASSERT_TRUE(corpus)
        << "the number-parsing corpus is missing: " << QUORVEL_PARSE_CORPUS
        << " (tests/core/testdata/ holds it, or QUORVEL_TESTDATA_DIR names its folder)";

    int finite = 0;
    int overflowing = 0;
    std::string line;
    while (std::getline(corpus, line)) {
        if (line.empty()) continue;
        // More than 31 characters guarantees the hex field is complete and at least one character
        // of text follows it.
        ASSERT_GT(line.size(), 31u) << "malformed corpus line: " << line;
        std::uint64_t bits = 0;
        std::from_chars(line.data() + 14, line.data() + 30, bits, 16);
        const std::string text = line.substr(31);

        // Clearing the sign bit lets one comparison catch both infinities: 0xFFF0000000000000
        // becomes 0x7FF0000000000000.
        if ((bits & ~(std::uint64_t{1} << 63)) == kPositiveInfinityBits) {
            ++overflowing;
            try {
                TextToNumber(text);
                ADD_FAILURE() << text << " should overflow";
            } catch (const CalculationError& error) {
                EXPECT_EQ(error.kind(), ErrorKind::Overflow) << text;
            }
            continue;
        }
        ++finite;
        try {
            const double value = TextToNumber(text);
            // Comparing bits rather than values tells -0.0 from 0.0, which == treats as equal.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(value), bits) << text;
        } catch (const CalculationError& error) {
            ADD_FAILURE() << text << " failed: " << error.what();
        }
    }
    // Fixed totals make a truncated or altered corpus fail instead of passing with fewer checks.
    EXPECT_EQ(finite + overflowing, 21232);
    EXPECT_EQ(overflowing, 269);
}

}  // namespace
}  // namespace quorvel
