// SPDX-License-Identifier: GPL-3.0-or-later
// Times the text conversions beside the bare std::from_chars / std::to_chars calls they are built
// on, the calculation's own sine, cosine, tangent and arc tangent beside the platform's, and one
// whole calculation on the start-up inputs. Each is registered right after its twin under the
// same input name (BM_FromChars/fraction, BM_TextToNumber/fraction, BM_StdSin/moderate,
// BM_Sin/moderate, ...), so the ratio reads off a single run.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "calculation.h"
#include "trigonometry.h"

namespace {

struct Sample {
    const char* name;
    std::string_view text;
    double value;
};

// A long fraction, a short integer, a large negative number and a small one in exponent form,
// as the read-outs show them.
constexpr Sample kSamples[] = {
    {"fraction", "0.414110472167826", 0.414110472167826},
    {"integer", "15", 15},
    {"negative", "-1950235561.12862", -1950235561.12862},
    {"exponent", "1.5E-07", 1.5e-07},
};

void BM_FromChars(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        double value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
        benchmark::DoNotOptimize(value);
    }
}

void BM_TextToNumber(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        double value = quorvel::TextToNumber(text);
        benchmark::DoNotOptimize(value);
    }
}

// The "%.15g" text in one call; NumberToText differs only in writing 'E'.
void BM_ToChars(benchmark::State& state, double value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        char buffer[64];
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
        benchmark::DoNotOptimize(buffer);
        benchmark::DoNotOptimize(result.ptr);
    }
}

void BM_NumberToText(benchmark::State& state, double value) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        std::string text = quorvel::NumberToText(value);
        benchmark::DoNotOptimize(text);
    }
}

// Arguments drawn once: |x| < 10 (the reduction by Cody and Waite, as the calculation's angles
// take it) and 1E15 to 1E300 spread by exponent (the reduction by Payne and Hanek).
std::vector<double> Arguments(bool huge) {
    std::mt19937_64 random(huge ? 2 : 1);
    std::vector<double> arguments(1024);
    for (double& x : arguments) {
        x = huge ? std::pow(10.0, std::uniform_real_distribution<double>(15, 300)(random))
                 : std::uniform_real_distribution<double>(-10, 10)(random);
    }
    return arguments;
}

template <double (*Function)(double)>
void BM_Trigonometry(benchmark::State& state, bool huge) {
    const std::vector<double> arguments = Arguments(huge);
    std::size_t i = 0;
    for (auto _ : state) {
        double y = Function(arguments[i++ & 1023]);
        benchmark::DoNotOptimize(y);
    }
}

double StdSin(double x) {
    return std::sin(x);
}
double StdCos(double x) {
    return std::cos(x);
}
double StdTan(double x) {
    return std::tan(x);
}
double StdAtan(double x) {
    return std::atan(x);
}

void BM_RunCalculation(benchmark::State& state) {
    // Text1..Text6 as the window shows them at start-up.
    quorvel::FieldRecord record;
    record.inputs = {"15", "0.4", "0.2", "0.6", "6.5", "2.5"};
    for (auto _ : state) {
        quorvel::RunCalculation(record);
        benchmark::DoNotOptimize(record.outputs);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    for (const Sample& sample : kSamples) {
        const std::string name = sample.name;
        benchmark::RegisterBenchmark(("BM_FromChars/" + name).c_str(), BM_FromChars, sample.text);
        benchmark::RegisterBenchmark(("BM_TextToNumber/" + name).c_str(), BM_TextToNumber,
                                     sample.text);
    }
    for (const Sample& sample : kSamples) {
        const std::string name = sample.name;
        benchmark::RegisterBenchmark(("BM_ToChars/" + name).c_str(), BM_ToChars, sample.value);
        benchmark::RegisterBenchmark(("BM_NumberToText/" + name).c_str(), BM_NumberToText,
                                     sample.value);
    }
    for (const bool huge : {false, true}) {
        const std::string name = huge ? "/huge" : "/moderate";
        benchmark::RegisterBenchmark(("BM_StdSin" + name).c_str(), BM_Trigonometry<StdSin>, huge);
        benchmark::RegisterBenchmark(("BM_Sin" + name).c_str(), BM_Trigonometry<quorvel::trig::Sin>,
                                     huge);
        benchmark::RegisterBenchmark(("BM_StdCos" + name).c_str(), BM_Trigonometry<StdCos>, huge);
        benchmark::RegisterBenchmark(("BM_Cos" + name).c_str(), BM_Trigonometry<quorvel::trig::Cos>,
                                     huge);
        benchmark::RegisterBenchmark(("BM_StdTan" + name).c_str(), BM_Trigonometry<StdTan>, huge);
        benchmark::RegisterBenchmark(("BM_Tan" + name).c_str(), BM_Trigonometry<quorvel::trig::Tan>,
                                     huge);
        benchmark::RegisterBenchmark(("BM_StdAtan" + name).c_str(), BM_Trigonometry<StdAtan>, huge);
        benchmark::RegisterBenchmark(("BM_Atan" + name).c_str(),
                                     BM_Trigonometry<quorvel::trig::Atan>, huge);
    }
    benchmark::RegisterBenchmark("BM_RunCalculation/startup", BM_RunCalculation);
    return true;
}();

}  // namespace
