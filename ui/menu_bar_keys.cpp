// SPDX-License-Identifier: GPL-3.0-or-later

#include "menu_bar_keys.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace quorvel {
namespace {

// Draws the bar's item as chosen while the bar has the keys: styles such as Fusion highlight
// it only while a drop-down is open, and this item has none.
class MenuBarStyle final : public QProxyStyle {
  public:
    MenuBarStyle(const MenuBarKeys* keys, QObject* owner)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), keys_(keys) {
        setParent(owner);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuBarItem && keys_->active()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
                QStyleOptionMenuItem chosen = *item;
                chosen.state |= State_Selected | State_Sunken | State_HasFocus;
                QProxyStyle::drawControl(element, &chosen, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    // Styles that move to the bar on Alt themselves (the Windows ones) would do it a second time.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

  private:
    const MenuBarKeys* keys_;
};

bool IsAltAlone(const QKeyEvent& key) {
    return key.key() == Qt::Key_Alt && (key.modifiers() & ~Qt::AltModifier) == Qt::NoModifier;
}

}  // namespace

MenuBarKeys::MenuBarKeys(QWidget* window, QMenuBar* bar, QAction* item)
    : QObject(window), window_(window), bar_(bar), item_(item) {
    bar_->setStyle(new MenuBarStyle(this, bar_));
    // Alt reaches whichever control has the focus, so the keys are watched application-wide.
    qApp->installEventFilter(this);
}

MenuBarKeys::~MenuBarKeys() {
    qApp->removeEventFilter(this);
}

bool MenuBarKeys::inWindow(QObject* watched) const {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    return widget != nullptr && widget->window() == window_ && window_->isActiveWindow();
}

void MenuBarKeys::enter() {
    focus_before_ = QApplication::focusWidget();
    active_ = true;
    bar_->setFocus(Qt::MenuBarFocusReason);
    bar_->update();
    // The bar's item has the keys, and a screen reader is told so, as the bar tells it of an
    // item it highlights itself; the bar alone would be announced as nothing.
    if (QAccessible::isActive()) {
        QAccessibleEvent focus(bar_, QAccessible::Focus);
        focus.setChild(static_cast<int>(bar_->actions().indexOf(item_)));
        QAccessible::updateAccessibility(&focus);
    }
}

void MenuBarKeys::leave() {
    active_ = false;
    bar_->update();
    if (focus_before_ != nullptr && bar_->hasFocus())
        focus_before_->setFocus(Qt::MenuBarFocusReason);
    focus_before_ = nullptr;
}

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (!inWindow(watched)) break;
            const auto& key = static_cast<const QKeyEvent&>(*event);
            alt_alone_ = IsAltAlone(key) && !key.isAutoRepeat();
            if (!active_) {
                if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::NoModifier) {
                    enter();
                    return true;
                }
                break;
            }
            switch (key.key()) {
                case Qt::Key_Return:
                case Qt::Key_Enter:
                case Qt::Key_Space:
                case Qt::Key_Down:
                    leave();
                    item_->trigger();
                    break;
                case Qt::Key_Escape:
                case Qt::Key_F10:
                    leave();
                    break;
                default:
                    break;  // one item: nothing to move to; the bar keeps the keys
            }
            return true;
        }
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (key.key() != Qt::Key_Alt || !alt_alone_ || !inWindow(watched)) break;
            alt_alone_ = false;
            if (active_)
                leave();
            else
                enter();
            return true;
        }
        case QEvent::MouseButtonPress:
            alt_alone_ = false;
            if (active_) leave();
            break;
        case QEvent::WindowDeactivate:
            if (watched != window_) break;
            alt_alone_ = false;  // Alt+Tab to another window is no way into the bar
            if (active_) leave();
            break;
        default:
            break;
    }
    return false;
}

}  // namespace quorvel
