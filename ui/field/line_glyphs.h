// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace quorvel {

/// How far the ink of `glyphs` reaches, left and right, where it reaches past `left` and
/// `right`, the edges of their advances.
struct InkReach {
    qreal left;
    qreal right;
};
InkReach InkOf(const QList<QGlyphRun>& glyphs, qreal left, qreal right);

/// Whether `text` may have ink past its advances, or shape otherwise in context than alone:
/// anything beyond the Latin letters, digits and signs before the combining accents.
bool MayShapeTogether(const QString& text);

/// Draws `glyphs` moved by `offset`, and those standing from `split` on (in their own x) `gap`
/// further right, each glyph whole on one side.
void DrawGlyphs(QPainter& painter, const QList<QGlyphRun>& glyphs, QPointF offset, qreal split,
                qreal gap);

}  // namespace quorvel
