// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the calculation's sine, cosine, tangent and arc tangent over many random arguments:
// the largest error in ulps and the share correctly rounded, against GCC's 113-bit __float128
// functions, and how many results differ from glibc's double ones.
//   trig_accuracy [count]    (default 10000000)

#include <quadmath.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "random_arguments.h"
#include "trigonometry.h"

namespace {

// Runs each function over one sequence of random arguments, comparing our result and glibc's with
// a quad-precision reference, and prints a line of totals per function. UlpOf supplies the unit in
// which the error is expressed.
struct Function {
    const char* name;
    double (*ours)(double);
    double (*glibc)(double);
    __float128 (*exact)(__float128);
};

// The spacing of doubles at the reference. frexp gives a fraction in [0.5, 1), so 1.0 has exponent
// 1 and an ulp of 2^-52; below the smallest normal number the spacing stays at 2^-1074.
double UlpOf(double reference) {
    const double magnitude = std::fabs(reference);
    if (magnitude < 0x1p-1022) return 0x1p-1074;
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    return std::ldexp(1.0, exponent - 53);
}

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 10'000'000;
    // The lambdas pick the double overload of each overloaded std function.
    const Function functions[] = {
        {"sin", quorvel::trig::Sin, [](double x) { return std::sin(x); }, sinq},
        {"cos", quorvel::trig::Cos, [](double x) { return std::cos(x); }, cosq},
        {"tan", quorvel::trig::Tan, [](double x) { return std::tan(x); }, tanq},
        {"atan", quorvel::trig::Atan, [](double x) { return std::atan(x); }, atanq},
    };
    for (const Function& function : functions) {
        // Reseeded for each function, so that all four see the same arguments.
        std::mt19937_64 random(20261218);
        double worst = 0;
        double worst_at = 0;
        long correctly_rounded = 0;
        long unlike_glibc = 0;
        long glibc_correctly_rounded = 0;
        for (long i = 0; i < count; ++i) {
            const double x = quorvel::test_support::RandomArgument(random, static_cast<int>(i % 3));
            const double got = function.ours(x);
            const __float128 exact = function.exact(x);
            const auto nearest = static_cast<double>(exact);
            // Measured from the unrounded reference, so even a correctly rounded result can show
            // up to half an ulp.
            const double error = static_cast<double>(fabsq(got - exact)) / UlpOf(nearest);
            if (error > worst) {
                worst = error;
                worst_at = x;
            }
            if (got == nearest) ++correctly_rounded;
            const double glibc = function.glibc(x);
            if (glibc == nearest) ++glibc_correctly_rounded;
            // Compares bits, so zeros of opposite sign count as different here, though == above
            // treats them as equal.
            if (std::bit_cast<std::uint64_t>(glibc) != std::bit_cast<std::uint64_t>(got))
                ++unlike_glibc;
        }
        std::printf(
            "%-4s largest error %.6f ulp (at %a); correctly rounded %ld of %ld (%.5f%%); "
            "differs from glibc in %ld (glibc correctly rounded %.5f%%)\n",
            function.name, worst, worst_at, correctly_rounded, count,
            100.0 * correctly_rounded / count, unlike_glibc,
            100.0 * glibc_correctly_rounded / count);
    }
}
