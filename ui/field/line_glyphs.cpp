// SPDX-License-Identifier: GPL-3.0-or-later

#include "line_glyphs.h"

#include <QPainter>
#include <QRawFont>
#include <algorithm>

namespace quorvel {

namespace {

// A glyph standing at the split belongs to the side after it: sums of advances differ a little.
constexpr qreal kSlack = 1e-3;

}  // namespace

InkReach InkOf(const QList<QGlyphRun>& glyphs, qreal left, qreal right) {
    InkReach reach{left, right};
    for (const QGlyphRun& run : glyphs) {
        // Each glyph's own ink, in whichever face drew it.
        const QRawFont face = run.rawFont();
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            const QRectF ink = face.boundingRect(indexes[i]).translated(positions[i]);
            if (ink.isEmpty()) continue;
            reach.left = std::min(reach.left, ink.left());
            reach.right = std::max(reach.right, ink.right());
        }
    }
    return reach;
}

bool MayShapeTogether(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x300; });
}

void DrawGlyphs(QPainter& painter, const QList<QGlyphRun>& glyphs, QPointF offset, qreal split,
                qreal gap) {
    for (const QGlyphRun& run : glyphs) {
        const QList<QPointF> positions = run.positions();
        const bool all_before = std::all_of(positions.cbegin(), positions.cend(),
                                            [split](QPointF p) { return p.x() < split - kSlack; });
        if (gap == 0 || all_before) {
            painter.drawGlyphRun(offset, run);
            continue;
        }
        // Parted glyph by glyph: the layout has placed each, and only the gap moves them.
        QGlyphRun before = run;
        QGlyphRun after = run;
        QList<quint32> before_indexes, after_indexes;
        QList<QPointF> before_positions, after_positions;
        const QList<quint32> indexes = run.glyphIndexes();
        for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
            if (positions[i].x() < split - kSlack) {
                before_indexes << indexes[i];
                before_positions << positions[i];
            } else {
                after_indexes << indexes[i];
                after_positions << positions[i];
            }
        }
        before.setGlyphIndexes(before_indexes);
        before.setPositions(before_positions);
        after.setGlyphIndexes(after_indexes);
        after.setPositions(after_positions);
        if (!before_indexes.isEmpty()) painter.drawGlyphRun(offset, before);
        if (!after_indexes.isEmpty()) painter.drawGlyphRun(offset + QPointF(gap, 0), after);
    }
}

}  // namespace quorvel
