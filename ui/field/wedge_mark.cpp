// SPDX-License-Identifier: GPL-3.0-or-later

#include "wedge_mark.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QTransform>
#include <array>
#include <cmath>
#include <cstddef>

namespace quorvel {

namespace {

// The wedge's outline in its box, its back a whole pixel wide the whole height, so that it
// stands as tall as it is drawn.
void Outline(QPainter& painter, QSizeF size, bool points_left) {
    const qreal tip = points_left ? 0 : size.width();
    const qreal tail = points_left ? size.width() : 0;
    const qreal back = tail + (tip > tail ? 1 : -1);
    const QPointF points[] = {{tail, 0},
                              {back, 0},
                              {tip, size.height() / 2},
                              {back, size.height()},
                              {tail, size.height()}};
    painter.drawPolygon(points, 5);
}

struct Drawn {
    QSizeF size;
    bool points_left = false;
    QRgb ink = 0;
    qreal scale = 0;
    QPointF offset;  // the box's place within its first device pixel
    QImage image;

    bool is(QSizeF s, bool left, QRgb colour, qreal k, QPointF at) const {
        return !image.isNull() && size == s && points_left == left && ink == colour && scale == k &&
               offset == at;
    }
};

// A field draws at most its two marks, in one or two colours, at one scale at a time.
constexpr std::size_t kKept = 8;
std::array<Drawn, kKept> kept;
std::size_t next_kept = 0;

const QImage& WedgeImage(QSizeF size, bool points_left, const QColor& ink, qreal scale,
                         QPointF offset) {
    const QRgb colour = ink.rgba();
    for (const Drawn& drawn : kept)
        if (drawn.is(size, points_left, colour, scale, offset)) return drawn.image;
    Drawn& drawn = kept[next_kept];
    next_kept = (next_kept + 1) % kKept;
    drawn = {size, points_left, colour, scale, offset, {}};
    drawn.image = QImage(static_cast<int>(std::ceil(size.width() * scale)) + 2,
                         static_cast<int>(std::ceil(size.height() * scale)) + 2,
                         QImage::Format_ARGB32_Premultiplied);
    drawn.image.fill(Qt::transparent);
    QPainter painter(&drawn.image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.translate(offset);
    painter.scale(scale, scale);
    Outline(painter, size, points_left);
    return drawn.image;
}

}  // namespace

void DrawWedge(QPainter& painter, qreal left, qreal top, QSizeF size, bool points_left,
               const QColor& ink) {
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() != device.m22() || device.m11() <= 0) {
        // Turned or stretched: no copy would match, so draw it where it goes.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        painter.translate(left, top);
        Outline(painter, size, points_left);
        painter.restore();
        return;
    }
    const QPointF at = device.map(QPointF(left, top));
    const QPointF whole(std::floor(at.x()), std::floor(at.y()));
    const QImage& image = WedgeImage(size, points_left, ink, device.m11(), at - whole);
    painter.save();
    // Device pixels: the world undoes whatever the painter puts past it (a screen's scale).
    painter.resetTransform();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    painter.drawImage(whole, image);
    painter.restore();
}

}  // namespace quorvel
