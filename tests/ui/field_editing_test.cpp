// SPDX-License-Identifier: GPL-3.0-or-later
// Edits of a field of the real window through the events a user makes: keys, the context menu,
// clicks, an input method's events and drops. Nothing typed may be lost, and nothing added.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyleHints>
#include <QTest>

#include "field/number_field.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

// A field's state written as its text with "|" at the cursor and "^" at the selection's
// anchor, when there is a selection: "^0.4|" is 0.4 selected from its start.
QString Written(const TextState& state) {
    QString written = state.text;
    if (state.hasSelection()) {
        const bool anchor_first = state.anchor < state.cursor;
        written.insert(std::max(state.anchor, state.cursor), anchor_first ? u'|' : u'^');
        written.insert(std::min(state.anchor, state.cursor), anchor_first ? u'^' : u'|');
    } else {
        written.insert(state.cursor, u'|');
    }
    return written;
}

NumberField* Field(const Quorvel& window, const char* name) {
    return window.findChild<NumberField*>(QString::fromUtf8(name));
}

// Chooses the item of `field`'s context menu whose text starts with `label`, by the keyboard.
bool ChooseFromMenu(NumberField* field, const QString& label) {
    bool chosen = false;
    WithFieldMenu(field, MenuOpening::ShiftF10, [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->isSeparator() || !action->text().startsWith(label)) continue;
            if (!action->isEnabled()) break;
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
            chosen = true;
            return;
        }
        menu.close();
    });
    return chosen;
}

// Types `text` character by character, as a keyboard or a simple input method gives it.
void Type(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        const auto key =
            c.unicode() < 0x80 ? Qt::Key(QChar(c).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, field, key, QString(c), Qt::NoModifier);
    }
}

// Does each of `steps`, separated by blanks: 'text' types text, Menu:Undo, Menu:Redo and
// Menu:SelectAll choose the context menu's 撤消, 恢复 and 全选 (by Qt's own words for them),
// Calculate clicks 计算, and anything else is a key sequence ("Ctrl+Shift+Z", "End").
void Do(Quorvel& window, NumberField* field, const QString& steps) {
    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step.startsWith(u'\'')) {
            Type(field, step.mid(1, step.size() - 2));
        } else if (step == QLatin1String("Menu:Undo")) {
            QVERIFY2(ChooseFromMenu(field, QLineEdit::tr("&Undo")), "撤消 was not enabled");
        } else if (step == QLatin1String("Menu:Redo")) {
            QVERIFY2(ChooseFromMenu(field, QLineEdit::tr("&Redo")), "恢复 was not enabled");
        } else if (step == QLatin1String("Menu:SelectAll")) {
            QVERIFY2(ChooseFromMenu(field, QLineEdit::tr("Select All")), "全选 was not enabled");
        } else if (step == QLatin1String("Calculate")) {
            ClickCalculate(window);
            field->setFocus();
        } else {
            const QKeySequence keys = QKeySequence::fromString(step);
            QVERIFY2(!keys.isEmpty(), qPrintable(step));
            QTest::keySequence(field, keys);
        }
    }
}

// Sends an input method's event; `replace_from` counts from the cursor.
void SendInput(QWidget* field, const QString& preedit, const QString& commit = {},
               int replace_from = 0, int replace_length = 0) {
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty() || replace_length > 0)
        event.setCommitString(commit, replace_from, replace_length);
    QCoreApplication::sendEvent(field, &event);
}

void SetSelection(QLineEdit* field, int anchor, int cursor) {
    if (anchor == cursor)
        field->setCursorPosition(cursor);
    else
        field->setSelection(anchor, cursor - anchor);
}

enum class PasteWay { CtrlV, ShiftInsert, Menu, Drop };

}  // namespace

Q_DECLARE_METATYPE(PasteWay)

class FieldEditingTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A third click is told by place here, not by time: a slow machine decides nothing.
        QGuiApplication::styleHints()->setMouseDoubleClickInterval(1'000'000);
    }
    void init() {
        WindowSuite::init();
        QGuiApplication::clipboard()->clear();
        // Qt's line edit warns of a selection it was asked to start outside the text.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("setSelection")));
    }

    void undoesAndRedoesExactlyWhatWasDone_data();
    void undoesAndRedoesExactlyWhatWasDone();
    void holdsTheCapacityThroughUndoAndRedo();
    void changesExactlyTheCharactersAnInputMethodNames_data();
    void changesExactlyTheCharactersAnInputMethodNames();
    void refusesAnInputMethodsCommitPastTheCapacityWhole();
    void selectsTheWholeTextOnAThirdClickAndKeepsItWhileDragging();
    void takesAClickAfterADoubleClickAsAClickOfItsOwn();
    void putsEveryPasteThroughThePasteRules_data();
    void putsEveryPasteThroughThePasteRules();
    void saysSoWhenTheMenusPasteFindsNoText();
};

void FieldEditingTest::undoesAndRedoesExactlyWhatWasDone_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");  // set before the steps; empty: as the window starts
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");
    QTest::newRow("typed over, undone and redone twice")
        << "Text2"
        << ""
        << "Ctrl+A '7' Shift+Left Ctrl+Z Ctrl+Shift+Z '1' Ctrl+Z Ctrl+Z Ctrl+Shift+Z '2'"
        << "72|";
    QTest::newRow("the same through the menu")
        << "Text2"
        << ""
        << "Ctrl+A '7' Shift+Left Menu:Undo Menu:Redo '1' Menu:Undo Menu:Undo Menu:Redo '2'"
        << "72|";
    QTest::newRow("a typed selection redone, then typed on")
        << "Text2"
        << "123456"
        << "End Shift+Left '｡' Ctrl+Z Ctrl+Shift+Z '6'"
        << "12345｡6|";
    QTest::newRow("undo gives back the selection typed over") << "Text2"
                                                              << "123456"
                                                              << "End Shift+Left '｡' Ctrl+Z"
                                                              << "12345|6^";
    QTest::newRow("a run of typing is one step") << "Text2"
                                                 << ""
                                                 << "End '12' Ctrl+Z"
                                                 << "0.4|";
    QTest::newRow("and is redone whole") << "Text2"
                                         << ""
                                         << "End '12' Ctrl+Z Ctrl+Shift+Z"
                                         << "0.412|";
    QTest::newRow("a move of the cursor ends the run") << "Text2"
                                                       << ""
                                                       << "End '1' Left Right '2' Ctrl+Z"
                                                       << "0.41|";
    QTest::newRow("a delete is a step of its own") << "Text2"
                                                   << ""
                                                   << "End '12' Backspace Ctrl+Z"
                                                   << "0.412|";
    QTest::newRow("a cut gives back its selection") << "Text2"
                                                    << ""
                                                    << "Ctrl+A Ctrl+X Ctrl+Z"
                                                    << "^0.4|";
    QTest::newRow("an edit after an undo leaves nothing to redo")
        << "Text2"
        << ""
        << "End '5' Ctrl+Z '6' Ctrl+Shift+Z"
        << "0.46|";
    QTest::newRow("nothing to undo at the start") << "Text2"
                                                  << ""
                                                  << "Ctrl+Z Ctrl+Z"
                                                  << "|0.4";
    QTest::newRow("全选 selects as Ctrl+A does") << "Text2"
                                                 << ""
                                                 << "End Menu:SelectAll '9' Ctrl+Z"
                                                 << "^0.4|";
    QTest::newRow("a calculation starts a read-out's history afresh")
        << "Text7"
        << ""
        << "Calculate Ctrl+A '9' Ctrl+Z Calculate Ctrl+Shift+Z Ctrl+Z"
        << "|1.38891498212973";
    QTest::newRow("a text the program sets starts it afresh") << "Text2"
                                                              << "5"
                                                              << "Ctrl+Z"
                                                              << "5|";
}

void FieldEditingTest::undoesAndRedoesExactlyWhatWasDone() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    NumberField* edit = Field(*window_, field.toUtf8().constData());
    edit->setFocus();
    if (!text.isEmpty()) {
        Type(edit, QStringLiteral("1"));  // a step that the new text must make forgotten
        edit->setText(text);
    }
    Do(*window_, edit, steps);
    QCOMPARE(Written(StateOf(edit)), expected);
}

void FieldEditingTest::holdsTheCapacityThroughUndoAndRedo() {
    NumberField* width = Field(*window_, "Text2");
    const QString digits(NumberField::kCapacity - 3, QLatin1Char('7'));
    QGuiApplication::clipboard()->setText(digits);
    width->setFocus();
    Do(*window_, width, QStringLiteral("End Ctrl+V Ctrl+Z Ctrl+Shift+Z"));
    QCOMPARE(width->text(), QStringLiteral("0.4") + digits);
    // Full: a typed character is refused whole, and leaves no step to undo.
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    Do(*window_, width, QStringLiteral("Home '1'"));
    QTRY_VERIFY(box.shown);
    QVERIFY2(box.text.contains(QStringLiteral("32767")), qPrintable(box.text));
    QCOMPARE(width->text().size(), NumberField::kCapacity);
    Do(*window_, width, QStringLiteral("Ctrl+Z"));
    QCOMPARE(Written(StateOf(width)), QStringLiteral("0.4|"));
    Do(*window_, width, QStringLiteral("Ctrl+Shift+Z"));
    QCOMPARE(width->text(), QStringLiteral("0.4") + digits);
}

void FieldEditingTest::changesExactlyTheCharactersAnInputMethodNames_data() {
    QTest::addColumn<QString>("before");   // as Written() writes it
    QTest::addColumn<QString>("preedit");  // a composition sent first, when not empty
    QTest::addColumn<QString>("commit");
    QTest::addColumn<int>("from");      // of the replacement, from the cursor
    QTest::addColumn<int>("length");    // of the replacement
    QTest::addColumn<QString>("then");  // steps after it
    QTest::addColumn<QString>("expected");
    QTest::newRow("the whole text selected, one before the cursor named")
        << "^0.4|"
        << ""
        << "张角" << -1 << 1 << "'8'"
        << "张角8|";
    QTest::newRow("the same after a composition") << "^0.4|"
                                                  << "zhang"
                                                  << "张角" << -1 << 1 << "'8'"
                                                  << "张角8|";
    QTest::newRow("none before the cursor to name") << "|0.4"
                                                    << ""
                                                    << "x" << -1 << 1 << ""
                                                    << "x|0.4";
    QTest::newRow("the one before the cursor") << "0.4|"
                                               << ""
                                               << "5" << -1 << 1 << ""
                                               << "0.5|";
    QTest::newRow("more named after the cursor than there are") << "0.|4"
                                                                << ""
                                                                << "7" << 0 << 5 << "'8'"
                                                                << "0.78|";
    QTest::newRow("part selected") << "^0.|45"
                                   << ""
                                   << "12" << -1 << 1 << "'8'"
                                   << "128|45";
    QTest::newRow("characters deleted around the cursor") << "0.|45"
                                                          << ""
                                                          << "" << -1 << 2 << ""
                                                          << "0|5";
    QTest::newRow("a commit and its composition are one step") << "^0.4|"
                                                               << "zhang"
                                                               << "张角" << 0 << 0 << "Ctrl+Z"
                                                               << "^0.4|";
    QTest::newRow("and are redone as one") << "^0.4|"
                                           << "zhang"
                                           << "张角" << 0 << 0 << "Ctrl+Z Ctrl+Shift+Z"
                                           << "张角|";
}

void FieldEditingTest::changesExactlyTheCharactersAnInputMethodNames() {
    QFETCH(QString, before);
    QFETCH(QString, preedit);
    QFETCH(QString, commit);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(QString, then);
    QFETCH(QString, expected);
    NumberField* width = Field(*window_, "Text2");
    width->setFocus();
    QString text = before;
    const int anchor_at = static_cast<int>(text.indexOf(u'^'));
    text.remove(u'^');
    const int cursor = static_cast<int>(text.indexOf(u'|'));
    text.remove(u'|');
    width->setText(text);
    int anchor = cursor;
    if (anchor_at >= 0) anchor = anchor_at < cursor ? anchor_at : anchor_at - 1;
    SetSelection(width, anchor, cursor);
    if (!preedit.isEmpty()) SendInput(width, preedit);
    SendInput(width, QString(), commit, from, length);
    Do(*window_, width, then);
    QCOMPARE(Written(StateOf(width)), expected);
}

void FieldEditingTest::refusesAnInputMethodsCommitPastTheCapacityWhole() {
    NumberField* width = Field(*window_, "Text2");
    width->setFocus();
    const QString full(NumberField::kCapacity - 1, QLatin1Char('7'));
    width->setText(full);
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    SendInput(width, QString(), QStringLiteral("张角"));
    QTRY_VERIFY(box.shown);
    QCOMPARE(width->text(), full);                      // not even its first character
    SendInput(width, QString(), QStringLiteral("张"));  // one more fits
    QCOMPARE(width->text(), full + QStringLiteral("张"));
}

void FieldEditingTest::selectsTheWholeTextOnAThirdClickAndKeepsItWhileDragging() {
    NumberField* angle = Field(*window_, "Text1");
    const QPoint middle = angle->rect().center();
    QTest::mouseClick(angle, Qt::LeftButton, {}, middle);
    QTest::mouseDClick(angle, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(angle, Qt::LeftButton, {}, middle);
    QTest::mousePress(angle, Qt::LeftButton, {}, middle);  // the third click
    QCOMPARE(angle->selectedText(), QStringLiteral("15"));
    QTest::mouseMove(angle, QPoint(2, middle.y()));
    QTest::mouseRelease(angle, Qt::LeftButton, {}, QPoint(2, middle.y()));
    QCOMPARE(angle->selectedText(), QStringLiteral("15"));
}

void FieldEditingTest::takesAClickAfterADoubleClickAsAClickOfItsOwn() {
    NumberField* angle = Field(*window_, "Text1");
    const int y = angle->height() / 2;
    const QPoint first(4, y);
    const QPoint right(angle->width() - 4, y);
    // Where a click at the first spot puts the cursor, and a drag from there to the right end
    // the selection.
    QTest::mouseClick(angle, Qt::LeftButton, {}, first);
    const int at_first = angle->cursorPosition();
    QTest::mouseClick(angle, Qt::LeftButton, {}, right);
    const int at_right = angle->cursorPosition();
    QVERIFY(at_first != at_right);

    QTest::mouseDClick(angle, Qt::LeftButton, {}, first);
    QTest::mouseRelease(angle, Qt::LeftButton, {}, first);
    QTest::mouseClick(angle, Qt::LeftButton, {}, right);
    QTest::mousePress(angle, Qt::LeftButton, {}, first);  // a click of its own, not a third
    QTest::mouseMove(angle, right);
    QTest::mouseRelease(angle, Qt::LeftButton, {}, right);
    QCOMPARE(Written(StateOf(angle)), Written({QStringLiteral("15"), at_right, at_first}));
}

void FieldEditingTest::putsEveryPasteThroughThePasteRules_data() {
    QTest::addColumn<PasteWay>("way");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("expected");  // the field's text: 0.4 selected whole, but for a drop
    QTest::addColumn<QString>("message");   // part of the message a refusal shows
    const QString several = QStringLiteral("多行或多个单元格");
    const QString too_long = QStringLiteral("粘贴的文本太长");
    const QString long_text(NumberField::kCapacity + 1, QLatin1Char('7'));
    const struct {
        const char* name;
        PasteWay way;
    } ways[] = {{"Ctrl+V", PasteWay::CtrlV},
                {"Shift+Insert", PasteWay::ShiftInsert},
                {"粘贴", PasteWay::Menu},
                {"a drop", PasteWay::Drop}};
    for (const auto& [name, way] : ways) {
        const bool drop = way == PasteWay::Drop;
        QTest::addRow("%s, two lines", name) << way << "6.51\n2"
                                             << "0.4" << several;
        QTest::addRow("%s, a row of cells", name) << way << "6.5\t2\r\n"
                                                  << "0.4" << several;
        QTest::addRow("%s, one cell", name) << way << "2.5\r\n" << (drop ? "0.42.5" : "2.5") << "";
        QTest::addRow("%s, more than a field holds", name) << way << long_text << "0.4" << too_long;
    }
}

void FieldEditingTest::putsEveryPasteThroughThePasteRules() {
    QFETCH(PasteWay, way);
    QFETCH(QString, copied);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    NumberField* width = Field(*window_, "Text2");
    width->setFocus();
    width->selectAll();
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    if (way == PasteWay::Drop) {
        DropText(width, copied);
    } else {
        QGuiApplication::clipboard()->setText(copied);
        if (way == PasteWay::CtrlV)
            QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
        else if (way == PasteWay::ShiftInsert)
            QTest::keyClick(width, Qt::Key_Insert, Qt::ShiftModifier);
        else
            QVERIFY(ChooseFromMenu(width, QLineEdit::tr("&Paste")));
    }
    if (message.isEmpty()) {
        QCoreApplication::processEvents();
        QVERIFY2(!box.shown, qPrintable(box.text));
    } else {
        QTRY_VERIFY(box.shown);
        QVERIFY2(box.text.contains(message), qPrintable(box.text));
    }
    QCOMPARE(width->text(), expected);
    // Whatever it took is one step, undone whole.
    QTest::keyClick(width, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(width->text(), QStringLiteral("0.4"));
}

void FieldEditingTest::saysSoWhenTheMenusPasteFindsNoText() {
    auto* picture = new QMimeData;
    picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QGuiApplication::clipboard()->setMimeData(picture);
    NumberField* width = Field(*window_, "Text2");
    width->setFocus();
    width->selectAll();
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    QVERIFY2(ChooseFromMenu(width, QLineEdit::tr("&Paste")), "粘贴 was not offered");
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.title, QString::fromUtf8(build_info::kProductName));
    QVERIFY2(box.text.contains(QStringLiteral("没有可以粘贴的文本")), qPrintable(box.text));
    QCOMPARE(Written(StateOf(width)), QStringLiteral("^0.4|"));
}

QTEST_MAIN(FieldEditingTest)
#include "field_editing_test.moc"
