// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

namespace quorvel {

/// A stretch of a field's line, laid out whole as one paragraph, so that joined scripts shape
/// in context and right-to-left text keeps its order; the selection and an input method's
/// composition are formats of it, never pieces of their own.
struct LinePiece {
    QString text;
    int selected_from = 0;  // the selection within `text`, empty when from == to
    int selected_to = 0;
    int composed_from = 0;  // the composition within `text`, underlined
    int composed_to = 0;
};

/// The colours a piece is drawn in.
struct PieceColours {
    QColor text;
    QColor highlight;
    QColor highlighted_text;
};

/// How wide `text` is laid out whole in `font`.
qreal LaidOutWidth(const QFont& font, const QString& text);

/// How far the ink of `text` laid out whole reaches left of its start (0 when it does not),
/// and how wide it then is, ink and advances together.
struct InkSpan {
    qreal before = 0;
    qreal width = 0;
};
InkSpan LaidOutSpan(const QFont& font, const QString& text);

/// Whether `text` holds a character written right to left, whose order a layout decides.
bool HasRightToLeft(const QString& text);

/// Whether `text` may shape otherwise laid out whole than its characters measured alone:
/// anything beyond the Latin letters, digits and signs before the combining accents.
bool MayShapeTogether(const QString& text);

/// Draws `piece` with its left edge at `left` and its baseline at `baseline`.
void DrawLinePiece(QPainter& painter, const QFont& font, const LinePiece& piece, qreal left,
                   qreal baseline, const PieceColours& colours);

/// The cursor position in `text` nearest to `x`, from its left edge, as the layout orders its
/// characters.
int CursorAt(const QFont& font, const QString& text, qreal x);

/// Where the cursor at `position` in `piece` stands, from the piece's left edge, as the layout
/// orders its characters.
qreal CursorX(const QFont& font, const QString& text, int position);

}  // namespace quorvel
