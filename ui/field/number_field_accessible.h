// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QLineEdit;
class QObject;
class QString;

namespace quorvel {

/// What a screen reader is told of a main-window field: an editable text, named by its
/// caption, whose text, caret and selection are the field's own, its characters where the
/// field draws them. It is Qt's line edit
/// interface but for two faults of Qt 6.4's: its text attributes came as an empty run at each
/// offset, which Orca joins into runs ending one character early, so that it spoke every value
/// without its last character; and asking for the word or sentence at the end of the text never
/// returned, which hung the program.
class NumberFieldAccessible final : public QAccessibleWidget,
                                    public QAccessibleTextInterface,
                                    public QAccessibleEditableTextInterface {
  public:
    explicit NumberFieldAccessible(QLineEdit* field);

    /// Gives fields of the main window this interface; for QAccessible::installFactory.
    static QAccessibleInterface* Create(const QString& class_name, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text which) const override;
    void setText(QAccessible::Text which, const QString& text) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int index, int* start, int* end) const override;
    int selectionCount() const override;
    void addSelection(int start, int end) override;
    void removeSelection(int index) override;
    void setSelection(int index, int start, int end) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start, int end) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int start, int end) override;
    QString attributes(int offset, int* start, int* end) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int start, int end) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int start, int end, const QString& text) override;

  private:
    QLineEdit* field() const;
};

}  // namespace quorvel
