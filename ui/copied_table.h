// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <memory>
#include <span>

class QMimeData;

namespace quorvel {

/// One line of a copied table: a field's caption and its text.
struct CopiedRow {
    QString caption;
    QString value;
};

/// A caption as a table cell shows it: without the blanks that pad a short Chinese caption to
/// the width of the others on the form ("张  角" is "张角").
QString CaptionWithoutPadding(const QString& caption);

/// The rows as tab-separated lines, one a row, each ending in a line break. A text that is no
/// number but would read as a formula in a spreadsheet ("=1+2") starts with an apostrophe, the
/// mark of a text cell that every spreadsheet takes, here and in the HTML.
QString TableAsText(std::span<const CopiedRow> rows);

/// The rows as an HTML table of two columns, in a whole UTF-8 document that is also
/// well-formed XML.
QString TableAsHtml(std::span<const CopiedRow> rows);

/// The clipboard's content for the rows: the HTML table, which spreadsheets paste as cells,
/// beside the tab-separated text, for everything else.
std::unique_ptr<QMimeData> TableMimeData(std::span<const CopiedRow> rows);

}  // namespace quorvel
