// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

namespace quorvel {

/// A push button's style with room for its caption. The Windows styles draw a button's label
/// clipped to a rectangle inset by the frame and the default-button mark, which at the main
/// window's fixed button height is shorter than a Chinese face's line, and put the dotted focus
/// frame across the caption. Through this style the label may use the button's whole height
/// and the focus frame goes round the caption's ink. Everything else is the application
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
};

}  // namespace quorvel
