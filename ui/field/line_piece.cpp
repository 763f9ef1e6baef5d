// SPDX-License-Identifier: GPL-3.0-or-later

#include "line_piece.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>

namespace quorvel {

namespace {

// One line, never wrapped, left to right as a field's paragraph is.
void LayOut(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) line.setNumColumns(static_cast<int>(layout.text().size()));
    layout.endLayout();
}

}  // namespace

qreal LaidOutWidth(const QFont& font, const QString& text) {
    if (text.isEmpty()) return 0;
    QTextLayout layout(text, font);
    LayOut(layout);
    return layout.lineAt(0).naturalTextWidth();
}

InkSpan LaidOutSpan(const QFont& font, const QString& text) {
    if (text.isEmpty()) return {};
    QTextLayout layout(text, font);
    LayOut(layout);
    const QTextLine line = layout.lineAt(0);
    // Each glyph's own ink, in whichever face drew it.
    qreal left = 0;
    qreal right = line.naturalTextWidth();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont face = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF ink = face.boundingRect(glyphs[i]).translated(positions[i]);
            if (ink.isEmpty()) continue;
            left = std::min(left, ink.left());
            right = std::max(right, ink.right());
        }
    }
    return {-left, right - left};
}

bool MayShapeTogether(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x300; });
}

bool HasRightToLeft(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const QChar::Direction direction = c.direction();
        return direction == QChar::DirR || direction == QChar::DirAL ||
               direction == QChar::DirRLE || direction == QChar::DirRLO ||
               direction == QChar::DirRLI;
    });
}

void DrawLinePiece(QPainter& painter, const QFont& font, const LinePiece& piece, qreal left,
                   qreal baseline, const PieceColours& colours) {
    if (piece.text.isEmpty()) return;
    if (piece.selected_from >= piece.selected_to && piece.composed_from >= piece.composed_to) {
        // No formats: the painter lays the text out whole just the same, and costs less.
        const QPen pen = painter.pen();
        if (painter.font() != font) painter.setFont(font);
        painter.setPen(colours.text);
        painter.drawText(QPointF(left, baseline), piece.text);
        painter.setPen(pen);
        return;
    }
    QTextLayout layout(piece.text, font);
    LayOut(layout);
    QList<QTextLayout::FormatRange> formats;
    if (piece.selected_from < piece.selected_to) {
        QTextLayout::FormatRange selection;
        selection.start = piece.selected_from;
        selection.length = piece.selected_to - piece.selected_from;
        selection.format.setBackground(colours.highlight);
        selection.format.setForeground(colours.highlighted_text);
        formats << selection;
    }
    if (piece.composed_from < piece.composed_to) {
        QTextLayout::FormatRange composition;
        composition.start = piece.composed_from;
        composition.length = piece.composed_to - piece.composed_from;
        composition.format.setFontUnderline(true);
        formats << composition;
    }
    painter.save();
    painter.setPen(colours.text);
    layout.draw(&painter, QPointF(left, baseline - layout.lineAt(0).ascent()), formats);
    painter.restore();
}

qreal CursorX(const QFont& font, const QString& text, int position) {
    if (text.isEmpty()) return 0;
    QTextLayout layout(text, font);
    LayOut(layout);
    return layout.lineAt(0).cursorToX(position);
}

int CursorAt(const QFont& font, const QString& text, qreal x) {
    if (text.isEmpty()) return 0;
    QTextLayout layout(text, font);
    LayOut(layout);
    return layout.lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
}

}  // namespace quorvel
