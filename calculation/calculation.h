// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The wing wall calculation and the conversions between field text and numbers.
//
// Everything the calculation knows arrives as the text of a field and leaves as
// the text of a field. `RunCalculation` reads the six input texts through a
// `CalculationFields` object (the main window, or a plain `FieldRecord` in tests),
// turns each into a double with `TextToNumber` where it is first needed, and writes
// each result back with `NumberToText` the moment it is known. Any failure is a
// `CalculationError` that says what went wrong and, where it can, which input or
// result it concerns; results written before the failure stay written.
//
// The sines, cosines, tangent and arc tangent come from `trigonometry.h`, which computes them
// itself (argument reduction in `trigonometry.cpp`, error-free double-double steps in
// `double_double.h`, constants generated into `trigonometry_tables.h`), so that a run gives the
// same digits on every platform; the library is built without contraction or fast-math for the
// same reason.
//
// Nothing here depends on a user-interface toolkit, and nothing keeps state.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

/// The six input fields, named as the main window names them.
enum class InputField {
    Text1,  // α, spread angle in degrees
    Text2,  // b, wall top width
    Text3,  // c, footing offset width
    Text4,  // t, foundation thickness (shown, never used)
    Text5,  // H, wing wall height
    Text6,  // h, tail-end height
};

/// The seven read-out fields, named as the main window names them.
enum class OutputField {
    Text10,  // C
    Text11,  // e1
    Text12,  // e2
    Text13,  // e3
    Text14,  // C + h/nZero
    Text7,   // end length
    Text9,   // root length
};

inline constexpr std::size_t kInputFieldCount = 6;
inline constexpr std::size_t kOutputFieldCount = 7;

/// The kinds of calculation error.
enum class ErrorKind {
    TypeMismatch,    // an input text is not a number
    Overflow,        // a value beyond the double range, or an invalid result
    DivisionByZero,  // a divisor that is exactly zero
};

/// A failed conversion or calculation step.
class CalculationError : public std::runtime_error {
  public:
    /// An error of `kind`, tied to the input it came from or the result being computed.
    explicit CalculationError(ErrorKind kind, std::optional<InputField> input = std::nullopt,
                              std::optional<OutputField> result = std::nullopt);

    /// What went wrong.
    ErrorKind kind() const noexcept { return kind_; }
    /// The input field whose text is not a number or is out of range, if one is to blame.
    std::optional<InputField> input() const noexcept { return input_; }
    /// The result whose arithmetic failed, if the failure arose while computing one.
    std::optional<OutputField> result() const noexcept { return result_; }
    /// For a text that is not a number: whether it holds nothing but blanks.
    bool blankText() const noexcept { return blank_text_; }
    /// For a text that is not a number: the first invisible character in it where a number
    /// cannot have one, if there is one (see TextToNumber).
    std::optional<char32_t> invisibleCharacter() const noexcept { return invisible_; }

    /// The same error, tied to the input whose text it came from.
    CalculationError ForInput(InputField input) const;

  protected:
    bool blank_text_ = false;
    std::optional<char32_t> invisible_;

  private:
    ErrorKind kind_;
    std::optional<InputField> input_;
    std::optional<OutputField> result_;
};

/// The text is not a number: the type-mismatch kind of calculation error.
class ConversionError : public CalculationError {
  public:
    ConversionError() : CalculationError(ErrorKind::TypeMismatch) {}

    /// A text of blanks alone.
    static ConversionError Blank() {
        ConversionError error;
        error.blank_text_ = true;
        return error;
    }
    /// A text that would read as a number but for the invisible character `c`.
    static ConversionError Invisible(char32_t c) {
        ConversionError error;
        error.invisible_ = c;
        return error;
    }
};

/// Reads a field text (UTF-8) as the nearest double; throws ConversionError, or an overflow
/// CalculationError for a value beyond the double range. Blanks around the number are dropped:
/// ASCII, ideographic and no-break spaces, and the invisible zero-width characters, byte-order
/// mark and direction marks of IsDroppableInvisible. An invisible character anywhere else (inside
/// the number, or a direction override anywhere) is named by the error.
double TextToNumber(std::string_view text);

/// Writes a number in the general format with 15 significant digits, "." as decimal point.
std::string NumberToText(double value);

/// What the calculation reads and writes: the window, or a plain record.
class CalculationFields {
  public:
    virtual ~CalculationFields() = default;
    /// The current text of an input field, as UTF-8.
    virtual std::string InputText(InputField field) const = 0;
    /// Replaces the text of a read-out field; shown at once.
    virtual void SetOutputText(OutputField field, const std::string& text) = 0;
};

/// A plain record of the thirteen field texts, for running the calculation without a window.
struct FieldRecord final : CalculationFields {
    std::array<std::string, kInputFieldCount> inputs;
    std::array<std::string, kOutputFieldCount> outputs;

    /// The text of one read-out, by field.
    const std::string& output(OutputField field) const {
        return outputs[static_cast<std::size_t>(field)];
    }

    std::string InputText(InputField field) const override {
        return inputs[static_cast<std::size_t>(field)];
    }
    void SetOutputText(OutputField field, const std::string& text) override {
        outputs[static_cast<std::size_t>(field)] = text;
    }
};

/// The value of π the calculation uses, ten digits and no more.
inline constexpr double PI_VALUE = 3.141592654;

/// Computes the seven wing wall results from the six inputs, writing each as soon as it is
/// known; throws CalculationError at the first failing step.
void RunCalculation(CalculationFields& fields);

}  // namespace quorvel
