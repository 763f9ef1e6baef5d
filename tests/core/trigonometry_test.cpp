// SPDX-License-Identifier: GPL-3.0-or-later
// The sine, cosine, tangent and arc tangent against references worked out once with mpmath at
// 60 digits (trig_reference/make_reference.py). Every result must lie within one ulp of the
// exact value; each category prints its largest error and the share correctly rounded.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "trigonometry.h"

namespace quorvel::trig {
namespace {

struct Row {
    std::string function;
    std::string category;
    double argument;
    double hi;  // the reference is hi + lo
    double lo;
};

// Reads Python's float.hex() form: [-]0x<hex>p<exp>, inf or -inf.
bool ParseHex(std::string_view text, double& value) {
    bool negative = false;
    if (text.starts_with('-')) {
        negative = true;
        text.remove_prefix(1);
    }
    if (text == "inf") {
        value = std::numeric_limits<double>::infinity();
    } else {
        if (!text.starts_with("0x")) return false;
        text.remove_prefix(2);
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::hex);
        if (error != std::errc() || end != text.data() + text.size()) return false;
    }
    if (negative) value = -value;
    return true;
}

std::vector<Row> ReadReference() {
    std::ifstream file(QUORVEL_TRIG_REFERENCE);
    std::vector<Row> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        Row row;
        std::string argument, hi, lo;
        fields >> row.function >> row.category >> argument >> hi >> lo;
        if (!ParseHex(argument, row.argument) || !ParseHex(hi, row.hi) || !ParseHex(lo, row.lo)) {
            ADD_FAILURE() << "unreadable reference row: " << line;
            continue;
        }
        rows.push_back(row);
    }
    return rows;
}

const std::vector<Row>& Reference() {
    static const std::vector<Row> rows = ReadReference();
    return rows;
}

double Evaluate(const std::string& function, double x) {
    if (function == "sin") return Sin(x);
    if (function == "cos") return Cos(x);
    if (function == "tan") return Tan(x);
    if (function == "atan") return Atan(x);
    ADD_FAILURE() << "unknown function " << function;
    return std::numeric_limits<double>::quiet_NaN();
}

// The spacing of doubles in the binade of the reference value.
double UlpOf(double reference) {
    const double magnitude = std::fabs(reference);
    if (magnitude < std::numeric_limits<double>::min())
        return std::numeric_limits<double>::denorm_min();
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    return std::ldexp(1.0, exponent - 53);
}

// |got - (hi + lo)| in ulps of the reference; got - hi is exact, being a few ulps at most.
double ErrorInUlps(double got, const Row& row) {
    return std::fabs((got - row.hi) - row.lo) / UlpOf(row.hi);
}

class TrigonometryReference : public testing::TestWithParam<const char*> {};

TEST_P(TrigonometryReference, EveryResultLiesWithinOneUlp) {
    const std::string category = GetParam();
    std::map<std::string, std::pair<double, double>> worst;  // function: error, argument
    int rows = 0;
    int correctly_rounded = 0;
    for (const Row& row : Reference()) {
        if (row.category != category) continue;
        ++rows;
        const double got = Evaluate(row.function, row.argument);
        if (row.hi == 0) {
            // Zero comes only from a zero argument, and keeps its sign.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(row.argument))
                << row.function << "(" << row.argument << ") = " << got;
            ++correctly_rounded;
            continue;
        }
        const double error = ErrorInUlps(got, row);
        EXPECT_LT(error, 1.0) << std::hexfloat << row.function << "(" << row.argument
                              << ") = " << got << ", reference " << row.hi << " + " << row.lo;
        if (got == row.hi) ++correctly_rounded;
        auto& entry = worst[row.function];
        if (error >= entry.first) entry = {error, row.argument};
    }
    ASSERT_GT(rows, 0) << "no reference rows for " << category;
    for (const auto& [function, entry] : worst)
        std::printf("  %-4s largest error %.4f ulp, at %a\n", function.c_str(), entry.first,
                    entry.second);
    std::printf("  %d of %d results correctly rounded (%.3f%%)\n", correctly_rounded, rows,
                100.0 * correctly_rounded / rows);
}

INSTANTIATE_TEST_SUITE_P(HardArguments, TrigonometryReference,
                         testing::Values("zero-or-subnormal", "near-half-pi-multiple",
                                         "closest-to-half-pi-multiple", "calculation-angle", "huge",
                                         "atan-special", "every-binade"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             // "near-half-pi-multiple" becomes NearHalfPiMultiple.
                             std::string name;
                             bool word_start = true;
                             for (const char c : std::string_view(info.param)) {
                                 if (c == '-') {
                                     word_start = true;
                                     continue;
                                 }
                                 name += word_start ? static_cast<char>(c - 'a' + 'A') : c;
                                 word_start = false;
                             }
                             return name;
                         });

TEST(Trigonometry, GivesNaNForInfinitiesAndNaN) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    for (const double x : {kInfinity, -kInfinity, kNaN}) {
        EXPECT_TRUE(std::isnan(Sin(x))) << x;
        EXPECT_TRUE(std::isnan(Cos(x))) << x;
        EXPECT_TRUE(std::isnan(Tan(x))) << x;
    }
    EXPECT_TRUE(std::isnan(Atan(kNaN)));
}

// A digest of the bits of many results, recorded from a Linux build: any compiler or platform
// that computes even one of them differently changes it. The arguments come from the generator's
// raw output alone, whose sequence the C++ standard fixes.
TEST(Trigonometry, GivesTheSameBitsOnEveryPlatform) {
    std::mt19937_64 random(20261218);
    std::uint64_t digest = 0;
    for (int i = 0; i < 200'000; ++i) {
        double x = 0;
        if (i % 2 == 0) {
            do x = std::bit_cast<double>(random());
            while (!std::isfinite(x));
        } else {
            // |x| < 20, from 53 random bits.
            x = static_cast<double>(random() >> 11) * 0x1p-53 * 40 - 20;
        }
        for (const double y : {Sin(x), Cos(x), Tan(x), Atan(x)})
            digest = (digest ^ std::bit_cast<std::uint64_t>(y)) * 0x100000001B3ull;
    }
    EXPECT_EQ(digest, 0x496adeb8997392e2ull) << std::hex << "digest 0x" << digest;
}

}  // namespace
}  // namespace quorvel::trig
