// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>
#include <optional>

#include "calculation.h"
#include "trigonometry.h"

namespace quorvel {

CalculationError::CalculationError(ErrorKind kind, std::optional<InputField> input,
                                   std::optional<OutputField> result)
    : std::runtime_error(kind == ErrorKind::TypeMismatch ? "type mismatch"
                         : kind == ErrorKind::Overflow   ? "overflow"
                                                         : "division by zero"),
      kind_(kind),
      input_(input),
      result_(result) {}

CalculationError CalculationError::ForInput(InputField input) const {
    CalculationError tied(kind_, input, result_);
    tied.blank_text_ = blank_text_;
    tied.invisible_ = invisible_;
    return tied;
}

namespace {

// Every kept value is tested explicitly: infinity or NaN must never reach a field, and
// later steps could hide one (a quotient by infinity is zero, the arc tangent of infinity
// is finite). Floating-point status flags are not used because the optimiser may move them.
double Finite(double value, std::optional<OutputField> result) {
    if (!std::isfinite(value)) throw CalculationError(ErrorKind::Overflow, std::nullopt, result);
    return value;
}

double Quotient(double numerator, double divisor, std::optional<OutputField> result) {
    if (divisor == 0.0) throw CalculationError(ErrorKind::DivisionByZero, std::nullopt, result);
    return Finite(numerator / divisor, result);
}

// Converts an input where it is first used, so a bad input is reported at that step.
double Convert(const CalculationFields& fields, InputField field) {
    try {
        return TextToNumber(fields.InputText(field));
    } catch (const CalculationError& error) {
        throw error.ForInput(field);
    }
}

}  // namespace

void RunCalculation(CalculationFields& fields) {
    using enum OutputField;
    const auto write = [&fields](OutputField field, double value) {
        fields.SetOutputText(field, NumberToText(value));
    };

    const double alpha = Convert(fields, InputField::Text1);
    const double r = (alpha * PI_VALUE) / 180;
    if (!std::isfinite(r)) throw CalculationError(ErrorKind::Overflow, InputField::Text1);
    const double sin_r = trig::Sin(r);
    const double cos_r = trig::Cos(r);
    const double tan_r = trig::Tan(r);
    const double nZero = Finite((sin_r / 1.5 + 4) * cos_r, std::nullopt);

    const double b = Convert(fields, InputField::Text2);
    const double C = Quotient(b, cos_r, Text10);
    write(Text10, C);

    const double c = Convert(fields, InputField::Text3);
    const double e1 = Quotient(c, cos_r, Text11);
    write(Text11, e1);

    const double beta = trig::Atan(Finite(tan_r - Quotient(1, 1.5 * nZero, Text12), Text12));
    const double cos_beta = trig::Cos(beta);
    const double e2 = Quotient(c, cos_beta, Text12);
    write(Text12, e2);

    const double e3 = alpha < 0 ? Quotient(c * (1 - trig::Sin(beta)), cos_beta, Text13)
                                : Quotient(c * (1 - sin_r), cos_r, Text13);
    write(Text13, e3);

    const double h = Convert(fields, InputField::Text6);
    const double h_over_nZero = Quotient(h, nZero, Text14);
    write(Text14, Finite(C + h_over_nZero, Text14));

    const double H = Convert(fields, InputField::Text5);
    const double end_length = alpha < 0 ? ((e1 + C) + h_over_nZero) + e3  //
                                        : ((e2 + C) + h_over_nZero) + e3;
    write(Text7, Finite(end_length, Text7));

    const double root_length = (e1 + e2) + (C + Quotient(H, nZero, Text9));
    write(Text9, Finite(root_length, Text9));
}

}  // namespace quorvel
