// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QList>
#include <QProxyStyle>
#include <QRectF>
#include <QStyleOptionButton>

namespace quorvel {

/// A push button's style with room for its caption. The Windows styles draw a button's label
/// clipped to a rectangle inset by the frame and the default-button mark, which at the main
/// window's fixed button height is shorter than a Chinese face's line, and put the dotted focus
/// frame across the caption. Through this style the label may use the button's whole height
/// and the focus frame goes round the caption's ink. Where the frame's lines are thick (the
/// classic look, without visual styles) and a caption centred by its line would touch them, its
/// ink is centred between them instead, and where the button is too low even for a pixel on
/// each side, the line it would touch breaks off at it. Everything else is the application
/// style's own, so where a caption had room nothing changes.
class CaptionRoomStyle final : public QProxyStyle {
    Q_OBJECT

  public:
    /// The style of `button`, owned by it.
    explicit CaptionRoomStyle(QWidget* button);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

  private:
    /// Where the caption of a button goes: `shift` pixels down (up where negative) so that a
    /// pixel of the face stays between its ink and the frame's lines, and the parts of the lines
    /// it would still touch, to be drawn over in the face's colour.
    struct Placement {
        qreal shift = 0;
        QList<QRectF> cleared;
        QColor face;
    };
    static QStyleOptionButton RoomyLabel(const QStyleOptionButton& button);
    Placement PlaceCaption(const QStyleOptionButton& button, const QWidget* widget,
                           qreal ratio) const;
};

}  // namespace quorvel
