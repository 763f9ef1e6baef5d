// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace quorvel {

/// Draws the solid wedge that says a field's text goes on, `size` big, its box's top left at
/// (`left`, `top`), its tip at the box's left side when `points_left`, else at its right, in
/// `ink`. Each wedge is drawn anti-aliased once, into an image kept for its size, colour, scale
/// and position within a device pixel, and copied from then on: a repaint costs a copy.
void DrawWedge(QPainter& painter, qreal left, qreal top, QSizeF size, bool points_left,
               const QColor& ink);

}  // namespace quorvel
