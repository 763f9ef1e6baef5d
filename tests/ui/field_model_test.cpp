// SPDX-License-Identifier: GPL-3.0-or-later
// Random sequences of what a user does to a field (keys, clicks, drags, pastes, drops, an input
// method's events, undo and redo), each step checked against a small model of what the text,
// cursor and selection must then be. The model is written from how a line edit behaves, not
// from the field's code. A failure names its seed and the shortest sequence found to show it.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QStyleHints>
#include <QTest>
#include <deque>
#include <optional>
#include <random>
#include <vector>

#include "field/number_field.h"
#include "window_test_support.h"

using quorvel::NumberField;

namespace {

constexpr int kCapacity = NumberField::kCapacity;

using State = quorvel::test_support::TextState;

// What is on the clipboard for a paste, or dropped.
enum class Content { Short, Negative, Cell, TwoLines, TooLong, Empty, Fill };

enum class Act {
    Type,
    Backspace,
    Delete,
    Home,
    End,
    ShiftHome,
    ShiftEnd,
    Left,
    Right,
    ShiftLeft,
    ShiftRight,
    SelectAll,
    Undo,
    Redo,
    CtrlV,
    ShiftInsert,
    Drop,
    ClickStart,
    ClickEnd,
    ShiftClickEnd,
    DragEndToStart,
    DoubleClick,
    PressAndDrag,  // at the middle, to the start
    Compose,
    Commit,
    Cancel,
};

struct Step {
    Act act;
    QString text;  // typed, composed or committed
    Content content = Content::Short;
    int from = 0;  // an input method's replacement, from the cursor
    int length = 0;
};

QString Described(const Step& step) {
    static const char* const acts[] = {"type",
                                       "Backspace",
                                       "Delete",
                                       "Home",
                                       "End",
                                       "Shift+Home",
                                       "Shift+End",
                                       "Left",
                                       "Right",
                                       "Shift+Left",
                                       "Shift+Right",
                                       "Ctrl+A",
                                       "Ctrl+Z",
                                       "Ctrl+Shift+Z",
                                       "Ctrl+V",
                                       "Shift+Insert",
                                       "drop",
                                       "click start",
                                       "click end",
                                       "Shift+click end",
                                       "drag end to start",
                                       "double click",
                                       "press middle, drag to start",
                                       "compose",
                                       "commit",
                                       "cancel composition"};
    static_assert(std::size(acts) == static_cast<std::size_t>(Act::Cancel) + 1);
    static const char* const contents[] = {"\"12\"",           "\"-3.5\"",     "\"4\\r\\n\"",
                                           "\"1\\n2\"",        "32768 digits", "nothing",
                                           "digits to fill it"};
    static_assert(std::size(contents) == static_cast<std::size_t>(Content::Fill) + 1);
    QString line = QString::fromLatin1(acts[static_cast<int>(step.act)]);
    switch (step.act) {
        case Act::Type:
        case Act::Compose:
            return line + QStringLiteral(" \"%1\"").arg(step.text);
        case Act::Commit:
            return line + QStringLiteral(" \"%1\" replacing %2 from %3")
                              .arg(step.text)
                              .arg(step.length)
                              .arg(step.from);
        case Act::CtrlV:
        case Act::ShiftInsert:
        case Act::Drop:
            return line + QLatin1Char(' ') + QString::fromLatin1(contents[int(step.content)]);
        default:
            return line;
    }
}

// Whether the step is a click or drag, which the test makes only on a text shown whole.
bool IsMouse(Act act) {
    return act == Act::Drop || act == Act::ClickStart || act == Act::ClickEnd ||
           act == Act::ShiftClickEnd || act == Act::DragEndToStart || act == Act::DoubleClick ||
           act == Act::PressAndDrag;
}
bool IsInputMethod(Act act) {
    return act == Act::Compose || act == Act::Commit || act == Act::Cancel;
}

// A text short enough to be shown whole in the field, where a click's place is known.
constexpr int kShownWhole = 8;

QString ContentText(Content content, const State& state) {
    switch (content) {
        case Content::Short:
            return QStringLiteral("12");
        case Content::Negative:
            return QStringLiteral("-3.5");
        case Content::Cell:
            return QStringLiteral("4\r\n");
        case Content::TwoLines:
            return QStringLiteral("1\n2");
        case Content::TooLong:
            return QString(kCapacity + 1, QLatin1Char('7'));
        case Content::Empty:
            return QString();
        case Content::Fill: {
            const int room =
                kCapacity - static_cast<int>(state.text.size()) + (state.to() - state.from());
            return QString(std::max(room, 1), QLatin1Char('0'));
        }
    }
    return {};
}

// What the field must do: a line edit's editing, a history of whole states in which a run of
// typing, or a composition with its commit, is one step, and the paste rules.
class Model {
  public:
    State state;

    // Whether the harness gives the step to the field at all: while an input method composes,
    // only its own events; clicks only on a text shown whole.
    bool takes(const Step& step) const {
        if (composing_) return IsInputMethod(step.act);
        if (IsMouse(step.act)) return state.text.size() <= kShownWhole;
        if (step.act == Act::Left || step.act == Act::Right) return !state.hasSelection();
        return true;
    }

    void apply(const Step& step) {
        const State before = state;
        const int size = static_cast<int>(state.text.size());
        Kind kind = Kind::Other;
        switch (step.act) {
            case Act::Type:
                if (!replaceSelection(step.text)) return;
                kind = Kind::Typing;
                break;
            case Act::Backspace:
                if (!state.hasSelection() && state.cursor > 0) state.anchor = state.cursor - 1;
                replaceSelection({});
                break;
            case Act::Delete:
                if (!state.hasSelection() && state.cursor < size) state.anchor = state.cursor + 1;
                replaceSelection({});
                break;
            case Act::Home:
                state.cursor = state.anchor = 0;
                break;
            case Act::End:
                state.cursor = state.anchor = size;
                break;
            case Act::ShiftHome:
                state.cursor = 0;
                break;
            case Act::ShiftEnd:
                state.cursor = size;
                break;
            case Act::Left:
                state.cursor = state.anchor = std::max(0, state.cursor - 1);
                break;
            case Act::Right:
                state.cursor = state.anchor = std::min(size, state.cursor + 1);
                break;
            case Act::ShiftLeft:
                state.cursor = std::max(0, state.cursor - 1);
                break;
            case Act::ShiftRight:
                state.cursor = std::min(size, state.cursor + 1);
                break;
            case Act::SelectAll:
                state.anchor = 0;
                state.cursor = size;
                break;
            case Act::Undo:
                run_ = Run::None;
                if (!undo_.empty()) {
                    redo_.push_back(undo_.back());
                    undo_.pop_back();
                    state = redo_.back().before;
                }
                return;
            case Act::Redo:
                run_ = Run::None;
                if (!redo_.empty()) {
                    undo_.push_back(redo_.back());
                    redo_.pop_back();
                    state = undo_.back().after;
                }
                return;
            case Act::CtrlV:
            case Act::ShiftInsert:
                paste(ContentText(step.content, state), true);
                break;
            case Act::Drop: {
                // It goes in where it is let go, the end here, beside the whole text; a drop the
                // field refuses leaves it as it was, its selection too.
                state.cursor = state.anchor = size;
                if (!paste(ContentText(step.content, state), false)) state = before;
                break;
            }
            case Act::ClickStart:
            case Act::ClickEnd:
            case Act::ShiftClickEnd:
            case Act::DragEndToStart:
            case Act::DoubleClick:
            case Act::PressAndDrag:
                click(step.act);
                break;
            case Act::Compose:
                if (!composing_ && state.hasSelection()) replaceSelection({});
                composing_ = true;
                kind = Kind::Composing;
                break;
            case Act::Commit: {
                composing_ = false;
                const int at = state.from();
                QString rest = state.text;
                rest.remove(at, state.to() - at);
                const int rest_size = static_cast<int>(rest.size());
                const int from = std::clamp(at + step.from, 0, rest_size);
                const int to = std::clamp(at + step.from + step.length, from, rest_size);
                if (rest_size - (to - from) + step.text.size() <= kCapacity) {
                    state.text = rest.left(from) + step.text + rest.mid(to);
                    state.cursor = state.anchor = from + static_cast<int>(step.text.size());
                }
                kind = Kind::Committed;
                break;
            }
            case Act::Cancel:
                composing_ = false;
                break;
        }
        record(before, kind);
        if (IsInputMethod(step.act) && !composing_) run_ = Run::None;
    }

  private:
    enum class Kind { Typing, Composing, Committed, Other };
    enum class Run { None, Typing, Composition };
    struct Done {
        State before;
        State after;
    };

    // Puts `text` in place of the selection; false when that would be more than a field holds.
    bool replaceSelection(const QString& text) {
        QString next = state.text;
        next.replace(state.from(), state.to() - state.from(), text);
        if (next.size() > kCapacity) return false;
        state.cursor = state.anchor = state.from() + static_cast<int>(text.size());
        state.text = next;
        return true;
    }

    bool paste(QString text, bool over_selection) {
        while (!text.isEmpty() &&
               (text.endsWith(u'\n') || text.endsWith(u'\r') || text.endsWith(u'\t')))
            text.chop(1);
        if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r') || text.contains(u'\t'))
            return false;
        const qsizetype kept = state.text.size() - (over_selection ? state.to() - state.from() : 0);
        if (kept + text.size() > kCapacity) return false;
        return replaceSelection(text);
    }

    void click(Act act) {
        run_ = Run::None;
        const int size = static_cast<int>(state.text.size());
        const bool third = after_double_click_;
        after_double_click_ = false;
        switch (act) {
            case Act::ClickStart:
                state.cursor = state.anchor = 0;
                break;
            case Act::ClickEnd:
                state.cursor = state.anchor = size;
                break;
            case Act::ShiftClickEnd:
                state.cursor = size;
                break;
            case Act::DragEndToStart:
                state.anchor = size;
                state.cursor = 0;
                break;
            case Act::DoubleClick:
                // Its first press is a click of its own, or the third of an earlier double.
                state.anchor = 0;
                state.cursor = size;
                after_double_click_ = true;
                break;
            case Act::PressAndDrag:
                // The middle is past the end of a text shown whole.
                state.anchor = third ? 0 : size;
                state.cursor = third ? size : 0;
                break;
            default:
                break;
        }
    }

    void record(const State& before, Kind kind) {
        if (before.text == state.text) {
            if (before != state) run_ = Run::None;
            return;
        }
        redo_.clear();
        if (kind == Kind::Typing && run_ == Run::Typing && !before.hasSelection() &&
            undo_.back().after == before) {
            undo_.back().after = state;
        } else if ((kind == Kind::Composing || kind == Kind::Committed) &&
                   run_ == Run::Composition) {
            undo_.back().after = state;
        } else {
            undo_.push_back({before, state});
        }
        run_ = kind == Kind::Typing      ? Run::Typing
               : kind == Kind::Composing ? Run::Composition
                                         : Run::None;
        // The newest steps the history's bounds allow.
        qsizetype characters = 0;
        std::size_t keep = 0;
        for (auto done = undo_.rbegin(); done != undo_.rend(); ++done) {
            characters += done->before.text.size() + done->after.text.size();
            if (keep > 0 && (keep >= quorvel::EditHistory::kMostSteps ||
                             characters > quorvel::EditHistory::kMostCharacters))
                break;
            ++keep;
        }
        while (undo_.size() > keep) undo_.pop_front();
    }

    std::deque<Done> undo_;
    std::vector<Done> redo_;
    Run run_ = Run::None;
    bool composing_ = false;
    bool after_double_click_ = false;
};

// A field in a window of its own, and what it does when a step is given to it.
class Harness {
  public:
    Harness() {
        window_.resize(260, 40);
        field_ = new NumberField(QString(), NumberField::Role::Input, &window_);
        field_->setGeometry(10, 8, 240, 24);
        window_.show();
        window_.activateWindow();
        if (!QTest::qWaitForWindowActive(&window_)) qWarning("the field's window is not active");
        field_->setFocus();
    }

    State state() const { return quorvel::test_support::StateOf(field_); }

    void apply(const Step& step, const State& model) {
        const int y = field_->height() / 2;
        const QPoint start(2, y);
        const QPoint end(field_->width() - 3, y);
        const QPoint middle(field_->width() / 2, y);
        const auto key = [this](Qt::Key code, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(field_, code, modifiers);
        };
        switch (step.act) {
            case Act::Type: {
                const QChar c = step.text.front();
                const auto code =
                    c.unicode() < 0x80 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
                QTest::sendKeyEvent(QTest::Click, field_, code, step.text, Qt::NoModifier);
                break;
            }
            case Act::Backspace:
                key(Qt::Key_Backspace);
                break;
            case Act::Delete:
                key(Qt::Key_Delete);
                break;
            case Act::Home:
                key(Qt::Key_Home);
                break;
            case Act::End:
                key(Qt::Key_End);
                break;
            case Act::ShiftHome:
                key(Qt::Key_Home, Qt::ShiftModifier);
                break;
            case Act::ShiftEnd:
                key(Qt::Key_End, Qt::ShiftModifier);
                break;
            case Act::Left:
                key(Qt::Key_Left);
                break;
            case Act::Right:
                key(Qt::Key_Right);
                break;
            case Act::ShiftLeft:
                key(Qt::Key_Left, Qt::ShiftModifier);
                break;
            case Act::ShiftRight:
                key(Qt::Key_Right, Qt::ShiftModifier);
                break;
            case Act::SelectAll:
                key(Qt::Key_A, Qt::ControlModifier);
                break;
            case Act::Undo:
                key(Qt::Key_Z, Qt::ControlModifier);
                break;
            case Act::Redo:
                key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case Act::CtrlV:
            case Act::ShiftInsert:
                setClipboard(ContentText(step.content, model));
                if (step.act == Act::CtrlV)
                    key(Qt::Key_V, Qt::ControlModifier);
                else
                    key(Qt::Key_Insert, Qt::ShiftModifier);
                break;
            case Act::Drop:
                quorvel::test_support::DropText(field_, ContentText(step.content, model));
                break;
            case Act::ClickStart:
                QTest::mouseClick(field_, Qt::LeftButton, {}, start);
                break;
            case Act::ClickEnd:
                QTest::mouseClick(field_, Qt::LeftButton, {}, end);
                break;
            case Act::ShiftClickEnd:
                QTest::mouseClick(field_, Qt::LeftButton, Qt::ShiftModifier, end);
                break;
            case Act::DragEndToStart:
                QTest::mousePress(field_, Qt::LeftButton, {}, end);
                QTest::mouseMove(field_, start);
                QTest::mouseRelease(field_, Qt::LeftButton, {}, start);
                break;
            case Act::DoubleClick:
                QTest::mouseClick(field_, Qt::LeftButton, {}, middle);
                QTest::mouseDClick(field_, Qt::LeftButton, {}, middle);
                QTest::mouseRelease(field_, Qt::LeftButton, {}, middle);
                break;
            case Act::PressAndDrag:
                QTest::mousePress(field_, Qt::LeftButton, {}, middle);
                QTest::mouseMove(field_, start);
                QTest::mouseRelease(field_, Qt::LeftButton, {}, start);
                break;
            case Act::Compose: {
                QInputMethodEvent event(step.text, {});
                QCoreApplication::sendEvent(field_, &event);
                break;
            }
            case Act::Commit: {
                QInputMethodEvent event;
                event.setCommitString(step.text, step.from, step.length);
                QCoreApplication::sendEvent(field_, &event);
                break;
            }
            case Act::Cancel: {
                QInputMethodEvent event;
                QCoreApplication::sendEvent(field_, &event);
                break;
            }
        }
    }

  private:
    static void setClipboard(const QString& text) {
        if (text.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(text);
    }

    QWidget window_;
    NumberField* field_;
};

Step RandomStep(std::mt19937& random) {
    static const QString typed[] = {QStringLiteral("1"),  QStringLiteral("7"), QStringLiteral("."),
                                    QStringLiteral("-"),  QStringLiteral("E"), QStringLiteral(" "),
                                    QStringLiteral("张"), QStringLiteral("｡")};
    static const QString committed[] = {QStringLiteral("张角"), QStringLiteral("5"),
                                        QStringLiteral("度"), QString()};
    // Weights: typing and moving most, the rest now and then.
    static const std::pair<Act, int> weights[] = {
        {Act::Type, 30},       {Act::Backspace, 6},     {Act::Delete, 4},
        {Act::Home, 3},        {Act::End, 3},           {Act::ShiftHome, 2},
        {Act::ShiftEnd, 2},    {Act::Left, 4},          {Act::Right, 4},
        {Act::ShiftLeft, 4},   {Act::ShiftRight, 3},    {Act::SelectAll, 4},
        {Act::Undo, 10},       {Act::Redo, 6},          {Act::CtrlV, 5},
        {Act::ShiftInsert, 2}, {Act::Drop, 2},          {Act::ClickStart, 2},
        {Act::ClickEnd, 2},    {Act::ShiftClickEnd, 1}, {Act::DragEndToStart, 2},
        {Act::DoubleClick, 2}, {Act::PressAndDrag, 2},  {Act::Compose, 3},
        {Act::Commit, 4},      {Act::Cancel, 1},
    };
    int total = 0;
    for (const auto& [act, weight] : weights) total += weight;
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    Act act = Act::Type;
    for (const auto& [candidate, weight] : weights) {
        if (pick < weight) {
            act = candidate;
            break;
        }
        pick -= weight;
    }
    Step step{act, {}};
    const auto any = [&random](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(random);
    };
    switch (act) {
        case Act::Type:
            step.text = typed[any(std::size(typed))];
            break;
        case Act::Compose:
            step.text = QStringLiteral("zhang").left(1 + any(5));
            break;
        case Act::Commit:
            step.text = committed[any(std::size(committed))];
            step.from = any(5) - 3;
            step.length = any(4);
            if (step.text.isEmpty() && step.length == 0) step.length = 1;
            break;
        case Act::CtrlV:
        case Act::ShiftInsert:
        case Act::Drop: {
            // A field filled to the last character is slow to edit: rarely.
            const int kind = any(100);
            step.content = kind < 2 ? Content::Fill : static_cast<Content>(kind % 6);
            break;
        }
        default:
            break;
    }
    return step;
}

// Gives `steps` to a new field and to the model; the index of the first step after which they
// differ, with what each then held, or nothing when they never do.
struct Difference {
    std::size_t step;
    State field;
    State model;
};
std::optional<Difference> Replay(const std::vector<Step>& steps) {
    Harness harness;
    Model model;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (!model.takes(steps[i])) continue;
        harness.apply(steps[i], model.state);
        model.apply(steps[i]);
        const State seen = harness.state();
        if (seen != model.state) return Difference{i, seen, model.state};
    }
    return std::nullopt;
}

// The steps shortened as far as removing any run of them keeps the difference.
std::vector<Step> Shrunk(std::vector<Step> steps) {
    for (std::size_t chunk = steps.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t at = 0; at + chunk <= steps.size();) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(at),
                        fewer.begin() + static_cast<std::ptrdiff_t>(at + chunk));
            if (const auto difference = Replay(fewer)) {
                fewer.resize(difference->step + 1);
                steps = fewer;
            } else {
                at += chunk;
            }
        }
    }
    return steps;
}

QString Written(const State& state) {
    QString written = state.text.size() > 40
                          ? QStringLiteral("(%1 characters)").arg(state.text.size())
                          : QLatin1Char('"') + state.text + QLatin1Char('"');
    return written + QStringLiteral(" cursor %1 anchor %2").arg(state.cursor).arg(state.anchor);
}

}  // namespace

class FieldModelTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A third click is told by place, not by time: a slow machine decides nothing.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1'000'000);
    }
    void doesWhatTheModelSaysAtEveryStep_data();
    void doesWhatTheModelSaysAtEveryStep();
};

void FieldModelTest::doesWhatTheModelSaysAtEveryStep_data() {
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) QTest::addRow("seed %u", seed) << seed;
}

void FieldModelTest::doesWhatTheModelSaysAtEveryStep() {
    QFETCH(unsigned, seed);
    constexpr std::size_t kSteps = 4000;
    std::mt19937 random(seed);
    std::vector<Step> steps;
    for (std::size_t i = 0; i < kSteps; ++i) steps.push_back(RandomStep(random));
    const std::optional<Difference> difference = Replay(steps);
    if (!difference) return;
    steps.resize(difference->step + 1);
    steps = Shrunk(steps);
    const Difference shown = Replay(steps).value_or(*difference);
    QString report =
        QStringLiteral("seed %1: after these %2 steps the field holds %3, the model %4:")
            .arg(seed)
            .arg(steps.size())
            .arg(Written(shown.field), Written(shown.model));
    for (const Step& step : steps) report += QStringLiteral("\n  ") + Described(step);
    QFAIL(qPrintable(report));
}

QTEST_MAIN(FieldModelTest)
#include "field_model_test.moc"
