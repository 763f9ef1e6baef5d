// SPDX-License-Identifier: GPL-3.0-or-later
// Which view a field draws as a user's keys, clicks and selections come: its cell form while it
// is only selected whole, its editing view from the first key or click that moves the caret
// or edits, and the same pixels after a key that does neither.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyleHints>
#include <QTest>
#include <algorithm>
#include <random>

#include "field/number_field.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

enum class Action {
    TabIn,
    CtrlA,
    DoubleClick,
    Left,
    Right,
    Home,
    End,
    ShiftLeft,
    ShiftRight,
    TypeDigit,
    Backspace,
    CtrlC,
    Ctrl,
    Shift,
};
constexpr int kActions = static_cast<int>(Action::Shift) + 1;

bool SelectsWhole(Action action) {
    return action == Action::TabIn || action == Action::CtrlA || action == Action::DoubleClick;
}

// A line edit as a user knows it: its text, its cursor and the other end of its selection, and
// whether it is only selected whole.
struct Model {
    QString text;
    int cursor = 0;
    int anchor = 0;
    bool only_selected = false;

    bool selected() const { return cursor != anchor; }
    int low() const { return std::min(cursor, anchor); }
    int high() const { return std::max(cursor, anchor); }
    int length() const { return static_cast<int>(text.size()); }

    // Applies `action`; tells whether it moved the cursor, the selection or edited.
    bool apply(Action action) {
        const Model before = *this;
        const auto place = [this](int at) { cursor = anchor = std::clamp(at, 0, length()); };
        switch (action) {
            case Action::TabIn:
            case Action::CtrlA:
            case Action::DoubleClick:
                anchor = 0;
                cursor = length();
                break;
            // A line edit steps from the cursor, whatever is selected.
            case Action::Left:
                place(cursor - 1);
                break;
            case Action::Right:
                place(cursor + 1);
                break;
            case Action::Home:
                place(0);
                break;
            case Action::End:
                place(length());
                break;
            case Action::ShiftLeft:
                cursor = std::max(0, cursor - 1);
                break;
            case Action::ShiftRight:
                cursor = std::min(length(), cursor + 1);
                break;
            case Action::TypeDigit: {
                const int at = low();
                text.replace(at, high() - at, QStringLiteral("7"));
                place(at + 1);
                break;
            }
            case Action::Backspace:
                if (selected()) {
                    const int at = low();
                    text.remove(at, high() - at);
                    place(at);
                } else if (cursor > 0) {
                    text.remove(cursor - 1, 1);
                    place(cursor - 1);
                }
                break;
            case Action::CtrlC:
            case Action::Ctrl:
            case Action::Shift:
                break;
        }
        const bool changed =
            text != before.text || cursor != before.cursor || anchor != before.anchor;
        if (SelectsWhole(action))
            only_selected = length() > 0;
        else if (changed)
            only_selected = false;
        return changed;
    }
};

void Apply(NumberField* field, Action action) {
    const QPoint middle = field->rect().center();
    switch (action) {
        case Action::TabIn: {
            TabInto(field);
            break;
        }
        case Action::CtrlA:
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            break;
        case Action::DoubleClick:
            QTest::mouseDClick(field, Qt::LeftButton, {}, middle);
            break;
        case Action::Left:
            QTest::keyClick(field, Qt::Key_Left);
            break;
        case Action::Right:
            QTest::keyClick(field, Qt::Key_Right);
            break;
        case Action::Home:
            QTest::keyClick(field, Qt::Key_Home);
            break;
        case Action::End:
            QTest::keyClick(field, Qt::Key_End);
            break;
        case Action::ShiftLeft:
            QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
            break;
        case Action::ShiftRight:
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
            break;
        case Action::TypeDigit:
            QTest::keyClick(field, Qt::Key_7);
            break;
        case Action::Backspace:
            QTest::keyClick(field, Qt::Key_Backspace);
            break;
        case Action::CtrlC:
            QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
            break;
        case Action::Ctrl:
            QTest::keyClick(field, Qt::Key_Control, Qt::ControlModifier);
            break;
        case Action::Shift:
            QTest::keyClick(field, Qt::Key_Shift, Qt::ShiftModifier);
            break;
    }
}

QImage Drawn(NumberField* field) {
    return field->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

class FieldViewTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The caret drawn throughout, not as the blink has it when grabbed.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void keysAndClicksChooseTheView_data();
    void keysAndClicksChooseTheView();
};

void FieldViewTest::keysAndClicksChooseTheView_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 6; ++seed) {
        QTest::addRow("input, seed %u", seed) << "Text2"
                                              << "123456.789012" << seed;
        QTest::addRow("read-out, seed %u", seed) << "Text7"
                                                 << "634420.684566371" << seed;
    }
}

void FieldViewTest::keysAndClicksChooseTheView() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(unsigned, seed);
    auto window = ShowMainWindow();
    auto* box = window->findChild<NumberField*>(field);
    box->setText(text);
    // The same field without the focus, to draw the cell form a selected field must show.
    NumberField twin(
        QString(),
        field == QLatin1String("Text2") ? NumberField::Role::Input : NumberField::Role::ReadOut,
        window->centralWidget());
    twin.setFocusPolicy(Qt::NoFocus);
    twin.setGeometry(box->geometry().translated(0, box->height() * 2));
    twin.show();
    Model model;
    model.text = text;
    Apply(box, Action::TabIn);
    model.apply(Action::TabIn);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, kActions - 1);
    QString steps = QStringLiteral("Tab");
    for (int step = 0; step < 80; ++step) {
        const auto action = static_cast<Action>(pick(random));
        steps += QStringLiteral(" %1").arg(static_cast<int>(action));
        const QImage before = Drawn(box);
        Apply(box, action);
        const bool changed = model.apply(action);
        const QByteArray where = steps.toUtf8();
        QVERIFY2(box->hasFocus(), where.constData());
        QVERIFY2(box->text() == model.text, where.constData());
        QVERIFY2(box->cursorPosition() == model.cursor, where.constData());
        QVERIFY2(box->selectionStart() == (model.selected() ? model.low() : -1), where.constData());
        QVERIFY2(box->showsSelectedCell() == model.only_selected, where.constData());
        QVERIFY2(box->showsEditingView() == !model.only_selected, where.constData());
        if (!changed && !SelectsWhole(action)) QVERIFY2(Drawn(box) == before, where.constData());
        if (model.only_selected) {
            twin.setText(model.text);
            twin.grab();
            box->grab();
            QCOMPARE(box->drawnText(), twin.drawnText());
        }
    }
}

QTEST_MAIN(FieldViewTest)
#include "field_view_test.moc"
