// SPDX-License-Identifier: GPL-3.0-or-later
// Times the text conversions beside the bare std::from_chars / std::to_chars calls they are built
// on, and one whole calculation on the start-up inputs. Each conversion is registered right after
// its bare twin under the same input name (BM_FromChars/fraction, BM_TextToNumber/fraction, ...),
// so the overhead ratio reads off a single run.

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <string_view>

#include "calculation.h"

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
    benchmark::RegisterBenchmark("BM_RunCalculation/startup", BM_RunCalculation);
    return true;
}();

}  // namespace
