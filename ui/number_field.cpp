// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_field.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <limits>

#include "cell_text.h"
#include "program_texts.h"

namespace quorvel {

// Refuses, whole, any edit that would make the text longer than the field holds. Qt's own
// length limit would cut a paste silently, so it is lifted and this takes its place.
class LengthLimit final : public QValidator {
  public:
    explicit LengthLimit(NumberField* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int&) const override {
        if (input.size() <= NumberField::kCapacity) return Acceptable;
        field_->refuseLater(input.size());
        return Invalid;
    }

  private:
    NumberField* field_;
};

namespace {

// QLineEdit keeps this much room between the frame and its text on either side.
constexpr int kHorizontalMargin = 2;
// The room a field leaves on either side of its text, whatever the style: Fusion's frame and
// QLineEdit's own margin. Styles that pad their fields more (adwaita pads them by 8 pixels)
// would leave a 550-twip read-out room for two or three digits.
constexpr int kTextInset = 3;
// A tool tip is one line on screen; a text longer than this shows its start and a mark.
constexpr qsizetype kToolTipLength = 256;

}  // namespace

NumberField::NumberField(const QString& text, Role role, QWidget* parent)
    : QLineEdit(text, parent), role_(role), drawn_(text) {
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthLimit(this));
    connect(this, &QLineEdit::textChanged, this, &NumberField::updateToolTip);
    setCursorPosition(0);
}

QRect NumberField::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins())
        .adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

void NumberField::fitTextMargins() {
    // The margins that put the text area kTextInset inside the field's edges.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    const QMargins margins = textMargins();
    const int left = kTextInset - kHorizontalMargin - (contents.left() - rect().left());
    const int right = kTextInset - kHorizontalMargin - (rect().right() - contents.right());
    if (left != margins.left() || right != margins.right())
        setTextMargins(left, margins.top(), right, margins.bottom());
}

int NumberField::textAreaWidth() const {
    return textArea().width();
}

bool NumberField::textFits(const QString& text) const {
    const QFontMetrics metrics = fontMetrics();
    const int width = textAreaWidth();
    // Tried by its start first, so a long paste is not measured whole at every keystroke.
    constexpr qsizetype kProbe = 256;
    if (text.size() > kProbe && metrics.horizontalAdvance(text.left(kProbe)) > width) return false;
    return metrics.horizontalAdvance(text) <= width;
}

void NumberField::updateToolTip() {
    const QString whole = text();
    QString tip;
    // The placeholder is always drawn whole, so it hides nothing a tip would have to show.
    const bool placeholder = role_ == Role::ReadOut && whole == QLatin1String(text::kPlaceholder);
    if (!placeholder && !textFits(whole))
        tip = whole.size() <= kToolTipLength
                  ? whole
                  : whole.left(kToolTipLength) + QString::fromUtf8(text::kToolTipCut);
    // A screen reader reads the tool tip as the description, so both follow every edit.
    setToolTip(tip);
}

void NumberField::selectAllFromStart() {
    const int length = static_cast<int>(text().size());
    setSelection(length, -length);  // all selected, the cursor and the view at the start
}

void NumberField::refuseLater(qsizetype length) {
    // The refusal is told from the event loop, never from inside the edit being refused.
    if (refusal_pending_) return;
    refusal_pending_ = true;
    QTimer::singleShot(0, this, [this, length] {
        refusal_pending_ = false;
        emit refused(length);
    });
}

void NumberField::paintEvent(QPaintEvent* event) {
    if (role_ == Role::Input || hasFocus()) {
        drawn_ = text();
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    const QFontMetrics metrics = fontMetrics();
    const auto advance = [&metrics](std::string_view piece) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    };
    drawn_ = QString::fromStdString(CellText(text().toStdString(), area.width(), advance));

    // Centred on the line as QLineEdit centres its own text.
    const QRect line(area.x(), area.y() + (area.height() - metrics.height() + 1) / 2, area.width(),
                     metrics.height());
    painter.setClipRect(area.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const int wanted = metrics.horizontalAdvance(drawn_);
    if (drawn_ == QLatin1String(text::kPlaceholder) && wanted > line.width()) {
        // The placeholder says "no result"; cut, it would look like a clipped number.
        painter.translate(line.x(), 0);
        painter.scale(static_cast<qreal>(line.width()) / wanted, 1.0);
        painter.drawText(QRect(0, line.y(), wanted, line.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, drawn_);
        return;
    }
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, drawn_);
}

void NumberField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Tab selects the whole text; show it from its first character, not scrolled to its end.
    if (hasSelectedText() && selectionLength() == text().size()) selectAllFromStart();
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu, another window or the menu bar only borrow the focus: leave the field as it is.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
        reason == Qt::MenuBarFocusReason)
        return;
    setCursorPosition(0);
}

void NumberField::mouseDoubleClickEvent(QMouseEvent* event) {
    // The whole number, not the digits on one side of its point.
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    selectAllFromStart();
    event->accept();
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 is the menu key of keyboards without one.
        const QPoint at = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        event->accept();
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitTextMargins();
    updateToolTip();
}

bool NumberField::event(QEvent* event) {
    const bool handled = QLineEdit::event(event);
    // After the style has polished the field, and set its margins, as some do.
    if (event->type() == QEvent::Polish) fitTextMargins();
    return handled;
}

void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) fitTextMargins();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

}  // namespace quorvel
