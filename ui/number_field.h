// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

class QMenu;

namespace quorvel {

/// A text box of the main window. It holds its text exactly as written, and takes no edit
/// that would make it longer than kCapacity (it reports it instead of cutting the text). A
/// paste loses the line breaks and tabs that end it, as a cell copied from a spreadsheet
/// carries them; a paste of several lines or cells is refused whole and reported, and so is a
/// paste or drop that would take the field past kCapacity, before any of it is put in. A paste
/// that finds no text leaves the field and its selection as they were. A read-out
/// without the focus draws its number as a spreadsheet cell of its width would.
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    enum class Role { Input, ReadOut };
    /// Why an edit or a paste was refused.
    enum class Refusal {
        TooLong,        // an edit that would make the text longer than the field holds
        PasteTooLong,   // a paste or drop of more characters than the field has room for
        SeveralValues,  // a paste of several lines or cells
        NoAnswer,       // the program holding the clipboard did not answer in time
    };

    /// The longest text a field holds; an edit beyond it is refused whole.
    static constexpr int kCapacity = 32767;

    NumberField(const QString& text, Role role, QWidget* parent = nullptr);

    /// What the last paint drew in the text area: the text itself, or its cell form.
    QString drawnText() const { return drawn_; }

    /// The width the text is drawn in, in the field's font's units.
    int textAreaWidth() const;

    /// Selects the whole text with the cursor and the view at its start.
    void selectAllFromStart();

    /// Puts the text of the clipboard `mode` in place of the selection, as Ctrl+V does.
    void pasteFrom(QClipboard::Mode mode);

    /// The standard context menu of a text box, whose 粘贴 pastes as pasteFrom does.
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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class LengthLimit;

    QRect textArea() const;
    void fitTextMargins();
    bool textFits(const QString& text) const;
    void updateToolTip();
    // Puts the text of the clipboard `mode` in place of the selection, or at the cursor.
    void paste(QClipboard::Mode mode, bool over_selection);
    void refuseLater(Refusal why, qsizetype length, qsizetype room = 0);
    // Whether `text` (its line ends already dropped) may go in, `kept` characters of the field
    // staying beside it; reports it when not.
    bool mayTake(const QString& text, qsizetype kept);

    Role role_;
    QString drawn_;
    // Shown on hover, and kept out of the tool tip property, which Qt would also give screen
    // readers as the description: that would read the value a second time.
    QString tool_tip_;
    bool refusal_pending_ = false;
};

}  // namespace quorvel
