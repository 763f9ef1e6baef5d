// SPDX-License-Identifier: GPL-3.0-or-later

#include "error_report.h"

#include <optional>

#include "program_texts.h"

namespace quorvel {
namespace {

QString KindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::TypeMismatch:
            return QString::fromUtf8(text::kTypeMismatch);
        case ErrorKind::Overflow:
            return QString::fromUtf8(text::kOverflow);
        case ErrorKind::DivisionByZero:
            return QString::fromUtf8(text::kDivisionByZero);
    }
    return {};
}

QString Quoted(const QString& caption) {
    return QString::fromUtf8(text::kQuotedCaption).arg(caption);
}

// A character as Unicode names it, "U+202E": its code in hexadecimal, four digits at least.
QString CodePointLabel(char32_t c) {
    constexpr char kHexDigits[] = "0123456789ABCDEF";
    QString digits;
    for (int shift = 20; shift >= 0; shift -= 4) {
        const unsigned digit = (c >> shift) & 0xFu;
        if (digits.isEmpty() && digit == 0 && shift >= 16) continue;
        digits += QLatin1Char(kHexDigits[digit]);
    }
    return QStringLiteral("U+") + digits;
}

QString Detail(const CalculationError& error, const QString& field_caption,
               const QString& input_text) {
    const QString caption = Quoted(field_caption);
    if (error.input()) {
        if (error.kind() == ErrorKind::TypeMismatch) {
            if (const std::optional<char32_t> hidden = error.invisibleCharacter())
                return QString::fromUtf8(text::kInputInvisible)
                    .arg(caption, CodePointLabel(*hidden));
            return error.blankText() || input_text.trimmed().isEmpty()
                       ? QString::fromUtf8(text::kInputEmpty).arg(caption)
                       : QString::fromUtf8(text::kInputNotANumber).arg(caption);
        }
        return QString::fromUtf8(text::kInputTooLarge).arg(caption);
    }
    if (error.result()) {
        if (error.kind() == ErrorKind::DivisionByZero)
            return QString::fromUtf8(text::kResultDivisionByZero).arg(caption);
        return QString::fromUtf8(text::kResultOutOfRange).arg(caption);
    }
    return QString::fromUtf8(text::kCalculationFailed);
}

}  // namespace

QString DescribeError(const CalculationError& error, const QString& caption,
                      const QString& input_text) {
    return QString::fromUtf8(text::kErrorLine)
        .arg(KindName(error.kind()), Detail(error, caption, input_text));
}

}  // namespace quorvel
