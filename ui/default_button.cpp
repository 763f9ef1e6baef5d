// SPDX-License-Identifier: GPL-3.0-or-later

#include "default_button.h"

#include <QApplication>
#include <QPushButton>

namespace quorvel {

DefaultButton::DefaultButton(QWidget* window, QPushButton* main_action)
    : QObject(window), window_(window), main_action_(main_action) {
    // Auto-default, as a dialog's buttons are: Qt's Windows style keeps room for the frame only
    // round such a button, and elsewhere paints the face over it.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
        buttons_.append(button);
    }
    main_action_->setDefault(true);
    FocusMoved(QApplication::focusWidget());
    // Qt emits the change after the focus events, in which an auto-default button has already
    // made itself the default or given that up: the choice here is the last word.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { FocusMoved(now); });
}

void DefaultButton::FocusMoved(QWidget* now) {
    if (now == nullptr || now->window() != window_) return;
    auto* focused = qobject_cast<QPushButton*>(now);
    QPushButton* chosen = focused != nullptr && buttons_.contains(focused) ? focused : main_action_;
    for (QPushButton* button : buttons_)
        if (button != nullptr) button->setDefault(button == chosen);
}

}  // namespace quorvel
