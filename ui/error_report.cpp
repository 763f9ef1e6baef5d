// SPDX-License-Identifier: GPL-3.0-or-later

#include "error_report.h"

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

QString Detail(const CalculationError& error, const QString& field_caption,
               const QString& input_text) {
    const QString caption = Quoted(field_caption);
    if (error.input()) {
        if (error.kind() == ErrorKind::TypeMismatch)
            return input_text.trimmed().isEmpty()
                       ? QString::fromUtf8(text::kInputEmpty).arg(caption)
                       : QString::fromUtf8(text::kInputNotANumber).arg(caption);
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
