// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_field.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <limits>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "cell_text.h"
#include "clipboard_text.h"
#include "program_texts.h"

namespace quorvel {

// Refuses, whole, any edit that would make the text longer than the field holds. Qt's own
// length limit would cut a paste silently, so it is lifted and this takes its place.
class LengthLimit final : public QValidator {
  public:
    explicit LengthLimit(NumberField* field) : QValidator(field), field_(field) {}

    State validate(QString& input, int&) const override {
        if (input.size() <= NumberField::kCapacity) return Acceptable;
        field_->refuseLater(NumberField::Refusal::TooLong, input.size());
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

// What ends a line or a cell in text copied from a spreadsheet or a document.
bool EndsLineOrCell(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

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
    tool_tip_ = tip;
}

bool NumberField::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        const bool handled = QLineEdit::event(event);
        // After the style has polished the field, and set its margins, as some do.
        if (event->type() == QEvent::Polish) fitTextMargins();
        return handled;
    }
    // As QWidget shows its tool tip property.
    if (tool_tip_.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tool_tip_, this);
    }
    return true;
}

void NumberField::selectAllFromStart() {
    const int length = static_cast<int>(text().size());
    setSelection(length, -length);  // all selected, the cursor and the view at the start
}

void NumberField::refuseLater(Refusal why, qsizetype length, qsizetype room) {
    // The refusal is told from the event loop, never from inside the edit being refused.
    if (refusal_pending_) return;
    refusal_pending_ = true;
    QTimer::singleShot(0, this, [this, why, length, room] {
        refusal_pending_ = false;
#ifdef __GLIBC__
        // The pasted text is gone by now; glibc keeps the heap that its transfer from the
        // clipboard fragmented (megabytes for a large one) unless asked to hand it back.
        if (why == Refusal::PasteTooLong) malloc_trim(0);
#endif
        emit refused(why, length, room);
    });
}

bool NumberField::mayTake(const QString& text, qsizetype kept) {
    // Anything holding a line break or tab is more than one value and would be cut or run
    // together here, so none of it is taken.
    if (std::any_of(text.cbegin(), text.cend(), EndsLineOrCell)) {
        refuseLater(Refusal::SeveralValues, text.size());
        return false;
    }
    // Counted before it goes in: an edit builds the whole new text, and keeps an undo step for
    // every character, before the length limit can refuse it.
    const qsizetype room = std::max<qsizetype>(kCapacity - kept, 0);
    if (text.size() > room) {
        refuseLater(Refusal::PasteTooLong, text.size(), room);
        return false;
    }
    return true;
}

void NumberField::pasteFrom(QClipboard::Mode mode) {
    paste(mode, true);
}

void NumberField::paste(QClipboard::Mode mode, bool over_selection) {
    if (isReadOnly()) return;
    ClipboardText got = ReadClipboardText(mode);
    if (got.outcome == ClipboardText::Outcome::NoAnswer) refuseLater(Refusal::NoAnswer, 0);
    // Nothing to put there: the field and its selection stay as they were.
    if (got.outcome != ClipboardText::Outcome::Text) return;
    QString& text = got.text;
    // One spreadsheet cell comes with the line break or tab that ends it; a single-line box
    // drops those.
    const auto last = std::find_if_not(text.crbegin(), text.crend(), EndsLineOrCell);
    text.truncate(text.crend() - last);
    if (text.isEmpty()) return;
    if (!mayTake(text, this->text().size() - (over_selection ? selectionLength() : 0))) return;
    if (!over_selection) deselect();
    insert(text);  // through the length limit, as every edit
}

QMenu* NumberField::createContextMenu() {
    QMenu* menu = createStandardContextMenu();
    // QLineEdit's 粘贴 is told apart by the slot it is connected to, never by its text. Qt 6.4
    // connects it by signature, so only a disconnect by meta-method finds that connection.
    const QMetaObject& line_edit = QLineEdit::staticMetaObject;
    const QMetaMethod paste = line_edit.method(line_edit.indexOfSlot("paste()"));
    const QMetaMethod triggered = QMetaMethod::fromSignal(&QAction::triggered);
    for (QAction* action : menu->actions())
        if (disconnect(action, triggered, this, paste))
            connect(action, &QAction::triggered, this,
                    [this] { pasteFrom(QClipboard::Clipboard); });
    return menu;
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

void NumberField::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the X11 selection.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly()) {
        paste(QClipboard::Selection, false);  // at the cursor, beside the whole text
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumberField::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu(createContextMenu());
    menu->exec(event->globalPos());
}

void NumberField::dropEvent(QDropEvent* event) {
    if (isReadOnly() || event->source() == this) {
        // Moved or copied within the field: no longer than what it holds, and the length limit
        // stands for the rest.
        QLineEdit::dropEvent(event);
        return;
    }
    QString text = event->mimeData()->text();
    const auto last = std::find_if_not(text.crbegin(), text.crend(), EndsLineOrCell);
    text.truncate(text.crend() - last);
    // A drop goes in at the point it is let go, beside the whole text.
    if (text.isEmpty() || !mayTake(text, this->text().size())) {
        event->ignore();
        return;
    }
    // What QLineEdit puts in is the dropped text without the line ends that close it.
    QMimeData dropped;
    dropped.setText(text);
    QDropEvent without_line_ends(event->position(), event->possibleActions(), &dropped,
                                 event->buttons(), event->modifiers(), event->type());
    without_line_ends.setDropAction(event->dropAction());
    QLineEdit::dropEvent(&without_line_ends);
    event->setDropAction(without_line_ends.dropAction());
    event->setAccepted(without_line_ends.isAccepted());
}

void NumberField::requestContextMenuFromKeyboard() {
    const QPoint at = cursorRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &menu);
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitTextMargins();
    updateToolTip();
}

void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) fitTextMargins();
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateToolTip();
}

}  // namespace quorvel
