// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include "application_font.h"

namespace quorvel::test_support {

std::unique_ptr<Quorvel> ShowMainWindow() {
    return ShowMainWindow(ApplicationFont());
}

std::unique_ptr<Quorvel> ShowMainWindow(const QFont& font) {
    QApplication::setFont(font);
    auto window = std::make_unique<Quorvel>();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get())) qWarning("main window was not exposed");
    // Until the window is active a field gets no focus events, and so keeps the scroll of its
    // last edit; on a real X server activation comes later than exposure.
    if (!QTest::qWaitForWindowActive(window.get())) qWarning("main window was not activated");
    return window;
}

void WindowSuite::init() {
    window_ = ShowMainWindow();
}

void WindowSuite::cleanup() {
    for (Form1* about : VisibleAboutWindows()) about->close();
    window_.reset();
}

QLineEdit* LineEdit(const QWidget& window, const char* name) {
    return window.findChild<QLineEdit*>(QString::fromUtf8(name));
}

QPushButton* Button(const QWidget& window, const char* name) {
    return window.findChild<QPushButton*>(QString::fromUtf8(name));
}

std::unique_ptr<QTimer> AnswerNextMessageBox(MessageBoxSeen& seen) {
    auto poll = std::make_unique<QTimer>();
    poll->callOnTimeout([timer = poll.get(), &seen, polls = 0]() mutable {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr && ++polls < 500) return;
        timer->stop();
        if (box == nullptr) return;
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        const auto buttons = box->buttons();
        seen.button = buttons.isEmpty() ? QString() : buttons.first()->text();
        if (!buttons.isEmpty()) buttons.first()->click();
    });
    poll->start(10);
    return poll;
}

QList<Form1*> VisibleAboutWindows() {
    QList<Form1*> found;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* about = qobject_cast<Form1*>(widget); about != nullptr && about->isVisible())
            found << about;
    return found;
}

Form1* OpenAboutWindow(Quorvel& window) {
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(bar->actions().first()).center());
    const auto open = VisibleAboutWindows();
    return open.size() == 1 ? open.first() : nullptr;
}

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void ClickCalculate(Quorvel& window) {
    Click(Button(window, "Command1"));
}

void TabInto(QWidget* widget) {
    QWidget* before = widget->previousInFocusChain();
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
}

void TypeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

QString ShownToolTip(QWidget* widget) {
    // Qt hides a tip only after a while; the last one must not pass for this one.
    if (QWidget* earlier = ShownToolTipLabel()) earlier->close();
    const QPoint at = widget->rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QWidget* ShownToolTipLabel() {
    if (!QToolTip::isVisible()) return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QTipLabel") && window->isVisible()) return window;
    return nullptr;
}

TextState StateOf(const QLineEdit* field) {
    const int cursor = field->cursorPosition();
    int anchor = cursor;
    if (field->hasSelectedText())
        anchor =
            cursor == field->selectionStart() ? field->selectionEnd() : field->selectionStart();
    return {field->text(), cursor, anchor};
}

bool DropText(QWidget* field, const QString& text) {
    QMimeData dragged;
    dragged.setText(text);
    const QPointF at(field->width() - 3, field->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &enter);
    QDropEvent drop(at, Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &drop);
    return drop.isAccepted();
}

void WithFieldMenu(QLineEdit* field, MenuOpening opening, const std::function<void(QMenu&)>& use) {
    field->setFocus();
    // A key reaches the active window only. A message box or menu just closed may still hold
    // that role, and on the offscreen platform nothing hands it back, so ask for it.
    QWidget* window = field->window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) qWarning("the field's window is not active");
    // The menu runs its own event loop: look for it from inside until it shows.
    QTimer look;
    look.callOnTimeout([&look, &use, polls = 0]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr && ++polls < 500) return;
        look.stop();
        if (menu != nullptr) use(*menu);
    });
    look.start(10);
    if (opening == MenuOpening::ShiftF10) {
        QTest::keyClick(field, Qt::Key_F10, Qt::ShiftModifier);
    } else {
        const QPoint inside(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
        QApplication::sendEvent(field, &event);
    }
}

FieldMenuSeen UseFieldMenu(QLineEdit* field, bool choose_copy, MenuOpening opening) {
    FieldMenuSeen seen;
    WithFieldMenu(field, opening, [&seen, choose_copy](QMenu& menu) {
        seen.shown = true;
        for (QAction* action : menu.actions()) {
            if (action->text() != QStringLiteral("复制输入和结果")) continue;
            seen.has_copy = true;
            seen.copy_enabled = action->isEnabled();
            if (choose_copy && action->isEnabled()) {
                menu.setActiveAction(action);
                QTest::keyClick(&menu, Qt::Key_Return);
                return;
            }
        }
        menu.close();
    });
    return seen;
}

}  // namespace quorvel::test_support
