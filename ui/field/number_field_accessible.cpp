// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_field_accessible.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTextBoundaryFinder>
#include <QValidator>
#include <algorithm>

#include "number_field.h"

namespace quorvel {

NumberFieldAccessible::NumberFieldAccessible(QLineEdit* field)
    : QAccessibleWidget(field, QAccessible::EditableText) {
    // As Qt's own line edit interface: the field controls what its edits and Return drive.
    addControllingSignal(
        QString::fromLatin1(QMetaMethod::fromSignal(&QLineEdit::textChanged).methodSignature()));
    addControllingSignal(
        QString::fromLatin1(QMetaMethod::fromSignal(&QLineEdit::returnPressed).methodSignature()));
}

QAccessibleInterface* NumberFieldAccessible::Create(const QString&, QObject* object) {
    auto* field = qobject_cast<NumberField*>(object);
    return field != nullptr ? new NumberFieldAccessible(field) : nullptr;
}

QLineEdit* NumberFieldAccessible::field() const {
    return static_cast<QLineEdit*>(object());
}

void* NumberFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString NumberFieldAccessible::text(QAccessible::Text which) const {
    // The value is the whole text, never the cell form a read-out draws without the focus.
    if (which == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(which);
}

void NumberFieldAccessible::setText(QAccessible::Text which, const QString& text) {
    if (which != QAccessible::Value) {
        QAccessibleWidget::setText(which, text);
        return;
    }
    // Through the field's limit, as an edit by the keyboard.
    QString checked = text;
    int position = 0;
    if (const QValidator* limit = field()->validator();
        limit != nullptr && limit->validate(checked, position) != QValidator::Acceptable)
        return;
    field()->setText(checked);
}

QAccessible::State NumberFieldAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = field()->isReadOnly();
    state.selectableText = true;
    return state;
}

void NumberFieldAccessible::selection(int index, int* start, int* end) const {
    *start = *end = 0;
    if (index != 0 || !field()->hasSelectedText()) return;
    *start = field()->selectionStart();
    *end = *start + field()->selectionLength();
}

int NumberFieldAccessible::selectionCount() const {
    return field()->hasSelectedText() ? 1 : 0;
}

void NumberFieldAccessible::addSelection(int start, int end) {
    setSelection(0, start, end);
}

void NumberFieldAccessible::removeSelection(int index) {
    if (index == 0) field()->deselect();
}

void NumberFieldAccessible::setSelection(int index, int start, int end) {
    if (index == 0) field()->setSelection(start, end - start);
}

int NumberFieldAccessible::cursorPosition() const {
    return field()->cursorPosition();
}

void NumberFieldAccessible::setCursorPosition(int position) {
    field()->setCursorPosition(position);
}

QString NumberFieldAccessible::text(int start, int end) const {
    if (start > end) return {};
    return field()->text().mid(start, end - start);
}

QString NumberFieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                                int* start, int* end) const {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
}

QString NumberFieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                               int* start, int* end) const {
    if (offset == -2) offset = cursorPosition();
    return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
}

QString NumberFieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* start, int* end) const {
    const QString text = field()->text();
    if (offset == -2) offset = cursorPosition();
    if (offset == -1) offset = static_cast<int>(text.size());
    if (boundary != QAccessible::WordBoundary && boundary != QAccessible::SentenceBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    // Qt's own search for the ends of a word or sentence can run on for ever past the end of
    // the text; this is the piece between the boundaries around the offset, and at the end of
    // the text the piece it ends with.
    *start = *end = -1;
    if (text.isEmpty() || offset < 0 || offset > text.size()) return {};
    QTextBoundaryFinder finder(boundary == QAccessible::WordBoundary
                                   ? QTextBoundaryFinder::Word
                                   : QTextBoundaryFinder::Sentence,
                               text);
    finder.setPosition(std::min(offset, static_cast<int>(text.size()) - 1));
    if (!finder.isAtBoundary()) finder.toPreviousBoundary();
    *start = static_cast<int>(finder.position());
    *end = static_cast<int>(finder.toNextBoundary());
    return text.mid(*start, *end - *start);
}

int NumberFieldAccessible::characterCount() const {
    return static_cast<int>(field()->text().size());
}

QRect NumberFieldAccessible::characterRect(int offset) const {
    const QString text = field()->text();
    if (offset < 0 || offset >= text.size()) return {};
    // The editing view knows where its layout draws each character, its caret's gap between.
    if (const QRect drawn = static_cast<NumberField*>(field())->characterBox(offset);
        !drawn.isEmpty())
        return drawn.translated(field()->mapToGlobal(QPoint(0, 0)));
    // From where the field draws its cursor, the one position it makes known, as narrowed as
    // the field draws its text.
    const QRect cursor = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(field()->font());
    const qreal scale = static_cast<const NumberField*>(field())->drawnScale();
    const int x = cursor.x() +
                  qRound(scale * (metrics.horizontalAdvance(text.left(offset)) -
                                  metrics.horizontalAdvance(text.left(field()->cursorPosition()))));
    const QRect character(x, cursor.y(),
                          qRound(scale * metrics.horizontalAdvance(text.mid(offset, 1))),
                          cursor.height());
    return character.translated(field()->mapToGlobal(QPoint(0, 0)));
}

int NumberFieldAccessible::offsetAtPoint(const QPoint& point) const {
    // The character drawn there, found by where characterRect() puts each: the field draws its
    // text itself, not where QLineEdit would.
    const int count = characterCount();
    if (count == 0 || !field()->rect().contains(field()->mapFromGlobal(point))) return -1;
    if (const int drawn =
            static_cast<NumberField*>(field())->characterDrawnAt(field()->mapFromGlobal(point));
        drawn != -2)
        return drawn;
    if (point.x() < characterRect(0).left()) return -1;
    int low = 0;
    int high = count - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (characterRect(middle).left() <= point.x())
            low = middle;
        else
            high = middle - 1;
    }
    return point.x() <= characterRect(low).right() ? low : -1;
}

void NumberFieldAccessible::scrollToSubstring(int start, int end) {
    field()->setCursorPosition(end);
    field()->setCursorPosition(start);
}

QString NumberFieldAccessible::attributes(int, int* start, int* end) const {
    // The text has no attributes: one run holds it whole, whatever the offset.
    *start = 0;
    *end = characterCount();
    return {};
}

void NumberFieldAccessible::deleteText(int start, int end) {
    replaceText(start, end, QString());
}

void NumberFieldAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

void NumberFieldAccessible::replaceText(int start, int end, const QString& text) {
    setText(QAccessible::Value, field()->text().replace(start, end - start, text));
}

}  // namespace quorvel
