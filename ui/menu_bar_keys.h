// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QAction;
class QMenuBar;
class QWidget;

namespace quorvel {

/// The keyboard way into a window's menu bar, as desktop programs have it whatever the style:
/// F10, or Alt pressed and released alone, highlights the bar's item and takes the keys;
/// Return, Enter, Space or Down then chooses it; Escape, F10, Alt or a click leave the bar and
/// give the focus back.
class MenuBarKeys final : public QObject {
    Q_OBJECT

  public:
    /// Watches the keys of `window`, whose menu bar `bar` holds the single item `item`.
    MenuBarKeys(QWidget* window, QMenuBar* bar, QAction* item);
    ~MenuBarKeys() override;

    /// Whether the bar has the keys now, its item highlighted.
    bool active() const { return active_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool inWindow(QObject* watched) const;
    void enter();
    void leave();

    QWidget* window_;
    QMenuBar* bar_;
    QAction* item_;
    QPointer<QWidget> focus_before_;
    bool active_ = false;
    bool alt_alone_ = false;
};

}  // namespace quorvel
