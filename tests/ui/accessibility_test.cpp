// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told through Qt's accessibility interfaces, on every platform: a
// field's name, whole text, caret and selection, results included; the menu bar's item; the
// About window's texts. (The events that announce them need a screen reader's bridge: the
// end-to-end test with Orca hears them.)

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "about_window.h"
#include "field/number_field.h"
#include "program_texts.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

QAccessibleInterface* InterfaceOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The runs of text attributes from the first offset to the last, joined as Orca joins them
// when it splits a text by language: its end is where a reader stops speaking.
int EndOfAttributeRuns(QAccessibleTextInterface* text) {
    int offset = 0;
    int end = 0;
    while (offset < text->characterCount()) {
        int run_start = -1;
        int run_end = -1;
        text->attributes(offset, &run_start, &run_end);
        if (run_start > offset || run_end < run_start) return -1;  // not a run at offset
        end = run_end;
        offset = std::max(run_end, offset + 1);
    }
    return end;
}

}  // namespace

class AccessibilityTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void everyFieldTellsWhereItsTextEnds();
    void aFocusedFieldReportsItsWholeText_data();
    void aFocusedFieldReportsItsWholeText();
    void aFieldAnswersForEveryOffsetAndBoundary_data();
    void aFieldAnswersForEveryOffsetAndBoundary();
    void aResultReadsWholeWhenReachedByTab();
    void aFieldReportsItsSelectionAndWhetherItIsReadOnly();
    void characterBoxesAreWhereTheEditingViewDrawsThem_data();
    void characterBoxesAreWhereTheEditingViewDrawsThem();
    void theMenuBarsItemIsAMenuItem();
    void theAboutWindowIsADialogThatTellsAllItsLines();
};

void AccessibilityTest::characterBoxesAreWhereTheEditingViewDrawsThem_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << QStringLiteral("-12.345");
    QTest::newRow("Hebrew and digits") << QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12");
    // Joined, but no two letters drawn as one glyph: a ligature's letters share their box.
    QTest::newRow("digits, Arabic") << QString::fromUtf8("-2\xd8\xa8\xd9\x8a\xd8\xaa");
}

void AccessibilityTest::characterBoxesAreWhereTheEditingViewDrawsThem() {
    // A magnifier or a reader's highlight goes where each character is drawn: each box apart
    // from the others and from the caret's gap, at every place the cursor steps to, and the
    // character at a box's middle is its own.
    QFETCH(QString, text);
    auto* field = static_cast<NumberField*>(LineEdit(*window_, "Text2"));
    field->resize(200, field->height());
    field->setText(text);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Home);
    QVERIFY(field->showsEditingView());
    QAccessibleTextInterface* reading = InterfaceOf(field)->textInterface();
    const QPoint origin = field->mapToGlobal(QPoint(0, 0));
    for (int step = 0; step <= text.size(); ++step) {
        field->repaint();
        const QRect caret = field->caretRect().translated(origin);
        std::vector<QRect> boxes;
        for (int offset = 0; offset < text.size(); ++offset) {
            const QRect box = reading->characterRect(offset);
            const QString where = QStringLiteral("character %1, cursor at %2")
                                      .arg(offset)
                                      .arg(field->cursorPosition());
            QVERIFY2(!box.isEmpty() && QRect(origin, field->size()).contains(box),
                     qPrintable(where));
            QVERIFY2(box.right() < caret.left() || box.left() > caret.right(), qPrintable(where));
            for (const QRect& other : boxes)
                QVERIFY2(box.right() < other.left() || box.left() > other.right(),
                         qPrintable(where));
            QCOMPARE(reading->offsetAtPoint(box.center()), offset);
            boxes.push_back(box);
        }
        QTest::keyClick(field, Qt::Key_Right);
    }
}

void AccessibilityTest::aFieldReportsItsSelectionAndWhetherItIsReadOnly() {
    QLineEdit* edit = LineEdit(*window_, "Text2");
    edit->setText(QStringLiteral("123456.789"));
    edit->setFocus();
    QAccessibleInterface* accessible = InterfaceOf(edit);
    QAccessibleTextInterface* reading = accessible->textInterface();
    // A part of the text, made from either end: its start and its end, whichever the cursor.
    for (const auto& [anchor, length] : {std::pair{2, 3}, std::pair{5, -3}, std::pair{0, 10}}) {
        edit->setSelection(anchor, length);
        int start = -1;
        int end = -1;
        reading->selection(0, &start, &end);
        QCOMPARE(reading->selectionCount(), 1);
        QCOMPARE(start, std::min(anchor, anchor + length));
        QCOMPARE(end, std::max(anchor, anchor + length));
    }
    for (const bool read_only : {true, false, true}) {
        edit->setReadOnly(read_only);
        QCOMPARE(static_cast<bool>(accessible->state().readOnly), read_only);
        QVERIFY(accessible->state().editable);
    }
    edit->setReadOnly(false);
}

void AccessibilityTest::everyFieldTellsWhereItsTextEnds() {
    // First of all, in the first window of the program: Qt keeps the interface it first made
    // for a control, so a field made before the program's interface was known kept Qt's.
    for (QLineEdit* edit : window_->findChildren<QLineEdit*>()) {
        QAccessibleTextInterface* reading = InterfaceOf(edit)->textInterface();
        QVERIFY(reading != nullptr);
        QVERIFY(reading->characterCount() > 0);
        QCOMPARE(EndOfAttributeRuns(reading), reading->characterCount());
    }
}

void AccessibilityTest::aFocusedFieldReportsItsWholeText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");  // empty: as the window starts
    QTest::addColumn<bool>("by_tab");
    QTest::addColumn<QString>("caption");
    QTest::newRow("张角 at start-up") << "Text1"
                                      << "" << false << text::kSpreadAngle;
    QTest::newRow("墙顶宽 by Tab") << "Text2"
                                   << "" << true << text::kTopWidth;
    QTest::newRow("a read-out's placeholder") << "Text7"
                                              << "" << true << QString::fromUtf8(text::kEndLength);
    QTest::newRow("a result of 15 digits") << "Text9"
                                           << "2.43496953924223" << true << text::kRootLength;
    QTest::newRow("a text that is no number") << "Text1"
                                              << "abc" << true << text::kSpreadAngle;
    QTest::newRow("an empty field") << "Text3"
                                    << "-" << true << text::kOffsetWidth;
}

void AccessibilityTest::aFocusedFieldReportsItsWholeText() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, by_tab);
    QFETCH(QString, caption);
    QLineEdit* edit = LineEdit(*window_, field.toUtf8().constData());
    if (text == QLatin1String("-"))
        text.clear();
    else if (text.isEmpty())
        text = edit->text();
    edit->setText(text);
    edit->setCursorPosition(0);
    if (by_tab) TabInto(edit);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));

    QAccessibleInterface* accessible = InterfaceOf(edit);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), caption);
    QCOMPARE(accessible->text(QAccessible::Value), text);
    QVERIFY(accessible->state().focused);
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface* reading = accessible->textInterface();
    QVERIFY(reading != nullptr);
    QCOMPARE(reading->characterCount(), text.size());
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    QCOMPARE(EndOfAttributeRuns(reading), text.size());
    QCOMPARE(reading->cursorPosition(), edit->cursorPosition());

    // Where each character is drawn, for a reader that shows or follows it: in the field, in
    // reading order, when the whole text is drawn; and the character at each place.
    edit->repaint();
    if (static_cast<NumberField*>(edit)->drawnText() == text) {
        const QRect field(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        int previous = field.left();
        for (int offset = 0; offset < text.size(); ++offset) {
            const QRect character = reading->characterRect(offset);
            QVERIFY2(field.contains(character), qPrintable(QString::number(offset)));
            QVERIFY(character.left() >= previous);
            previous = character.right();
            QCOMPARE(reading->offsetAtPoint(character.center()), offset);
        }
    }

    // The selection is the field's own: all of the text after Tab, none at start-up.
    const int selections = edit->hasSelectedText() ? 1 : 0;
    QCOMPARE(reading->selectionCount(), selections);
    QCOMPARE(selections, by_tab && !text.isEmpty() ? 1 : 0);
    if (selections == 1) {
        int start = -1;
        int end = -1;
        reading->selection(0, &start, &end);
        QCOMPARE(reading->text(start, end), edit->selectedText());
        QCOMPARE(reading->text(start, end), text);
    }
}

void AccessibilityTest::aFieldAnswersForEveryOffsetAndBoundary_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("15") << "15";
    QTest::newRow("0.4") << "0.4";
    QTest::newRow("a result") << "-1950235561.12862";
    QTest::newRow("the placeholder") << text::kPlaceholder;
    QTest::newRow("words") << "a b. c";
}

void AccessibilityTest::aFieldAnswersForEveryOffsetAndBoundary() {
    // A reader asks for the character, word, sentence or line at the caret wherever it is, the
    // end of the text included; every question gets an answer that lies within the text.
    QFETCH(QString, text);
    QLineEdit* edit = LineEdit(*window_, "Text1");
    edit->setText(text);
    QAccessibleTextInterface* reading = InterfaceOf(edit)->textInterface();
    for (const QAccessible::TextBoundaryType boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
        for (int offset = -2; offset <= text.size(); ++offset) {
            edit->setCursorPosition(static_cast<int>(text.size()));
            for (const int which : {-1, 0, 1}) {
                int start = -1;
                int end = -1;
                const QString piece =
                    which < 0   ? reading->textBeforeOffset(offset, boundary, &start, &end)
                    : which > 0 ? reading->textAfterOffset(offset, boundary, &start, &end)
                                : reading->textAtOffset(offset, boundary, &start, &end);
                if (piece.isEmpty()) continue;
                const QString where = QStringLiteral("boundary %1, offset %2, %3")
                                          .arg(boundary)
                                          .arg(offset)
                                          .arg(which);
                QVERIFY2(0 <= start && start <= end && end <= text.size(), qPrintable(where));
                QCOMPARE(piece, text.mid(start, end - start));
            }
        }
    }
    // At the end of the text, the word there is the one it ends with.
    int start = -1;
    int end = -1;
    const QString last = reading->textAtOffset(static_cast<int>(text.size()),
                                               QAccessible::WordBoundary, &start, &end);
    QVERIFY(!last.isEmpty());
    QCOMPARE(end, text.size());
}

void AccessibilityTest::aResultReadsWholeWhenReachedByTab() {
    // Reached after a run, a read-out is its whole result, never the placeholder it showed
    // before nor the rounded form it draws without the focus.
    ClickCalculate(*window_);
    for (const auto& [name, result] : kStartUpResults) {
        QLineEdit* edit = LineEdit(*window_, name);
        TabInto(edit);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(edit));
        QAccessibleInterface* accessible = InterfaceOf(edit);
        QCOMPARE(accessible->text(QAccessible::Value), QString::fromUtf8(result));
        QAccessibleTextInterface* reading = accessible->textInterface();
        QCOMPARE(reading->text(0, reading->characterCount()), QString::fromUtf8(result));
        QCOMPARE(EndOfAttributeRuns(reading), reading->characterCount());
    }
}

void AccessibilityTest::theMenuBarsItemIsAMenuItem() {
    // F10 and Alt give it the keys; the program tells screen readers so by naming it.
    QAccessibleInterface* bar = InterfaceOf(window_->menuBar());
    QCOMPARE(bar->role(), QAccessible::MenuBar);
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* item = bar->child(0);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), QString::fromUtf8(text::kAbout));
}

void AccessibilityTest::theAboutWindowIsADialogThatTellsAllItsLines() {
    Form1* about = OpenAboutWindow(*window_);
    QVERIFY(about != nullptr);
    QAccessibleInterface* dialog = InterfaceOf(about);
    QCOMPARE(dialog->role(), QAccessible::Dialog);
    QCOMPARE(dialog->text(QAccessible::Name), QString::fromUtf8(text::kAbout));
    const QString told = dialog->text(QAccessible::Description);
    const QList<QLabel*> labels = about->findChildren<QLabel*>();
    QCOMPARE(labels.size(), 3);
#ifdef Q_OS_WIN
    // Windows' screen readers read a dialog's lines themselves: no description tells them again.
    QVERIFY(told.isEmpty());
    for (QLabel* label : labels) {
        QCOMPARE(InterfaceOf(label)->role(), QAccessible::StaticText);
        QCOMPARE(InterfaceOf(label)->text(QAccessible::Name), label->text());
    }
#else
    // Orca reads a dialog's description, and of its labels only those of three words or more.
    for (const char* line :
         {build_info::kAuthorship, build_info::kDepartment, build_info::kContactLine})
        QVERIFY2(told.contains(QString::fromUtf8(line)), line);
    // Each line labels the window, and so is not read again as a text of its own.
    for (QLabel* label : labels) {
        QAccessibleInterface* line = InterfaceOf(label);
        QCOMPARE(line->role(), QAccessible::StaticText);
        QCOMPARE(line->text(QAccessible::Name), label->text());
        const auto labelled = line->relations(QAccessible::Labelled);
        QVERIFY(std::any_of(labelled.begin(), labelled.end(),
                            [dialog](const auto& pair) { return pair.first == dialog; }));
    }
#endif
    auto* ok = about->findChild<QPushButton*>("Command1");
    QCOMPARE(InterfaceOf(ok)->role(), QAccessible::Button);
    QCOMPARE(about->focusWidget(), static_cast<QWidget*>(ok));  // read after the texts
}

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
