// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calculation.h"
#include "start_up_results.h"

namespace quorvel {
namespace {

using enum OutputField;

constexpr std::array kOutputsInWritingOrder = {Text10, Text11, Text12, Text13,
                                               Text14, Text7,  Text9};
const std::string kUnwritten = "******";

// Records every write so that the order and the fields written before a failure show.
struct RecordingFields final : CalculationFields {
    FieldRecord record;
    std::vector<OutputField> writes;

    explicit RecordingFields(std::array<std::string, kInputFieldCount> inputs) {
        record.inputs = std::move(inputs);
        record.outputs.fill(kUnwritten);
    }
    std::string InputText(InputField field) const override { return record.InputText(field); }
    void SetOutputText(OutputField field, const std::string& text) override {
        writes.push_back(field);
        record.SetOutputText(field, text);
    }
};

// The inputs at start-up: α, b, c, t, H, h as Text1..Text6.
const std::array<std::string, kInputFieldCount> kStartUp = {"15",  "0.4", "0.2",
                                                            "0.6", "6.5", "2.5"};

std::array<std::string, kInputFieldCount> StartUpWith(InputField field, std::string text) {
    auto inputs = kStartUp;
    inputs[static_cast<std::size_t>(field)] = std::move(text);
    return inputs;
}

// The results of the start-up inputs, in writing order.
std::array<std::string, kOutputFieldCount> StartUpResults() {
    std::array<std::string, kOutputFieldCount> texts;
    for (std::size_t i = 0; i < kOutputFieldCount; ++i)
        texts[i] = test_support::kStartUpResults[i][1];
    return texts;
}

struct WorkedCase {
    const char* name;
    std::string alpha;
    // C, e1, e2, e3, C+h/nZero, end length, root length: computed apart from this code, with
    // the same formulas in Python's double arithmetic, and formatted with "%.15g".
    std::array<std::string, kOutputFieldCount> texts;
};

class RunCalculationWorkedCases : public testing::TestWithParam<WorkedCase> {};

TEST_P(RunCalculationWorkedCases, WritesEverySevenResultsInOrder) {
    RecordingFields fields(StartUpWith(InputField::Text1, GetParam().alpha));
    RunCalculation(fields);
    EXPECT_EQ(fields.writes, std::vector<OutputField>(kOutputsInWritingOrder.begin(),
                                                      kOutputsInWritingOrder.end()));
    for (std::size_t i = 0; i < kOutputFieldCount; ++i)
        EXPECT_EQ(fields.record.output(kOutputsInWritingOrder[i]), GetParam().texts[i])
            << "result " << i;
}

INSTANTIATE_TEST_SUITE_P(
    StartUpInputs, RunCalculationWorkedCases,
    testing::Values(WorkedCase{"SpreadAngle15", "15", StartUpResults()},
                    WorkedCase{"SpreadAngle0",
                               "0",
                               {"0.4", "0.2", "0.202758751009941", "0.2", "1.025",
                                "1.42775875100994", "2.42775875100994"}},
                    WorkedCase{"SpreadAngleMinus15",
                               "-15",
                               {"0.414110472167826", "0.207055236083913", "0.219175673497309",
                                "0.308830432729595", "1.09032773601908", "1.60621340483259",
                                "2.59850626776231"}},
                    // cos r is a little below zero here, since PI_VALUE is not π: large negative
                    // results, still positional, and e3 is a negative zero that reads "0".
                    WorkedCase{"SpreadAngle90",
                               "90",
                               {"-1950235561.12862", "-975117780.564309", "835815294.134023", "0",
                                "-4562158187.64016", "-3726342893.50613", "-8880536876.48891"}},
                    // The same cosine, with tan r large and positive: beta is within an ulp of
                    // pi/2, so 1 - sin beta and e3 are zero.
                    WorkedCase{"SpreadAngleMinus90",
                               "-90",
                               {"-1950235561.12862", "-975117780.564309", "1170141074.85004", "0",
                                "-5606927238.24477", "-6582045018.80908", "-11262610627.3449"}},
                    // Negative zero is not below zero: the forms for a spread angle of 0.
                    WorkedCase{"SpreadAngleMinusZero",
                               "-0",
                               {"0.4", "0.2", "0.202758751009941", "0.2", "1.025",
                                "1.42775875100994", "2.42775875100994"}}),
    [](const testing::TestParamInfo<WorkedCase>& info) { return info.param.name; });

TEST(RunCalculation, IgnoresTheFoundationThicknessWhateverItHolds) {
    RecordingFields plain(kStartUp);
    RunCalculation(plain);
    for (const char* text : {"abc", "", "1e999"}) {
        RecordingFields fields(StartUpWith(InputField::Text4, text));
        RunCalculation(fields);
        EXPECT_EQ(fields.record.outputs, plain.record.outputs) << text;
    }
}

TEST(RunCalculation, OverwritesReadOutsEditedByHand) {
    RecordingFields fields(kStartUp);
    fields.record.outputs.fill("edited");
    RunCalculation(fields);
    const auto results = StartUpResults();
    for (std::size_t i = 0; i < kOutputFieldCount; ++i)
        EXPECT_EQ(fields.record.output(kOutputsInWritingOrder[i]), results[i]) << "result " << i;
}

struct BadInput {
    const char* name;
    InputField field;
    std::string text;
    ErrorKind kind;
    std::size_t written;  // how many results, in writing order, stand before the failure
};

class RunCalculationBadInputs : public testing::TestWithParam<BadInput> {};

TEST_P(RunCalculationBadInputs, StopsAtTheStepThatConvertsTheInput) {
    const BadInput& bad = GetParam();
    RecordingFields fields(StartUpWith(bad.field, bad.text));
    RecordingFields good(kStartUp);
    RunCalculation(good);
    try {
        RunCalculation(fields);
        FAIL() << "no error";
    } catch (const CalculationError& error) {
        EXPECT_EQ(error.kind(), bad.kind);
        EXPECT_EQ(error.input(), bad.field);
    }
    ASSERT_EQ(fields.writes.size(), bad.written);
    for (std::size_t i = 0; i < kOutputFieldCount; ++i) {
        const OutputField out = kOutputsInWritingOrder[i];
        EXPECT_EQ(fields.record.output(out), i < bad.written ? good.record.output(out) : kUnwritten)
            << "result " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachConvertedInput, RunCalculationBadInputs,
    testing::Values(
        BadInput{"SpreadAngleEmpty", InputField::Text1, "", ErrorKind::TypeMismatch, 0},
        BadInput{"SpreadAngleLetters", InputField::Text1, "abc", ErrorKind::TypeMismatch, 0},
        BadInput{"SpreadAngleTooLargeToWrite", InputField::Text1, "1e400", ErrorKind::Overflow, 0},
        BadInput{"SpreadAngleTooLargeToConvert", InputField::Text1, "1e308", ErrorKind::Overflow,
                 0},
        BadInput{"TopWidthLetters", InputField::Text2, "x", ErrorKind::TypeMismatch, 0},
        BadInput{"OffsetBlank", InputField::Text3, "  ", ErrorKind::TypeMismatch, 1},
        BadInput{"TailEndHeightEmpty", InputField::Text6, "", ErrorKind::TypeMismatch, 4},
        BadInput{"TailEndHeightTooLarge", InputField::Text6, "-2e308", ErrorKind::Overflow, 4},
        BadInput{"WingWallHeightLetters", InputField::Text5, "6,5", ErrorKind::TypeMismatch, 5}),
    [](const testing::TestParamInfo<BadInput>& info) { return info.param.name; });

struct OverflowingResult {
    const char* name;
    std::array<std::string, kInputFieldCount> inputs;
    OutputField result;
    std::size_t written;
};

class RunCalculationOverflow : public testing::TestWithParam<OverflowingResult> {};

TEST_P(RunCalculationOverflow, NamesTheResultAndNeverWritesInfinity) {
    RecordingFields fields(GetParam().inputs);
    try {
        RunCalculation(fields);
        FAIL() << "no error";
    } catch (const CalculationError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::Overflow);
        EXPECT_EQ(error.input(), std::nullopt);
        EXPECT_EQ(error.result(), GetParam().result);
    }
    EXPECT_EQ(fields.writes.size(), GetParam().written);
    for (const std::string& text : fields.record.outputs) {
        EXPECT_EQ(text.find("inf"), std::string::npos) << text;
        EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EnormousInputs, RunCalculationOverflow,
    testing::Values(
        OverflowingResult{"TopWidth", {"60", "1e308", "0.2", "0.6", "6.5", "2.5"}, Text10, 0},
        OverflowingResult{"Offset", {"60", "0.4", "1e308", "0.6", "6.5", "2.5"}, Text11, 1},
        // At 0 degrees e1 = c, still finite, and e2 = c / 0.986...: past the double range.
        OverflowingResult{
            "OffsetOverCosBeta", {"0", "0.4", "1.78e308", "0.6", "6.5", "2.5"}, Text12, 2},
        // At -15 degrees e1 = 1.04 c and e2 = 1.10 c stay finite; e3 = 1.54 c does not.
        OverflowingResult{
            "OffsetTimesOneLessSinBeta", {"-15", "0.4", "1.5e308", "0.6", "6.5", "2.5"}, Text13, 3},
        // At 90 degrees nZero is about -9.6E-10: h / nZero itself leaves the range.
        OverflowingResult{
            "TailEndHeightOverNZero", {"90", "0.4", "0.2", "0.6", "6.5", "1e300"}, Text14, 4},
        OverflowingResult{
            "TailEndHeightSum", {"0", "1.7e308", "0.2", "0.6", "6.5", "1.7e308"}, Text14, 4},
        OverflowingResult{"EndLength", {"0", "1.7e308", "1.7e308", "0.6", "6.5", "2.5"}, Text7, 5},
        OverflowingResult{"RootLength", {"0", "1.7e308", "0.2", "0.6", "1.7e308", "2.5"}, Text9, 6},
        // H / nZero itself, at 90 degrees.
        OverflowingResult{
            "WingWallHeightOverNZero", {"90", "0.4", "0.2", "0.6", "1e300", "2.5"}, Text9, 6}),
    [](const testing::TestParamInfo<OverflowingResult>& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
