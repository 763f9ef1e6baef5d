// SPDX-License-Identifier: GPL-3.0-or-later

#include "copied_table.h"

#include <QMimeData>
#include <QStringView>
#include <algorithm>

#include "calculation.h"

namespace quorvel {
namespace {

bool IsIdeograph(QChar c) {
    return c.script() == QChar::Script_Han;
}

// A text as a cell that a spreadsheet cannot take for a formula. A text that is no number and
// begins, after any blanks, as a formula does (=, +, - or @) gets the apostrophe that marks a
// cell's text as text. It is the one mark every sheet takes: Gnumeric makes formulas of =, +,
// - and @ without it and drops it from the text; Excel and WPS take it as their prefix of a
// text entry; LibreOffice Calc keeps it, shown, in a text cell, and makes a formula of = without
// it. (Calc's own mark of a text cell, which Gnumeric ignores, would leave Gnumeric a formula.)
// Otherwise a text in the one field no formula reads could become a live formula in the user's
// sheet. Numbers, signed ones too, stay as they are.
QString InertCell(const QString& text) {
    const auto first = std::ranges::find_if_not(text, [](QChar c) { return c.isSpace(); });
    if (first == text.end() || !QStringView(u"=+-@").contains(*first)) return text;
    try {
        TextToNumber(text.toStdString());
        return text;
    } catch (const CalculationError&) {
        return QLatin1Char('\'') + text;
    }
}

}  // namespace

QString CaptionWithoutPadding(const QString& caption) {
    const QString trimmed = caption.trimmed();
    QString cell;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        if (trimmed[i] == QLatin1Char(' ')) {
            // A run of blanks between two ideographs pads; any other separates words.
            qsizetype next = i;
            while (trimmed[next] == QLatin1Char(' ')) ++next;
            if (i > 0 && IsIdeograph(trimmed[i - 1]) && IsIdeograph(trimmed[next])) {
                i = next - 1;
                continue;
            }
        }
        cell += trimmed[i];
    }
    return cell;
}

QString TableAsText(std::span<const CopiedRow> rows) {
    QString text;
    for (const CopiedRow& row : rows)
        text +=
            InertCell(row.caption) + QLatin1Char('\t') + InertCell(row.value) + QLatin1Char('\n');
    return text;
}

QString TableAsHtml(std::span<const CopiedRow> rows) {
    // The charset is named: a reader of the clipboard's HTML may otherwise take the bytes for
    // a code page of its own. The fragment marks are where Windows' clipboard format says the
    // pasted part lies (Qt adds them round the whole text where they are missing).
    QString html = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"/>"
        "</head><body><!--StartFragment--><table>");
    for (const CopiedRow& row : rows) {
        html += QStringLiteral("<tr><td>") + InertCell(row.caption).toHtmlEscaped() +
                QStringLiteral("</td><td>") + InertCell(row.value).toHtmlEscaped() +
                QStringLiteral("</td></tr>");
    }
    html += QStringLiteral("</table><!--EndFragment--></body></html>");
    return html;
}

std::unique_ptr<QMimeData> TableMimeData(std::span<const CopiedRow> rows) {
    auto data = std::make_unique<QMimeData>();
    data->setText(TableAsText(rows));
    data->setHtml(TableAsHtml(rows));
    return data;
}

}  // namespace quorvel
