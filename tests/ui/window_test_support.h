// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "about_window.h"
#include "quorvel_window.h"
#include "start_up_results.h"

class QLineEdit;
class QMenu;
class QPushButton;

namespace quorvel::test_support {

/// The six inputs, Text1 to Text6.
inline constexpr const char* kInputFields[] = {"Text1", "Text2", "Text3",
                                               "Text4", "Text5", "Text6"};

/// A shown, exposed main window with the application font, as the program starts it.
std::unique_ptr<Quorvel> ShowMainWindow();
/// The same, drawn in `font` instead.
std::unique_ptr<Quorvel> ShowMainWindow(const QFont& font);

QLineEdit* LineEdit(const QWidget& window, const char* name);
QPushButton* Button(const QWidget& window, const char* name);

/// The window suites' set-up: a shown main window for each test; after it, no About window and
/// no main window. A suite that needs more calls these from its own init() and cleanup().
class WindowSuite : public QObject {
    Q_OBJECT

  protected slots:
    void init();
    void cleanup();

  protected:
    std::unique_ptr<Quorvel> window_;
};

/// What the next modal message box showed before it was answered.
struct MessageBoxSeen {
    bool shown = false;
    QString title;
    QString text;
    QString button;
};

/// Records the next modal message box and presses its button, from the event loop. Keep the
/// returned timer no longer than `seen`, so that it cannot answer a later test's box.
[[nodiscard]] std::unique_ptr<QTimer> AnswerNextMessageBox(MessageBoxSeen& seen);

/// The About windows now shown.
QList<Form1*> VisibleAboutWindows();

/// Clicks the 关于 item of the main window's menu bar; gives the one About window then shown.
Form1* OpenAboutWindow(Quorvel& window);

/// Clicks a button with the mouse, as a user does.
void Click(QPushButton* button);

/// Clicks the main window's 计算 with the mouse.
void ClickCalculate(Quorvel& window);

/// Tabs to `widget` from the control before it in the tab chain, as a user reaches it.
void TabInto(QWidget* widget);

/// Selects all of a field's text and types `text` over it; an empty text deletes it.
void TypeOver(QLineEdit* field, const QString& text);

/// What a field's context menu held, seen while it was open.
struct FieldMenuSeen {
    bool shown = false;
    bool has_copy = false;  // 复制输入和结果
    bool copy_enabled = false;
};

/// A line edit's text, cursor and selection: `anchor` is where the selection starts from, and
/// equals `cursor` when nothing is selected.
struct TextState {
    QString text;
    int cursor = 0;
    int anchor = 0;
    bool hasSelection() const { return anchor != cursor; }
    int from() const { return std::min(cursor, anchor); }
    int to() const { return std::max(cursor, anchor); }
    friend bool operator==(const TextState&, const TextState&) = default;
};

/// The state of `field`, as it reports it.
TextState StateOf(const QLineEdit* field);

/// Lets `text` go over the right end of `field` and drops it there, as a drag from another
/// program does; whether the field took it.
bool DropText(QWidget* field, const QString& text);

/// The tool tip `widget` shows when the pointer rests on it now, or an empty text when none.
/// The tip is left shown, for ShownToolTipLabel().
QString ShownToolTip(QWidget* widget);

/// The tool tip window now shown, or null.
QWidget* ShownToolTipLabel();

/// How a test opens a field's context menu.
enum class MenuOpening { ShiftF10, RightClick };

/// Opens `field`'s context menu as `opening` says and, once it shows, hands it to `use`, which
/// must close it.
void WithFieldMenu(QLineEdit* field, MenuOpening opening, const std::function<void(QMenu&)>& use);
/// Opens `field`'s context menu, records it, and chooses 复制输入和结果 with the keyboard when
/// `choose_copy` is set and it is enabled; otherwise closes the menu.
FieldMenuSeen UseFieldMenu(QLineEdit* field, bool choose_copy,
                           MenuOpening opening = MenuOpening::ShiftF10);

}  // namespace quorvel::test_support
