// SPDX-License-Identifier: GPL-3.0-or-later

#include "error_report.h"

namespace quorvel {
namespace {

QString KindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::TypeMismatch:
            return QStringLiteral("类型不匹配");
        case ErrorKind::Overflow:
            return QStringLiteral("溢出");
        case ErrorKind::DivisionByZero:
            return QStringLiteral("除数为零");
    }
    return {};
}

QString Quoted(const QString& caption) {
    return QStringLiteral("“%1”").arg(caption);
}

QString Detail(const CalculationError& error, const QString& field_caption,
               const QString& input_text) {
    const QString caption = Quoted(field_caption);
    if (error.input()) {
        if (error.kind() == ErrorKind::TypeMismatch)
            return input_text.trimmed().isEmpty()
                       ? QStringLiteral("%1为空，请输入一个数，例如 15 或 0.4。").arg(caption)
                       : QStringLiteral("%1不是一个数，请输入例如 15、0.4 或 1E2 的数。")
                             .arg(caption);
        return QStringLiteral("%1的数值太大，超出了可计算的范围。").arg(caption);
    }
    if (error.result()) {
        if (error.kind() == ErrorKind::DivisionByZero)
            return QStringLiteral("计算%1时除数为零，请检查输入。").arg(caption);
        return QStringLiteral("%1的计算结果超出了数值范围，请检查输入。").arg(caption);
    }
    return QStringLiteral("计算无法完成，请检查输入。");
}

}  // namespace

QString DescribeError(const CalculationError& error, const QString& caption,
                      const QString& input_text) {
    return QStringLiteral("%1：%2").arg(KindName(error.kind()), Detail(error, caption, input_text));
}

}  // namespace quorvel
