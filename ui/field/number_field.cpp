// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_field.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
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
#include <QPainterPath>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionFrame>
#include <QTextBoundaryFinder>
#include <QTimer>
#include <QToolTip>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "cell_text.h"
#include "clipboard_text.h"
#include "line_glyphs.h"
#include "number_field_accessible.h"
#include "program_texts.h"
#include "quiet_text_events.h"
#include "wedge_mark.h"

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
// How far into that room a caret after the last character may stand.
constexpr int kCaretPadding = kHorizontalMargin - 1;

// How far a caret standing at `at`, on whole pixels right of it and a pixel clear of what
// follows, moves the characters after it.
qreal CaretGap(qreal at, int caret_width) {
    return std::ceil(at) + caret_width + 1 - at;
}

// Whether `event` may be one of the standard keys a field handles itself (undo, redo, paste,
// select all). None of those is a plain character or a cursor key, and asking the platform for
// its bindings costs a keystroke or a cursor move more than the rest of it.
bool MayBeStandardKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return true;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return false;
        default:
            break;
    }
    const QString typed = event->text();
    return typed.isEmpty() || !typed.front().isPrint();
}

// The room a field leaves on either side of its text, whatever the style: Fusion's frame and
// QLineEdit's own margin. Styles that pad their fields more (adwaita pads them by 8 pixels)
// would leave a 550-twip read-out room for two or three digits.
constexpr int kTextInset = 3;
// How much of a long text is measured first: enough to know that it does not fit, or which of
// its first characters do.
constexpr qsizetype kProbeLength = 256;
// A tool tip is one line on screen; a text longer than this shows its start and a mark.
constexpr qsizetype kToolTipLength = 256;

// What ends a line or a cell in text copied from a spreadsheet or a document.
bool EndsLineOrCell(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t');
}

}  // namespace

NumberField::NumberField(const QString& text, Role role, QWidget* parent)
    : QLineEdit(parent), role_(role), drawn_(text) {
    // Before the text is set: Qt makes a field's accessible interface at its first change, and
    // keeps it. Qt keeps no factory twice.
    QAccessible::installFactory(NumberFieldAccessible::Create);
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LengthLimit(this));
    // The view follows every move of the cursor, and the caret shows at once where it went; a
    // whole selection made apart from the keys and the mouse (the menu's 全选) keeps the cell.
    // A run of typing ends where the cursor goes elsewhere, by the mouse or a screen reader.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (!only_selected_) view_follows_cursor_ = true;
        showCaretAgain();
        if (!editing_) history_.endRun();
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        const bool whole = hasSelectedText() && selectionLength() == this->text().size();
        if (!whole) only_selected_ = false;
        if (whole && !in_user_input_) showWholeSelection();
        update();
        if (!editing_) history_.endRun();
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        ++edits_;
        only_selected_ = false;
        view_follows_cursor_ = true;
        update();
        // A text the program set, by whatever way, is no step of the user's to undo.
        if (!editing_) history_.clear();
    });
    setText(text);
    setCursorPosition(0);
}

void NumberField::setText(const QString& text) {
    QLineEdit::setText(text);
    history_.clear();  // the same text again is a new text too
}

EditState NumberField::editState() const {
    const int cursor = cursorPosition();
    int anchor = cursor;
    if (hasSelectedText()) anchor = cursor == selectionStart() ? selectionEnd() : selectionStart();
    return {text(), cursor, anchor};
}

void NumberField::editAs(EditHistory::Kind kind, const std::function<void()>& edit) {
    const EditState before = editState();
    const bool outer = !std::exchange(editing_, true);
    edit();
    if (!outer) return;  // part of a larger edit, which records it
    editing_ = false;
    recordEdit(before, kind);
}

void NumberField::recordEdit(const EditState& before, EditHistory::Kind kind) {
    const EditState after = editState();
    if (after.text != before.text)
        history_.record(before, after, kind);
    else if (after != before)
        history_.endRun();
}

void NumberField::applyState(const EditState& state) {
    const bool outer = !std::exchange(editing_, true);
    if (text() != state.text) QLineEdit::setText(state.text);
    if (state.hasSelection())
        setSelection(state.anchor, state.cursor - state.anchor);
    else
        setCursorPosition(state.cursor);
    if (outer) editing_ = false;
}

void NumberField::undoEdit() {
    // While a composition is open its keys are the input method's, and its text not yet ours.
    if (isReadOnly() || !preedit_.isEmpty()) return;
    if (const std::optional<EditState> state = history_.undo()) applyState(*state);
}

void NumberField::redoEdit() {
    if (isReadOnly() || !preedit_.isEmpty()) return;
    if (const std::optional<EditState> state = history_.redo()) applyState(*state);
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
    if (text.size() > kProbeLength && metrics.horizontalAdvance(text.left(kProbeLength)) > width)
        return false;
    return metrics.horizontalAdvance(text) <= width;
}

QString NumberField::toolTipText() const {
    const QString whole = text();
    QString tip;
    // The placeholder is always drawn whole, so it hides nothing a tip would have to show.
    const bool placeholder = role_ == Role::ReadOut && whole == QLatin1String(text::kPlaceholder);
    if (!placeholder && !textFits(whole)) {
        tip = whole;
        if (whole.size() > kToolTipLength) {
            // Cut after a whole character: never inside a surrogate pair or an accented letter.
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, whole);
            characters.setPosition(kToolTipLength);
            if (!characters.isAtBoundary()) characters.toPreviousBoundary();
            tip = whole.left(std::max<qsizetype>(characters.position(), 0)) +
                  QString::fromUtf8(text::kToolTipCut);
        }
    }
    return tip;
}

bool NumberField::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::InputMethod:
        case QEvent::Drop: {
            // A key, a click or a drop that moves the caret, or edits, starts the editing view;
            // one that does neither (a modifier, a copy) leaves the field drawn as it was.
            const auto state = [this] {
                return std::tuple{cursorPosition(), selectionStart(), selectionLength(), edits_};
            };
            const auto before = state();
            const unsigned whole_selections = whole_selections_;
            const bool was_only_selected = only_selected_;
            in_user_input_ = true;
            const bool handled = QLineEdit::event(event);
            in_user_input_ = false;
            if (state() != before && whole_selections_ == whole_selections) {
                only_selected_ = false;
                // The editing view opens on the cursor, which the cell form did not show.
                if (was_only_selected) view_follows_cursor_ = true;
                update();
            }
            return handled;
        }
        case QEvent::ContextMenu: {
            // What the menu chooses (全选) comes from the menu, not the key that opened it.
            const bool outer = std::exchange(in_user_input_, false);
            const bool handled = QLineEdit::event(event);
            in_user_input_ = outer;
            return handled;
        }
        default:
            break;
    }
    if (event->type() != QEvent::ToolTip) {
        const bool handled = QLineEdit::event(event);
        // After the style has polished the field, and set its margins, as some do.
        if (event->type() == QEvent::Polish) fitTextMargins();
        return handled;
    }
    // As QWidget shows its tool tip property.
    if (const QString tip = toolTipText(); tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
    }
    return true;
}

void NumberField::selectAllFromStart() {
    // An ordinary selection, as selectAll makes it, so that a screen reader reads it whole; this
    // field's own drawing keeps the view at the first character.
    selectAll();
    showWholeSelection();
}

void NumberField::showWholeSelection() {
    // It draws the cell form, as without the focus, until the caret moves or the text changes.
    only_selected_ = hasSelectedText();
    ++whole_selections_;
    showStart();
    view_follows_cursor_ = false;
    update();
}

bool NumberField::showsEditingView() const {
    // A drag over the field shows where its text would go, focused or not.
    return (lendsOrHasFocus() && !only_selected_) || drop_at_ >= 0;
}

bool NumberField::showsSelectedCell() const {
    return lendsOrHasFocus() && only_selected_ && drop_at_ < 0;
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

ClipboardText::Outcome NumberField::paste(QClipboard::Mode mode, bool over_selection) {
    using Outcome = ClipboardText::Outcome;
    if (isReadOnly()) return Outcome::Text;  // no paste is offered, so none is refused
    ClipboardText got = ReadClipboardText(mode);
    if (got.outcome == Outcome::NoAnswer) refuseLater(Refusal::NoAnswer, 0);
    // Nothing to put there: the field and its selection stay as they were.
    if (got.outcome != Outcome::Text) return got.outcome;
    QString& text = got.text;
    // One spreadsheet cell comes with the line break or tab that ends it; a single-line box
    // drops those.
    const auto last = std::find_if_not(text.crbegin(), text.crend(), EndsLineOrCell);
    text.truncate(text.crend() - last);
    if (text.isEmpty()) return Outcome::Nothing;
    if (!mayTake(text, this->text().size() - (over_selection ? selectionLength() : 0)))
        return Outcome::Text;
    editAs(EditHistory::Kind::Other, [this, &text, over_selection] {
        if (!over_selection) deselect();
        insert(text);  // through the length limit, as every edit
    });
    return Outcome::Text;
}

QMenu* NumberField::createContextMenu() {
    // Built here rather than by QLineEdit, whose menu reads the whole clipboard to decide on
    // 粘贴, and waits seconds for an owner that does not answer. Its texts are Qt's own, in the
    // words of Qt's translations.
    auto* menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const auto item = [this, menu](const char* text, QKeySequence::StandardKey key,
                                   const char* icon, bool enabled, auto&& act) {
        QString label = QLineEdit::tr(text);
        const QKeySequence keys(key);
        if (!keys.isEmpty() &&
            !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
            QGuiApplication::styleHints()->showShortcutsInContextMenus())
            label += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(label);
        if (const QIcon themed = QIcon::fromTheme(QLatin1String(icon)); !themed.isNull())
            action->setIcon(themed);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, act);
    };
    const bool selected = hasSelectedText();
    if (editable) {
        item("&Undo", QKeySequence::Undo, "edit-undo", history_.canUndo() && preedit_.isEmpty(),
             [this] { undoEdit(); });
        item("&Redo", QKeySequence::Redo, "edit-redo", history_.canRedo() && preedit_.isEmpty(),
             [this] { redoEdit(); });
        menu->addSeparator();
        item("Cu&t", QKeySequence::Cut, "edit-cut", selected,
             [this] { editAs(EditHistory::Kind::Other, [this] { cut(); }); });
    }
    item("&Copy", QKeySequence::Copy, "edit-copy", selected, [this] { copy(); });
    if (editable) {
        item("&Paste", QKeySequence::Paste, "edit-paste", true, [this] {
            if (paste(QClipboard::Clipboard, true) == ClipboardText::Outcome::Nothing)
                refuseLater(Refusal::NothingToPaste, 0);
        });
        item("Delete", QKeySequence::UnknownKey, "edit-delete", selected,
             [this] { editAs(EditHistory::Kind::Other, [this] { del(); }); });
    }
    menu->addSeparator();
    item("Select All", QKeySequence::SelectAll, "edit-select-all",
         !text().isEmpty() && selectionLength() != text().size(), [this] { selectAllFromStart(); });
    return menu;
}

QSizeF NumberField::markSize() const {
    // A solid wedge seven tenths of a digit high, pointing where the text goes on, and a third
    // as wide: at 100 % six pixels by two, where the narrowest field has room for little more
    // than two digits.
    const qreal digit = QFontMetricsF(font()).capHeight();
    const qreal high = std::max(5.0, std::round(digit * 0.7));
    return {std::max(2.0, std::round(high / 3)), high};
}

qreal NumberField::markWidth() const {
    // The wedge reaches a pixel into the padding, past the text area, and keeps a gap of its
    // own between it and the text.
    const qreal gap = std::max(1.0, std::round(QFontMetricsF(font()).capHeight() * 0.12));
    return markSize().width() - 1 + gap;
}

void NumberField::drawMarks(QPainter& painter, const QRect& area, bool before, bool after) {
    marked_before_ = before;
    marked_after_ = after;
    if (!before && !after) return;
    const QFontMetricsF metrics(font());
    const QSizeF size = markSize();
    const QRect line = textLine(area);
    const qreal middle = line.y() + metrics.ascent() - metrics.capHeight() / 2;
    const qreal top = std::round(middle - size.height() / 2);
    const QColor ink = painter.pen().color();
    const qreal left = area.left() - 1;
    const qreal right = area.left() + area.width() + 1;
    if (before) DrawWedge(painter, left, top, size, true, ink);
    if (after) DrawWedge(painter, right - size.width(), top, size, false, ink);
}

QRect NumberField::textLine(const QRect& area) const {
    // Centred on the line as QLineEdit centres its own text.
    const int height = fontMetrics().height();
    return {area.x(), area.y() + (area.height() - height + 1) / 2, area.width(), height};
}

const LaidOutLine& NumberField::focusedLine() {
    QString shown = text();
    if (!preedit_.isEmpty()) shown.insert(cursorPosition(), preedit_);
    const int cursor = cursorPosition() + (preedit_.isEmpty() ? 0 : preedit_cursor_);
    // Twice the field's width either side: the view keeps the cursor, and the cursor may move
    // that far before the characters around it are measured again.
    if (line_.isNull() || shown != line_.text() || font() != line_.font())
        line_ = LaidOutLine(shown, font(), cursor, 4.0 * textArea().width());
    else if (!line_.measures(cursor))
        line_.measureAround(cursor);
    return line_;
}

int NumberField::caretWidth() const {
    // The style's, asked once for each style: every paint and cursor move needs it.
    if (caret_width_ == 0) {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        caret_width_ = std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, &panel, this));
    }
    return caret_width_;
}

qreal NumberField::caretRoom(int caret_width) {
    // The caret, a pixel clear of the character after it, and the pixel it may be moved right
    // to stand on whole pixels.
    return caret_width + 2;
}

qreal NumberField::Shown::from(qreal x) const {
    constexpr qreal kSlack = 1e-3;
    const qreal at = origin + x - line.edge(run.first);
    return caret_shown && x >= line.edge(caret) - kSlack ? at + gap : at;
}

qreal NumberField::Shown::to(qreal x) const {
    constexpr qreal kSlack = 1e-3;
    const qreal at = origin + x - line.edge(run.first);
    return caret_shown && x > line.edge(caret) + kSlack ? at + gap : at;
}

qreal NumberField::Shown::inLine(qreal x) const {
    const qreal start = line.edge(run.first);
    if (!caret_shown) return x - origin + start;
    const qreal caret_at = line.edge(caret);
    const qreal before_gap = origin + caret_at - start;
    if (x < before_gap) return x - origin + start;
    if (x < before_gap + gap) return caret_at;
    return x - gap - origin + start;
}

NumberField::Shown NumberField::focusedView() {
    const LaidOutLine& line = focusedLine();
    const QRect area = textArea();
    const int caret_width = caretWidth();
    const qreal mark = markWidth();
    // While a drag is over the field, its caret stands where the drop would go.
    const int cursor = line.placeOf(
        drop_at_ >= 0 ? drop_at_ : cursorPosition() + (preedit_.isEmpty() ? 0 : preedit_cursor_));
    // A caret after a text that then fits whole stands in the padding, a pixel clear of the
    // frame, rather than take the last character's room: no character follows it to keep clear
    // of. A longer text keeps its view whether the caret is at its end or not.
    qreal width = area.width() - caretRoom(caret_width);
    if (cursor == line.characters() &&
        line.edge(line.characters()) - line.edge(0) <= width + kCaretPadding + 1e-3)
        width += kCaretPadding;
    int first = line.placedByGlyphs() ? line.placeNear(view_left_) : line.placeOf(view_start_);
    if (view_follows_cursor_ || drop_at_ >= 0)
        first = FirstToShow(line, first, cursor, width, mark);
    ShownRun run = RunFrom(line, first, width, mark);
    // Joined scripts and accents may reach past their advances: the run, ink and all, stays in
    // the text area, a character fewer at its side away from the cursor where it does not fit.
    qreal ink_before = 0;
    while (MayShapeTogether(line.textBetween(run.first, run.end))) {
        const qreal left = line.edge(run.first);
        const qreal right = line.edge(run.end);
        const InkReach ink = InkOf(line.glyphsBetween(run.first, run.end), left, right);
        ink_before = left - ink.left;
        const qreal room = width - (run.hidden_before ? mark : 0) - (run.hidden_after ? mark : 0);
        if (ink.right - ink.left <= room + 1e-3 || run.end - run.first <= 1) break;
        if (cursor - run.first > run.end - cursor) {
            ++run.first;
            run.hidden_before = true;
        } else {
            --run.end;
            run.hidden_after = true;
        }
    }
    view_start_ = line.positionAt(run.first);
    view_left_ = line.edge(run.first);
    Shown view{line, run, area.left() + (run.hidden_before ? mark : 0) + ink_before};
    view.caret_width = caret_width;
    if (cursor >= run.first && cursor <= run.end) {
        // On whole pixels, right of the character before it, and the rest a pixel further.
        const qreal at = view.from(line.edge(cursor));
        view.caret_shown = true;
        view.caret = cursor;
        view.caret_x = std::ceil(at);
        view.gap = CaretGap(at, caret_width);
    }
    return view;
}

void NumberField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0));
    painter.setPen(palette().color(colourGroup(), QPalette::Text));
    drawn_scale_ = 1;
    drawn_as_cell_ = !showsEditingView();
    if (showsEditingView())
        paintFocused(painter, area);
    else
        paintCell(painter, area, showsSelectedCell());
}

QPalette::ColorGroup NumberField::colourGroup() const {
    return !isEnabled()       ? QPalette::Disabled
           : isActiveWindow() ? QPalette::Active
                              : QPalette::Inactive;
}

void NumberField::paintCell(QPainter& painter, const QRect& area, bool selected) {
    const QRect line = textLine(area);
    const QFontMetrics metrics = fontMetrics();
    const QString whole = text();
    bool hidden = false;
    qreal squeeze = 1.0;  // the placeholder, squeezed to fit
    drawn_line_ = {};
    LaidOutLine start;  // a text drawn from its start, laid out whole
    int start_end = 0;
    if (role_ == Role::ReadOut && whole == QLatin1String(text::kPlaceholder)) {
        // The placeholder says "no result"; cut, it would look like a clipped number.
        drawn_ = whole;
        const int wanted = metrics.horizontalAdvance(whole);
        if (wanted > line.width()) squeeze = static_cast<qreal>(line.width()) / wanted;
    } else if (textFits(whole)) {
        drawn_ = whole;
    } else {
        // The text is read in place: a field's paint takes no copy of a long paste.
        const QByteArray utf8 = whole.toUtf8();
        const std::string_view as_written(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        const auto advance = [&metrics](std::string_view piece) {
            return metrics.horizontalAdvance(
                QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
        };
        if (std::optional<NumberCell> cell = CellNumber(as_written, area.width(), advance)) {
            // A number as a cell rounds it; an input says besides that it holds more digits.
            hidden = role_ == Role::Input && !cell->whole;
            if (hidden)
                cell =
                    CellNumber(as_written, area.width() - static_cast<int>(markWidth()), advance);
            drawn_ = QString::fromStdString(cell->text);
        } else {
            // Any other text from its start, as far as its whole characters go.
            // Its start is enough to find them, however long a paste it is.
            start = LaidOutLine(whole.left(kProbeLength), font());
            const ShownRun run = RunFrom(start, 0, area.width(), markWidth());
            start_end = run.end;
            drawn_ = start.textBetween(0, run.end);
            drawn_line_ = {start.text(), start.edge(0), start.edge(run.end), 0, 0};
            hidden = run.hidden_after || whole.size() > kProbeLength;
        }
    }
    drawn_scale_ = squeeze;
    if (selected) {
        // The whole text is selected: its cell, and the mark that says it goes on, are; a pixel
        // more on either side holds what a glyph's ink reaches past its advance.
        const QPalette::ColorGroup group = colourGroup();
        const qreal end = hidden ? area.right() + 1 + kHorizontalMargin
                                 : line.left() + squeeze * metrics.horizontalAdvance(drawn_) + 1;
        painter.fillRect(
            QRectF(QPointF(line.left() - 1, line.top()), QPointF(end, line.bottom() + 1)),
            palette().color(group, QPalette::Highlight));
        painter.setPen(palette().color(group, QPalette::HighlightedText));
    }
    drawMarks(painter, area, false, hidden);
    if (!start.isNull()) {
        DrawGlyphs(painter, start.glyphsBetween(0, start_end),
                   QPointF(line.left(), line.y() + metrics.ascent() - start.ascent()), 0, 0);
        return;
    }
    if (squeeze == 1.0) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, drawn_);
        return;
    }
    painter.translate(line.x(), 0);
    painter.scale(squeeze, 1.0);
    painter.drawText(QRect(0, line.y(), qCeil(line.width() / squeeze), line.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, drawn_);
}

void NumberField::paintFocused(QPainter& painter, const QRect& area) {
    const Shown view = focusedView();
    const LaidOutLine& line = view.line;
    const QRect text_line = textLine(area);
    const QFontMetricsF metrics(font());
    drawn_ = line.textBetween(view.run.first, view.run.end);
    const qreal caret_at = view.caret_shown ? line.edge(view.caret) : line.edge(view.run.end);
    drawn_line_ = {line.text(), line.edge(view.run.first), line.edge(view.run.end), caret_at,
                   view.caret_shown ? view.gap : 0};

    // The selection, and the composition, as positions in the line laid out.
    const int cursor = cursorPosition();
    const int preedit_length = static_cast<int>(preedit_.size());
    const auto in_line = [cursor, preedit_length](int position) {
        return position >= cursor ? position + preedit_length : position;
    };
    const auto drawn_spans = [&](int from, int to) {
        QPainterPath spans;
        const qreal top = text_line.y() + metrics.ascent() - line.ascent();
        for (const LaidOutLine::Span& span :
             line.spansBetween(view.run.first, view.run.end, from, to))
            spans.addRect(QRectF(QPointF(view.from(span.left), top),
                                 QPointF(view.to(span.right), top + line.height())));
        return spans;
    };
    const QPalette::ColorGroup group = colourGroup();
    const QColor ink = painter.pen().color();
    const QPointF offset(view.origin - line.edge(view.run.first),
                         text_line.y() + metrics.ascent() - line.ascent());
    const QList<QGlyphRun> glyphs = line.glyphsBetween(view.run.first, view.run.end);
    const qreal gap = view.caret_shown ? view.gap : 0;
    // The glyphs stand where the layout of the whole line puts them; the selection only
    // colours them, so it never moves one.
    const QPainterPath selected =
        hasSelectedText() ? drawn_spans(in_line(selectionStart()), in_line(selectionEnd()))
                          : QPainterPath();
    if (selected.isEmpty()) {
        DrawGlyphs(painter, glyphs, offset, caret_at, gap);
    } else {
        QPainterPath rest;
        rest.addRect(QRectF(area.adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0)));
        painter.save();
        painter.setClipPath(rest.subtracted(selected), Qt::IntersectClip);
        DrawGlyphs(painter, glyphs, offset, caret_at, gap);
        painter.restore();
        painter.save();
        painter.fillPath(selected, palette().color(group, QPalette::Highlight));
        painter.setClipPath(selected, Qt::IntersectClip);
        painter.setPen(palette().color(group, QPalette::HighlightedText));
        DrawGlyphs(painter, glyphs, offset, caret_at, gap);
        painter.restore();
    }
    if (!preedit_.isEmpty()) {
        // The composition underlined, as the input method's text is everywhere.
        const qreal under = text_line.y() + metrics.ascent() + metrics.underlinePos();
        for (const LaidOutLine::Span& span :
             line.spansBetween(view.run.first, view.run.end, cursor, cursor + preedit_length))
            painter.fillRect(QRectF(QPointF(view.from(span.left), under),
                                    QPointF(view.to(span.right), under + metrics.lineWidth())),
                             ink);
    }
    painter.setPen(ink);

    // The style is asked only where a selection makes it matter.
    const auto caret_with_selection = [this] {
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        return style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, &panel, this) != 0;
    };
    const bool caret_wanted = drop_at_ >= 0 || (hasFocus() && !isReadOnly() && caret_shown_ &&
                                                (!hasSelectedText() || caret_with_selection()));
    if (caret_wanted && view.caret_shown) {
        const QRect span = caretSpan(area);
        painter.fillRect(QRectF(view.caret_x, span.top(), view.caret_width, span.height()), ink);
    }
    drawMarks(painter, area, view.run.hidden_before, view.run.hidden_after);
}

QRect NumberField::caretSpan(const QRect& area) const {
    // The line's height, but a pixel clear of the frame, which no style draws thinner than a
    // pixel: a face's line is taller than a field of 264 twips is inside.
    const QRect line = textLine(area);
    constexpr int kClear = 2;
    const int top = std::max({line.top(), area.top() + 1, rect().top() + kClear});
    const int bottom = std::min({line.bottom(), area.bottom() - 1, rect().bottom() - kClear});
    return {line.left(), top, 1, bottom - top + 1};
}

QRect NumberField::caretRect() {
    const QRect line = caretSpan(textArea());
    if (!showsEditingView()) {
        // The cell form shows no caret; where it shows the text whole, the cursor's place in it.
        if (drawn_ != text()) return line;
        const qreal x = line.left() + drawn_scale_ * QFontMetricsF(font()).horizontalAdvance(
                                                         text().left(cursorPosition()));
        return {qRound(x), line.top(), 1, line.height()};
    }
    const Shown view = focusedView();
    return {qRound(view.caret_shown ? view.caret_x : view.origin), line.top(), view.caret_width,
            line.height()};
}

QRect NumberField::characterBox(int position) {
    if (!showsEditingView() || position < 0 || position >= text().size()) return {};
    const Shown view = focusedView();
    if (view.line.isNull()) return {};
    // Positions in the line laid out, the composition in it.
    const int at =
        position >= cursorPosition() ? position + static_cast<int>(preedit_.size()) : position;
    const auto [from, to] = view.line.characterAround(at);
    const QRect line = caretSpan(textArea());
    QRectF box;
    for (const LaidOutLine::Span& span :
         view.line.spansBetween(0, view.line.characters(), from, to))
        box |= QRectF(QPointF(view.from(span.left), line.top()),
                      QPointF(view.to(span.right), line.bottom() + 1));
    // Rounded, so that neighbours abut rather than share a column.
    const int left = qRound(box.left());
    return {left, line.top(), std::max(1, qRound(box.right()) - left), line.height()};
}

int NumberField::characterDrawnAt(QPoint point) {
    if (!showsEditingView()) return -2;
    const Shown view = focusedView();
    const QRect line = caretSpan(textArea());
    if (point.y() < line.top() || point.y() > line.bottom()) return -1;
    const int at = view.line.characterDrawnAt(view.inLine(point.x()));
    if (at < 0 || !textArea().adjusted(-kHorizontalMargin, 0, kHorizontalMargin, 0).contains(point))
        return -1;
    // The composition is no character of the text.
    const int cursor = cursorPosition();
    const int preedit_length = static_cast<int>(preedit_.size());
    if (at < cursor) return at;
    return at < cursor + preedit_length ? -1 : at - preedit_length;
}

QVariant NumberField::inputMethodQuery(Qt::InputMethodQuery query) const {
    // The input method's window goes by the caret this field draws, not by QLineEdit's own
    // scrolling, which it no longer shows.
    if (query == Qt::ImCursorRectangle) return const_cast<NumberField*>(this)->caretRect();
    return QLineEdit::inputMethodQuery(query);
}

void NumberField::inputMethodEvent(QInputMethodEvent* event) {
    const EditState before = editState();
    const bool outer = !std::exchange(editing_, true);
    if (!isReadOnly() && (!event->commitString().isEmpty() || event->replacementLength() > 0))
        commitInput(*event);
    else
        QLineEdit::inputMethodEvent(event);
    if (outer) editing_ = false;
    preedit_ = event->preeditString();
    preedit_cursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor) preedit_cursor_ = attribute.start;
    view_follows_cursor_ = true;
    showCaretAgain();
    if (!outer) return;
    recordEdit(before,
               preedit_.isEmpty() ? EditHistory::Kind::Committed : EditHistory::Kind::Composing);
    // A composition committed or given up: what comes next is a step of its own.
    if (preedit_.isEmpty()) history_.endRun();
}

void NumberField::commitInput(const QInputMethodEvent& event) {
    // QLineEdit would place the replacement after it has deleted the selection, by positions
    // it no longer checks against the text: it deletes other characters than those named, or
    // leaves a selection over the commit. Here the commit takes the selection's place, as a
    // typed character does, and then the characters named around the cursor, as far as there
    // are any.
    const QString commit = event.commitString();
    const int selected_from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int selected_length = selectionLength();
    const int rest = static_cast<int>(text().size()) - selected_length;
    const int from = std::clamp(selected_from + event.replacementStart(), 0, rest);
    const int to = std::clamp(
        selected_from + event.replacementStart() + std::max(0, event.replacementLength()), from,
        rest);
    const qsizetype length = rest - (to - from) + commit.size();
    // The composition this commit ends goes first, so that moving the cursor commits nothing.
    if (!preedit_.isEmpty()) {
        QInputMethodEvent end;
        QLineEdit::inputMethodEvent(&end);
    }
    if (length > kCapacity) {
        refuseLater(Refusal::TooLong, length);
    } else {
        if (selected_length > 0) del();
        if (from < to)
            setSelection(from, to - from);
        else
            setCursorPosition(from);
        if (!commit.isEmpty())
            insert(commit);
        else if (from < to)
            del();
    }
    // What the event says besides: the next composition, the cursor or a selection.
    QInputMethodEvent next(event.preeditString(), event.attributes());
    QLineEdit::inputMethodEvent(&next);
}

int NumberField::positionAt(qreal x, bool dragging) {
    if (!dragging && drawn_as_cell_ && drawn_ == text() && drawn_scale_ == 1 &&
        preedit_.isEmpty()) {
        // A click on a cell that showed the text whole lands where the user saw it, not where
        // the editing view, its caret's gap taking room, would have it.
        const LaidOutLine& line = focusedLine();
        return line.positionNear(x - textArea().left());
    }
    const Shown view = focusedView();
    const ShownRun& run = view.run;
    const LaidOutLine& line = view.line;
    int position = 0;
    if (x < view.origin && run.hidden_before) {
        // Dragged past a mark: one more character of what it hides.
        position = line.positionAt(dragging ? run.first - 1 : run.first);
    } else if (run.end > run.first && x > view.to(line.edge(run.end)) && run.hidden_after) {
        position = line.positionAt(dragging ? run.end + 1 : run.end);
    } else {
        // The boundary between characters nearest to where the layout draws them.
        const qreal at = std::clamp(view.inLine(x), line.edge(run.first), line.edge(run.end));
        position = line.positionNear(at);
    }
    // Positions in the field's text, the composition left out.
    const int cursor = cursorPosition();
    const int preedit_length = static_cast<int>(preedit_.size());
    if (position <= cursor) return position;
    return std::max(cursor, position - preedit_length);
}

void NumberField::showCaretAgain() {
    caret_shown_ = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        caret_blink_.start(flash / 2, this);
    else
        caret_blink_.stop();
    update();
}

void NumberField::timerEvent(QTimerEvent* event) {
    if (event->timerId() != caret_blink_.timerId()) {
        QLineEdit::timerEvent(event);
        return;
    }
    caret_shown_ = !caret_shown_;
    update();
}

bool NumberField::lendsOrHasFocus() const {
    return hasFocus() || (focus_lent_ && window()->focusWidget() == this);
}

void NumberField::focusInEvent(QFocusEvent* event) {
    const QuietTextEvents quiet(this);
    focus_lent_ = false;
    QLineEdit::focusInEvent(event);
    // Tab selects the whole text; show it from its first character, not scrolled to its end.
    if (hasSelectedText() && selectionLength() == text().size()) selectAllFromStart();
    showCaretAgain();
}

void NumberField::focusOutEvent(QFocusEvent* event) {
    const QuietTextEvents quiet(this);
    history_.endRun();
    QLineEdit::focusOutEvent(event);
    caret_blink_.stop();
    update();
    // A menu, another window or the menu bar only borrow the focus: leave the field as it is.
    const Qt::FocusReason reason = event->reason();
    focus_lent_ = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason ||
                  reason == Qt::MenuBarFocusReason;
    if (focus_lent_) return;
    setCursorPosition(0);
    showStart();
}

void NumberField::showStart() {
    view_start_ = 0;
    view_left_ = 0;
}

void NumberField::mousePressEvent(QMouseEvent* event) {
    const bool placing = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton;
    if (!placing || !preedit_.isEmpty()) {
        QLineEdit::mousePressEvent(event);  // the menu button, or the input method's click
        return;
    }
    history_.endRun();
    const QPoint at = event->position().toPoint();
    // A third click soon after a double one keeps the whole number selected; a drag from it
    // keeps it whole.
    const bool third =
        event->button() == Qt::LeftButton && since_double_click_.isValid() &&
        since_double_click_.elapsed() < QGuiApplication::styleHints()->mouseDoubleClickInterval() &&
        (at - double_click_at_).manhattanLength() <
            QGuiApplication::styleHints()->startDragDistance();
    // Only the click right after a double one is a third; a later one is a click of its own.
    since_double_click_.invalidate();
    whole_by_clicks_ = third;
    if (third) {
        drag_anchor_ = -1;
        selectAllFromStart();
        event->accept();
        return;
    }
    const int position = positionAt(event->position().x(), false);
    if (event->modifiers() & Qt::ShiftModifier) {
        const int anchor = editState().anchor;
        setSelection(anchor, position - anchor);
        drag_anchor_ = anchor;
    } else {
        deselect();
        setCursorPosition(position);
        drag_anchor_ = position;
    }
    if (event->button() != Qt::LeftButton) drag_anchor_ = -1;
    event->accept();
}

void NumberField::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && whole_by_clicks_ && preedit_.isEmpty()) {
        event->accept();
        return;
    }
    // The text may have changed since the press (an input method, a key): the anchor stays in it.
    drag_anchor_ = std::min(drag_anchor_, static_cast<int>(text().size()));
    if (!(event->buttons() & Qt::LeftButton) || drag_anchor_ < 0 || !preedit_.isEmpty()) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    const int position = positionAt(event->position().x(), true);
    if (position == drag_anchor_)
        setCursorPosition(position);
    else
        setSelection(drag_anchor_, position - drag_anchor_);
    event->accept();
}

void NumberField::mouseDoubleClickEvent(QMouseEvent* event) {
    // The whole number, not the digits on one side of its point.
    if (event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    drag_anchor_ = -1;
    whole_by_clicks_ = true;
    since_double_click_.start();
    double_click_at_ = event->position().toPoint();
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

void NumberField::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

void NumberField::dragMoveEvent(QDragMoveEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    // Among the characters drawn; past a mark, one more of those it hides, so the view
    // scrolls while the drag rests there.
    drop_at_ = positionAt(event->position().x(), true);
    event->acceptProposedAction();
    update();
}

void NumberField::dragLeaveEvent(QDragLeaveEvent* event) {
    QLineEdit::dragLeaveEvent(event);
    drop_at_ = -1;
    update();
}

void NumberField::dropEvent(QDropEvent* event) {
    editAs(EditHistory::Kind::Other, [this, event] { dropText(event); });
}

void NumberField::dropText(QDropEvent* event) {
    // Where the drop caret was drawn, not where QLineEdit's own unscrolled text would have it.
    const int at = drop_at_ >= 0 ? drop_at_ : positionAt(event->position().x(), false);
    drop_at_ = -1;
    update();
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
    // What goes in is the dropped text without the line ends that close it.
    deselect();
    setCursorPosition(std::clamp(at, 0, static_cast<int>(this->text().size())));
    insert(text);  // through the length limit, as every edit
    event->acceptProposedAction();
}

void NumberField::requestContextMenuFromKeyboard() {
    const QPoint at = caretRect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
    QCoreApplication::sendEvent(this, &menu);
}

void NumberField::keyPressEvent(QKeyEvent* event) {
    // The field's own history, never QLineEdit's: that one replays single characters, and its
    // redo can put them back elsewhere.
    const bool standard = MayBeStandardKey(event);
    if (standard && (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))) {
        if (event->matches(QKeySequence::Undo))
            undoEdit();
        else
            redoEdit();
        event->accept();
        return;
    }
    const EditState before = editState();
    const bool outer = !std::exchange(editing_, true);
    if (standard && event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
        // Ctrl+A shows the whole selection in its cell form, as Tab does. Any other key moves the
        // view only through the cursor or the text it moved.
        if (standard && event->matches(QKeySequence::SelectAll)) selectAllFromStart();
    }
    if (!outer) return;
    editing_ = false;
    // A typed character in place of the selection, or at the cursor, goes on a run of typing.
    const QString typed = event->text();
    const int from = std::min(before.cursor, before.anchor);
    const int to = std::max(before.cursor, before.anchor);
    const bool typing = !typed.isEmpty() && typed.front().isPrint() &&
                        text() == before.text.left(from) + typed + before.text.mid(to);
    recordEdit(before, typing ? EditHistory::Kind::Typing : EditHistory::Kind::Other);
}

void NumberField::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    fitTextMargins();
}

void NumberField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange) {
        caret_width_ = 0;
        fitTextMargins();
    }
}

}  // namespace quorvel
