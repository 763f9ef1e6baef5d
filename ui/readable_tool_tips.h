// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace quorvel {

/// Keeps every tool tip's text readable on the background its style draws: where the two
/// contrast less than text of its size needs, the text takes the system's tool tip colour, or
/// else black or white. Some styles take the text colour from a theme that pairs it with
/// another background (Wine's grey on white); a proper system palette is left as it is.
class ReadableToolTips final : public QObject {
    Q_OBJECT

  public:
    /// Watches the tool tips the application shows, as long as `owner` lives.
    explicit ReadableToolTips(QObject* owner);
    ~ReadableToolTips() override;

    /// The contrast text of this size needs on its background to be read with ease (WCAG 2).
    static constexpr double kLeastContrast = 4.5;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorvel
