// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QBasicTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QString>
#include <functional>

#include "clipboard_text.h"
#include "edit_history.h"
#include "laid_out_line.h"

class QMenu;

namespace quorvel {

/// A text box of the main window. It holds its text exactly as written, and takes no edit
/// that would make it longer than kCapacity (it reports it instead of cutting the text). A
/// paste loses the line breaks and tabs that end it, as a cell copied from a spreadsheet
/// carries them; a paste of several lines or cells is refused whole and reported, and so is a
/// paste or drop that would take the field past kCapacity, before any of it is put in. A paste
/// that finds no text leaves the field and its selection as they were.
///
/// It draws only whole characters, and a mark at each side where its text goes on. Without
/// the focus, or with it while only selected whole (by Tab, Ctrl+A, a double click or 全选), a
/// number that does not fit is drawn as a spreadsheet cell of the field's width would round it
/// (an input with the mark, as the digits typed are more than those shown), any other text
/// from its start; from the first key or click that moves the caret or edits, it shows its
/// editing view, which scrolls as a line edit does, by whole characters, with the caret in a
/// gap of its own. Its text, and what it copies and tells a screen reader, stay whole.
///
/// It keeps its own undo and redo, of whole states (text, cursor and selection): one step for
/// a run of typed characters, a paste, a cut, a delete, a drop or an input method's commit. A
/// text set by the program starts that history afresh.
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    enum class Role { Input, ReadOut };
    /// Why an edit or a paste was refused.
    enum class Refusal {
        TooLong,         // an edit that would make the text longer than the field holds
        PasteTooLong,    // a paste or drop of more characters than the field has room for
        SeveralValues,   // a paste of several lines or cells
        NoAnswer,        // the program holding the clipboard did not answer in time
        NothingToPaste,  // the menu's paste found no text on the clipboard
    };

    /// The longest text a field holds; an edit beyond it is refused whole.
    static constexpr int kCapacity = 32767;

    NumberField(const QString& text, Role role, QWidget* parent = nullptr);

    /// Sets the text as the program does (not an edit of the user's): its history starts afresh.
    void setText(const QString& text);

    /// The text with its cursor and selection.
    EditState editState() const;
    /// The field's own undo and redo.
    const EditHistory& history() const { return history_; }
    /// Goes back to the state before the last edit, as Ctrl+Z does.
    void undoEdit();
    /// Goes forward to the state after the edit last undone, as Ctrl+Shift+Z does.
    void redoEdit();

    /// What the last paint drew in the text area: the text, the part of it shown, or its cell
    /// form; without the marks.
    QString drawnText() const { return drawn_; }
    /// Whether the last paint marked text hidden before, or after, what it drew.
    bool markedHiddenBefore() const { return marked_before_; }
    bool markedHiddenAfter() const { return marked_after_; }
    /// What the last paint drew of the line laid out whole, where it drew from that layout:
    /// the glyphs standing wholly from `left` to `right` in it, those from `split` on `gap`
    /// further right, for the caret's gap. `line` is empty where it drew its text as a
    /// paragraph of its own (a number's cell, or a text that fits).
    struct DrawnLine {
        QString line;
        qreal left = 0;
        qreal right = 0;
        qreal split = 0;
        qreal gap = 0;
    };
    DrawnLine drawnLine() const { return drawn_line_; }
    /// How much the last paint narrowed what it drew: below 1 for a squeezed placeholder.
    qreal drawnScale() const { return drawn_scale_; }

    /// The width the text is drawn in, in the field's font's units.
    int textAreaWidth() const;

    /// Selects the whole text, as Tab does: the cursor at its end, the field drawn in its cell
    /// form, in the selection's colours, until a key or a click moves the caret or edits.
    void selectAllFromStart();

    /// Whether the field draws its editing view: the raw text, scrolled by whole characters.
    bool showsEditingView() const;
    /// Whether it draws its cell form in the selection's colours, as a whole selection made by
    /// Tab, Ctrl+A, a double click or 全选 shows it.
    bool showsSelectedCell() const;

    /// Where the text cursor is drawn, as input methods are told.
    QRect caretRect();
    /// Where the editing view draws the character at text position `position`, or would were
    /// it scrolled there; an empty rectangle outside the editing view, or for a character of
    /// text placed by glyphs drawn far from the cursor.
    QRect characterBox(int position);
    /// The text position of the character the editing view draws at `point`: -1 where it draws
    /// none, -2 outside the editing view.
    int characterDrawnAt(QPoint point);

    using QLineEdit::inputMethodQuery;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    /// Puts the text of the clipboard `mode` in place of the selection, as Ctrl+V does.
    void pasteFrom(QClipboard::Mode mode);

    /// The context menu of a text box: its 撤消 and 恢复 go through the field's own history, its
    /// 粘贴 pastes as pasteFrom does, and its 全选 selects as Ctrl+A does. It opens without
    /// asking the clipboard anything: 粘贴 is always offered, and says so when it finds no text.
    QMenu* createContextMenu();

    /// Asks for the context menu as the Menu key does, at the text cursor.
    void requestContextMenuFromKeyboard();

  signals:
    /// An edit or a paste was refused whole. For TooLong, the text would have been `length`
    /// characters long; for PasteTooLong, the paste held `length` characters where the field
    /// had room for `room`.
    void refused(NumberField::Refusal why, qsizetype length, qsizetype room);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

  private:
    friend class LengthLimit;

    // What a paint shows of the line: its characters between two places, the marks, where
    // they are drawn, and the caret in a gap of its own, which moves what stands right of it.
    struct Shown {
        const LaidOutLine& line;
        ShownRun run;
        qreal origin;  // the x where place run.first is drawn
        bool caret_shown = false;
        int caret = 0;      // the place the caret stands at
        qreal caret_x = 0;  // where the caret is drawn
        qreal gap = 0;      // how far what stands from the caret on is moved right
        int caret_width = 1;
        /// The x in the field of `x` in the line, as something starting there is drawn, and
        /// as something ending there is.
        qreal from(qreal x) const;
        qreal to(qreal x) const;
        /// The x in the line drawn at `x` in the field.
        qreal inLine(qreal x) const;
    };

    QRect textArea() const;
    QRect textLine(const QRect& area) const;
    QRect caretSpan(const QRect& area) const;
    QSizeF markSize() const;
    qreal markWidth() const;  // the room a mark takes from the text area, with its gap
    int caretWidth() const;
    static qreal caretRoom(int caret_width);  // the room the caret's gap takes
    const LaidOutLine& focusedLine();
    Shown focusedView();
    QPalette::ColorGroup colourGroup() const;
    void paintCell(QPainter& painter, const QRect& area, bool selected);
    void paintFocused(QPainter& painter, const QRect& area);
    void drawMarks(QPainter& painter, const QRect& area, bool before, bool after);
    int positionAt(qreal x, bool dragging);
    void showCaretAgain();
    // Puts the editing view back at the text's first character.
    void showStart();
    void showWholeSelection();
    bool lendsOrHasFocus() const;
    void fitTextMargins();
    bool textFits(const QString& text) const;
    // The text shown on hover: the whole text where the field does not show it whole. Kept out
    // of the tool tip property, which Qt would also give screen readers as the description:
    // that would read the value a second time.
    QString toolTipText() const;
    // Puts the text of the clipboard `mode` in place of the selection, or at the cursor; says
    // what the clipboard had.
    ClipboardText::Outcome paste(QClipboard::Mode mode, bool over_selection);
    void dropText(QDropEvent* event);
    // Runs `edit` as one of the user's edits: its changes go into the history as one step.
    void editAs(EditHistory::Kind kind, const std::function<void()>& edit);
    // Records what the user's edit from `before` did, or that the cursor moved.
    void recordEdit(const EditState& before, EditHistory::Kind kind);
    void applyState(const EditState& state);
    // Puts the input method's commit in place of the characters it names.
    void commitInput(const QInputMethodEvent& event);
    void refuseLater(Refusal why, qsizetype length, qsizetype room = 0);
    // Whether `text` (its line ends already dropped) may go in, `kept` characters of the field
    // staying beside it; reports it when not.
    bool mayTake(const QString& text, qsizetype kept);

    Role role_;
    QString drawn_;
    bool marked_before_ = false;
    bool marked_after_ = false;
    DrawnLine drawn_line_;
    bool drawn_as_cell_ = true;
    qreal drawn_scale_ = 1;
    // The first character shown with the focus, as a text position, and where its place is in
    // the line (text placed by glyphs goes by that); the view follows the cursor, but for a whole
    // selection made on entry, which shows the start.
    int view_start_ = 0;
    qreal view_left_ = 0;
    bool view_follows_cursor_ = true;
    // Selected whole by Tab, Ctrl+A, a double click or 全选, with no move or edit since.
    bool only_selected_ = false;
    // Inside a key, click or drop: a whole selection it makes is the user's own, being edited.
    bool in_user_input_ = false;
    // Counts edits, and whole selections shown as cells.
    unsigned edits_ = 0;
    unsigned whole_selections_ = 0;
    // The focus is only lent to a menu, another window or the menu bar: the field keeps the
    // view and the selection it shows while editing.
    bool focus_lent_ = false;
    // The line as last laid out, kept while neither its text nor the font changes.
    LaidOutLine line_;
    // An input method's composition, drawn at the cursor until it is committed.
    QString preedit_;
    int preedit_cursor_ = 0;
    bool caret_shown_ = true;
    QBasicTimer caret_blink_;
    mutable int caret_width_ = 0;  // the style's caret width; 0 until asked
    int drag_anchor_ = -1;
    // A double or third click selected the whole text: dragging on keeps it whole.
    bool whole_by_clicks_ = false;
    // Where a drag over the field would drop its text, as a text position; -1 with no drag.
    int drop_at_ = -1;
    QElapsedTimer since_double_click_;
    QPoint double_click_at_;
    bool refusal_pending_ = false;
    EditHistory history_;
    // A change of the text now is the user's edit or the history's, not a new text.
    bool editing_ = false;
};

}  // namespace quorvel
