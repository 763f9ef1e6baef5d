// SPDX-License-Identifier: GPL-3.0-or-later
// The history of a field's edits on its own, without a field.

#include <QTest>

#include "field/edit_history.h"

using quorvel::EditHistory;
using quorvel::EditState;
using Kind = quorvel::EditHistory::Kind;

namespace {

EditState At(const char* text, int cursor, int anchor = -1) {
    return {QString::fromUtf8(text), cursor, anchor < 0 ? cursor : anchor};
}

}  // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void joinsARunOfTypingIntoOneStep();
    void startsAStepWhereTheRunWasBrokenOrTypedOverASelection();
    void givesBackTheExactStatesOnEitherSideOfAStep();
    void joinsAnInputMethodsEditsOfOneCompositionOnly();
    void forgetsWhatWasUndoneOnceSomethingElseIsDone();
    void keepsTheNewestStepsWithinItsBounds();
};

void EditHistoryTest::joinsARunOfTypingIntoOneStep() {
    EditHistory history;
    history.record(At("", 0), At("1", 1), Kind::Typing);
    history.record(At("1", 1), At("12", 2), Kind::Typing);
    history.record(At("12", 2), At("123", 3), Kind::Typing);
    QCOMPARE(history.undo(), At("", 0));
    QVERIFY(!history.canUndo());
    QCOMPARE(history.redo(), At("123", 3));
}

void EditHistoryTest::startsAStepWhereTheRunWasBrokenOrTypedOverASelection() {
    EditHistory history;
    history.record(At("", 0), At("1", 1), Kind::Typing);
    history.endRun();  // the cursor went away and came back
    history.record(At("1", 1), At("12", 2), Kind::Typing);
    history.record(At("12", 2, 0), At("3", 1), Kind::Typing);  // over the whole text
    history.record(At("3", 0), At("43", 1), Kind::Typing);     // elsewhere than the run ended
    QCOMPARE(history.undo(), At("3", 0));
    QCOMPARE(history.undo(), At("12", 2, 0));
    QCOMPARE(history.undo(), At("1", 1));
    QCOMPARE(history.undo(), At("", 0));
    QCOMPARE(history.undo(), std::nullopt);
}

void EditHistoryTest::givesBackTheExactStatesOnEitherSideOfAStep() {
    EditHistory history;
    history.record(At("123456", 5, 6), At("12345x", 6), Kind::Typing);
    QCOMPARE(history.undo(), At("123456", 5, 6));
    QCOMPARE(history.redo(), At("12345x", 6));
    QCOMPARE(history.redo(), std::nullopt);
    // After an undo and a redo, typing is a step of its own.
    history.record(At("12345x", 6), At("12345x6", 7), Kind::Typing);
    QCOMPARE(history.undo(), At("12345x", 6));
    QCOMPARE(history.undo(), At("123456", 5, 6));
}

void EditHistoryTest::joinsAnInputMethodsEditsOfOneCompositionOnly() {
    EditHistory history;
    // The composition took the selection's place; its commit closes it.
    history.record(At("0.4", 3, 0), At("", 0), Kind::Composing);
    history.record(At("", 0), At("张角", 2), Kind::Committed);
    history.record(At("张角", 2), At("张角度", 3), Kind::Committed);
    QCOMPARE(history.undo(), At("张角", 2));
    QCOMPARE(history.undo(), At("0.4", 3, 0));
    QVERIFY(!history.canUndo());
}

void EditHistoryTest::forgetsWhatWasUndoneOnceSomethingElseIsDone() {
    EditHistory history;
    history.record(At("", 0), At("1", 1), Kind::Other);
    history.record(At("1", 1), At("12", 2), Kind::Other);
    QVERIFY(history.undo());
    QVERIFY(history.canRedo());
    history.record(At("1", 1), At("13", 2), Kind::Other);
    QVERIFY(!history.canRedo());
    QCOMPARE(history.undo(), At("1", 1));
    QCOMPARE(history.undo(), At("", 0));
}

void EditHistoryTest::keepsTheNewestStepsWithinItsBounds() {
    EditHistory history;
    for (std::size_t i = 0; i < EditHistory::kMostSteps + 5; ++i)
        history.record(At("", 0), At("1", 1), Kind::Other);
    std::size_t undone = 0;
    while (history.undo()) ++undone;
    QCOMPARE(undone, EditHistory::kMostSteps);

    // Texts as long as a field holds: only as many as fit in the bound on characters.
    history.clear();
    const QString longest(32767, QLatin1Char('7'));
    for (int i = 0; i < 300; ++i)
        history.record({QString(), 0, 0}, {longest + QString::number(i), 1, 1}, Kind::Other);
    undone = 0;
    std::optional<EditState> oldest;
    while (const auto state = history.undo()) {
        ++undone;
        oldest = state;
    }
    QVERIFY(undone > 0 && undone < 300);
    QVERIFY(static_cast<qsizetype>(undone) * (longest.size() + 3) <= EditHistory::kMostCharacters);
    // The newest steps are those kept: redone all, the text is the last one's.
    std::optional<EditState> newest;
    while (const auto state = history.redo()) newest = state;
    QCOMPARE(newest->text, longest + QStringLiteral("299"));
}

QTEST_APPLESS_MAIN(EditHistoryTest)
#include "edit_history_test.moc"
