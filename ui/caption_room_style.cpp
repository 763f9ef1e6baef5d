// SPDX-License-Identifier: GPL-3.0-or-later

#include "caption_room_style.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// `rect` grown by as much above as below to at least `height`: the text keeps its centre, so
// where it had room it is drawn exactly where it was.
QRect AtLeastAsTall(const QRect& rect, int height) {
    const int each = (height - rect.height() + 1) / 2;
    return each > 0 ? rect.adjusted(0, -each, 0, each) : rect;
}

// The run of rows round the middle of `bevel`, a button's face and frame drawn alone, in which
// the columns `left` to `right` show the face alone: the room between its frame's lines.
std::pair<int, int> RoomBetweenLines(const QImage& bevel, int left, int right) {
    const QRgb face = bevel.pixel(bevel.width() / 2, bevel.height() / 2);
    const auto is_line = [&](int y) {
        for (int x = std::max(0, left); x <= std::min(bevel.width() - 1, right); ++x) {
            const QRgb p = bevel.pixel(x, y);
            if (std::abs(qRed(p) - qRed(face)) + std::abs(qGreen(p) - qGreen(face)) +
                    std::abs(qBlue(p) - qBlue(face)) >
                48)
                return true;
        }
        return false;
    };
    int top = bevel.height() / 2;
    int bottom = top;
    while (top > 0 && !is_line(top - 1)) --top;
    while (bottom < bevel.height() - 1 && !is_line(bottom + 1)) ++bottom;
    return {top, bottom};
}

}  // namespace

CaptionRoomStyle::CaptionRoomStyle(QWidget* button)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(button);
}

QStyleOptionButton CaptionRoomStyle::RoomyLabel(const QStyleOptionButton& button) {
    // Qt clips a text to its rectangle when the line is taller than that; the line is at most
    // a pixel taller than the rounded metrics say.
    QStyleOptionButton roomy = button;
    roomy.rect = AtLeastAsTall(button.rect, button.fontMetrics.height() + 1);
    return roomy;
}

CaptionRoomStyle::Placement CaptionRoomStyle::PlaceCaption(const QStyleOptionButton& button,
                                                           const QWidget* widget,
                                                           qreal ratio) const {
    // The bevel and the caption each drawn alone, in device pixels: a frame of thicker lines
    // (the classic one, without visual styles) leaves less room than the line's centre allows
    // for, and a caption centred by its line box may sit on the lower lines. Its ink is where it
    // is half as dark as its colour or more, as the eye reads it: light on dark is drawn bolder.
    // `button` is the whole button, as its bevel is drawn; the caption goes in its contents, as
    // Qt's push button lays them out.
    Placement placement;
    const QSize size = (QSizeF(button.rect.size()) * ratio).toSize();
    if (size.isEmpty()) return placement;
    QImage bevel(size, QImage::Format_RGB32);
    bevel.setDevicePixelRatio(ratio);
    bevel.fill(button.palette.color(QPalette::Button));
    {
        QPainter painter(&bevel);
        painter.translate(-button.rect.topLeft());
        QProxyStyle::drawControl(CE_PushButtonBevel, &button, &painter, widget);
    }
    // The caption on the face alone: on the frame's lines a light caption would hide.
    const QColor face = button.palette.color(QPalette::Button);
    QImage caption(size, QImage::Format_RGB32);
    caption.setDevicePixelRatio(ratio);
    caption.fill(face);
    // In the caption's own colour; where that is transparent (a caption drawn away), in black or
    // white, whichever stands out on the face, so that the frame is drawn the same either way.
    QColor text = button.palette.color(QPalette::ButtonText);
    if (text.alpha() < 255) text = qGray(face.rgb()) < 128 ? Qt::white : Qt::black;
    {
        QPainter painter(&caption);
        painter.translate(-button.rect.topLeft());
        QStyleOptionButton contents = button;
        contents.rect = QProxyStyle::subElementRect(SE_PushButtonContents, &button, widget);
        QStyleOptionButton label = RoomyLabel(contents);
        label.palette.setColor(QPalette::ButtonText, text);
        QProxyStyle::drawControl(CE_PushButtonLabel, &label, &painter, widget);
    }
    const auto inked = [&](int x, int y) {
        const QRgb p = caption.pixel(x, y);
        const QRgb q = face.rgb();
        const int dr = text.red() - qRed(q);
        const int dg = text.green() - qGreen(q);
        const int db = text.blue() - qBlue(q);
        const int contrast = dr * dr + dg * dg + db * db;
        return contrast > 0 && 2 * ((qRed(p) - qRed(q)) * dr + (qGreen(p) - qGreen(q)) * dg +
                                    (qBlue(p) - qBlue(q)) * db) >=
                                   contrast;
    };
    int ink_top = size.height();
    int ink_bottom = -1;
    int left = size.width();
    int right = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (inked(x, y)) {
                ink_top = std::min(ink_top, y);
                ink_bottom = std::max(ink_bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
    if (ink_bottom < ink_top) return placement;
    const auto [room_top, room_bottom] = RoomBetweenLines(bevel, left, right);
    // A pixel of the face between the caption and each line, where the caption has room.
    if (ink_top - room_top >= 1 && room_bottom - ink_bottom >= 1) return placement;
    int shift = static_cast<int>(std::floor((room_top + room_bottom - ink_top - ink_bottom) / 2.0));
    placement.shift = shift / ratio;
    // Where the button is too low even for that, the line that the caption would touch breaks
    // off at it, as the focus frame does.
    const auto clear = [&](int row) {
        return QRectF((left - 1) / ratio, row / ratio, (right - left + 3) / ratio, 1 / ratio);
    };
    if (ink_top + shift - 1 < room_top) placement.cleared << clear(room_top - 1);
    if (ink_bottom + shift + 1 > room_bottom) placement.cleared << clear(room_bottom + 1);
    placement.face = bevel.pixel(size.width() / 2, (room_top + room_bottom) / 2);
    return placement;
}

void CaptionRoomStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button != nullptr && (element == CE_PushButtonLabel || element == CE_PushButtonBevel)) {
        // The label is given the button's contents; its placement is worked out on the whole.
        QStyleOptionButton whole = *button;
        if (element == CE_PushButtonLabel && widget != nullptr) whole.rect = widget->rect();
        const Placement placement =
            PlaceCaption(whole, widget, painter->device()->devicePixelRatioF());
        if (element == CE_PushButtonBevel) {
            QProxyStyle::drawControl(element, option, painter, widget);
            for (const QRectF& gap : placement.cleared)
                painter->fillRect(gap.translated(button->rect.topLeft()), placement.face);
            return;
        }
        const QStyleOptionButton roomy = RoomyLabel(*button);
        painter->save();
        painter->translate(0, placement.shift);
        QProxyStyle::drawControl(element, &roomy, painter, widget);
        painter->restore();
        return;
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
    QStyleOptionButton caption;
    caption.initFrom(button);
    caption.text = button->text();
    caption.rect = face;
    if (button->isDown()) caption.state |= State_Sunken;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault()) caption.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault()) caption.features |= QStyleOptionButton::AutoDefaultButton;
    }
    const int baseline =
        face.y() + (face.height() - metrics.height()) / 2 + metrics.ascent() +
        qRound(PlaceCaption(caption, widget, painter->device()->devicePixelRatioF()).shift);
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
