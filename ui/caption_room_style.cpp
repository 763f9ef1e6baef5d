// SPDX-License-Identifier: GPL-3.0-or-later

#include "caption_room_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>

namespace quorvel {
namespace {

// `rect` grown by as much above as below to at least `height`: the text keeps its centre, so
// where it had room it is drawn exactly where it was.
QRect AtLeastAsTall(const QRect& rect, int height) {
    const int each = (height - rect.height() + 1) / 2;
    return each > 0 ? rect.adjusted(0, -each, 0, each) : rect;
}

}  // namespace

CaptionRoomStyle::CaptionRoomStyle(QWidget* button)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(button);
}

void CaptionRoomStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (element == CE_PushButtonLabel) {
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // Qt clips a text to its rectangle when the line is taller than that; the line is
            // at most a pixel taller than the rounded metrics say.
            QStyleOptionButton roomy = *button;
            roomy.rect = AtLeastAsTall(button->rect, button->fontMetrics.height() + 1);
            QProxyStyle::drawControl(element, &roomy, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CaptionRoomStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    const auto* focus = qstyleoption_cast<const QStyleOptionFocusRect*>(option);
    if (element != PE_FrameFocusRect || button == nullptr || focus == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // The caption's ink, centred on the button as the label draws it, to a pixel or so: the
    // font engine may place the line a fraction of a pixel apart.
    const QFontMetrics metrics = option->fontMetrics;
    const QRect face = button->rect();
    const QRect tight = metrics.tightBoundingRect(button->text());
    const int left = face.x() + (face.width() - metrics.horizontalAdvance(button->text())) / 2;
    const int baseline = face.y() + (face.height() - metrics.height()) / 2 + metrics.ascent();
    const QRect ink = tight.translated(left, baseline);
    QStyleOptionFocusRect around = *focus;
    // Two pixels from the ink, not one: at 150 % and more a frame's line and a stroke's edge
    // each take part of a further device pixel, and one pixel between them closes up.
    const bool crosses =
        ink.intersects(around.rect) && !around.rect.adjusted(2, 2, -2, -2).contains(ink);
    if (!crosses) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Round the caption with a pixel between, on the frame's inner line if it must be; where
    // the button is too low even for that, the frame breaks off at the caption.
    around.rect = (around.rect | ink.adjusted(-2, -2, 2, 2)) & face.adjusted(1, 1, -1, -1);
    painter->save();
    painter->setClipRegion(QRegion(face) - QRegion(ink.adjusted(-2, -2, 2, 2)), Qt::IntersectClip);
    QProxyStyle::drawPrimitive(element, &around, painter, widget);
    painter->restore();
}

}  // namespace quorvel
