// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace quorvel {

/// The default button of a window that is no dialog, as a native dialog keeps it: the push
/// button with the focus is the default, drawn so and pressed by Return and Enter, and with the
/// focus anywhere else in the window `main_action` is. Focus in another window, or in none,
/// leaves the choice as it was.
class DefaultButton final : public QObject {
    Q_OBJECT

  public:
    /// Follows the focus in `window` among the push buttons it holds now; owned by `window`.
    DefaultButton(QWidget* window, QPushButton* main_action);

  private:
    void FocusMoved(QWidget* now);

    QWidget* window_;
    QPushButton* main_action_;
    QList<QPointer<QPushButton>> buttons_;
};

}  // namespace quorvel
