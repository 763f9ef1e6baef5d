// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>
#include <QString>

namespace quorvel {

/// A text box of the main window. It holds its text exactly as written, and takes no edit
/// that would make it longer than kCapacity (it reports it instead of cutting the text). A
/// read-out without the focus draws its number as a spreadsheet cell of its width would.
class NumberField : public QLineEdit {
    Q_OBJECT

  public:
    enum class Role { Input, ReadOut };

    /// The longest text a field holds; an edit beyond it is refused whole.
    static constexpr int kCapacity = 32767;

    NumberField(const QString& text, Role role, QWidget* parent = nullptr);

    /// What the last paint drew in the text area: the text itself, or its cell form.
    QString drawnText() const { return drawn_; }

    /// The width the text is drawn in, in the field's font's units.
    int textAreaWidth() const;

    /// Selects the whole text with the cursor and the view at its start.
    void selectAllFromStart();

  signals:
    /// An edit was refused because the text would have been `length` characters long.
    void refused(qsizetype length);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    friend class LengthLimit;

    QRect textArea() const;
    void fitTextMargins();
    bool textFits(const QString& text) const;
    void updateToolTip();
    void refuseLater(qsizetype length);

    Role role_;
    QString drawn_;
    bool refusal_pending_ = false;
};

}  // namespace quorvel
