// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <map>

#include "field/number_field.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

NumberField* Field(const QWidget& window, const char* name) {
    return window.findChild<NumberField*>(QString::fromUtf8(name));
}

// The expected drawing: the first of the "|"-separated forms that fits the field with its own
// font, so that a row holds on every platform where that is a matter of a pixel or two.
QString Expected(const NumberField* field, const QString& forms) {
    const QStringList choices = forms.split(QLatin1Char('|'));
    for (const QString& choice : choices)
        if (field->fontMetrics().horizontalAdvance(choice) <= field->textAreaWidth()) return choice;
    return choices.last();
}

// What the field's last paint drew, after a paint forced now.
QString Drawn(NumberField* field) {
    field->repaint();
    return field->drawnText();
}

// Where the cursor is drawn in the field; with the view scrolled away from the start, further
// right than in a field showing its start.
int CursorOffset(const QLineEdit* field) {
    return field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
}

// The offset of a cursor at the first character of a field showing its start.
int StartOffset(const QWidget& window) {
    QLineEdit* probe = LineEdit(window, "Text4");  // "0.6" fits, so it never scrolls
    probe->setCursorPosition(0);
    return CursorOffset(probe);
}

}  // namespace

class ReadOutTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void drawsEachResultAsACellAndKeepsItsText_data();
    void drawsEachResultAsACellAndKeepsItsText();
    void drawsThePlaceholderWhole();
    void showsTheWholeTextFromItsStartWithTheFocus();
    void showsTheCursorWhereTheFirstKeyAfterTabLeavesIt_data();
    void showsTheCursorWhereTheFirstKeyAfterTabLeavesIt();
    void leavesEveryReadOutAtItsStartAfterTabbingRound();
    void showsAnInputFromItsStartWhenItLosesTheFocus();
    void placesTheCursorWhereTheViewIsClicked();
    void dropsWhereTheDropCaretIsDrawn();
    void placesTheCursorWhereRightToLeftTextIsClicked();
    void keepsAShortNumberWholeWithTheCaretAtItsEnd();
    void fillsTheViewAgainAfterADeleteAtTheEnd_data();
    void fillsTheViewAgainAfterADeleteAtTheEnd();
    void toolTipsAndDescriptionsFollowEdits();
    void selectsTheWholeNumberOnADoubleClick_data();
    void selectsTheWholeNumberOnADoubleClick();

  private:
    void calculate(const QStringList& inputs) {
        for (int i = 0; i < 6; ++i) LineEdit(*window_, kInputFields[i])->setText(inputs[i]);
        ClickCalculate(*window_);
    }
};

void ReadOutTest::drawsEachResultAsACellAndKeepsItsText_data() {
    QTest::addColumn<QStringList>("inputs");   // Text1 to Text6
    QTest::addColumn<QStringList>("results");  // the whole texts, C e1 e2 e3 C+h/no 端部 根部
    QTest::addColumn<QStringList>("drawn");    // in a 550-twip read-out at 9 points; "A|B": A
                                               // where it fits with the platform font, else B

    const QStringList start{"15", "0.4", "0.2", "0.6", "6.5", "2.5"};
    QStringList start_up_results;
    for (const auto& [name, text] : kStartUpResults) start_up_results << QLatin1String(text);
    QTest::newRow("start-up inputs")
        << start << start_up_results
        << QStringList{"0.414", "0.207", "0.201", "0.153", "1.034", "1.389", "2.435"};
    QTest::newRow("spread angle 90")
        << QStringList{"90", "0.4", "0.2", "0.6", "6.5", "2.5"}
        << QStringList{"-1950235561.12862", "-975117780.564309", "835815294.134023", "0",
                       "-4562158187.64016", "-3726342893.50613", "-8880536876.48891"}
        << QStringList{"-2E9", "-1E9", "8.4E8", "0", "-5E9", "-4E9", "-9E9"};
    QTest::newRow("spread angle -89.5")
        << QStringList{"-89.5", "0.4", "0.2", "0.6", "6.5", "2.5"}
        << QStringList{"45.8372064633574", "22.9186032316787", "27.5021435269887",
                       "55.0035598283191", "131.781314084529", "209.703477144527",
                       "319.712633037071"}
        << QStringList{"45.84", "22.92", "27.5", "55", "131.8", "209.7", "319.7"};
    QTest::newRow("spread angle -90")
        << QStringList{"-90", "0.4", "0.2", "0.6", "6.5", "2.5"}
        << QStringList{"-1950235561.12862", "-975117780.564309", "1170141074.85004", "0",
                       "-5606927238.24477", "-6582045018.80908", "-11262610627.3449"}
        << QStringList{"-2E9", "-1E9", "1.2E9", "0", "-6E9", "-7E9", "-1E10|#"};
    QTest::newRow("top width 0.00001")
        << QStringList{"15", "0.00001", "0.2", "0.6", "6.5", "2.5"}
        << QStringList{"1.03527618041957E-05", "0.207055236083913", "0.201048663234694",
                       "0.153465397590361",    "0.62030080189865",  "0.974814862723705",
                       "2.02086941983621"}
        << QStringList{"1E-5", "0.207", "0.201", "0.153", "0.62", "0.975", "2.021"};
}

void ReadOutTest::drawsEachResultAsACellAndKeepsItsText() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, results);
    QFETCH(QStringList, drawn);
    calculate(inputs);
    for (int i = 0; i < 7; ++i) {
        NumberField* field = Field(*window_, kReadOuts[i]);
        QVERIFY(!field->hasFocus());
        const QString expected = Expected(field, drawn[i]);
        QCOMPARE(Drawn(field), expected);
        // What is held, copied, read out and shown on hover stays the whole text.
        QCOMPARE(field->text(), results[i]);
        const bool fits = expected == results[i];
        QCOMPARE(ShownToolTip(field), fits ? QString() : results[i]);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(access->text(QAccessible::Value), results[i]);
        // The tool tip holds nothing the value does not: a screen reader reads it once.
        QCOMPARE(access->text(QAccessible::Description), QString());
    }
}

void ReadOutTest::drawsThePlaceholderWhole() {
    for (const char* name : kReadOuts) {
        NumberField* field = Field(*window_, name);
        QCOMPARE(Drawn(field), QLatin1String(text::kPlaceholder));
        QCOMPARE(ShownToolTip(field), QString());  // drawn whole, it hides nothing
    }
}

void ReadOutTest::showsTheWholeTextFromItsStartWithTheFocus() {
    calculate({"90", "0.4", "0.2", "0.6", "6.5", "2.5"});
    NumberField* c = Field(*window_, "Text10");
    const QString cell = Drawn(c);
    c->setFocus(Qt::TabFocusReason);
    // Only selected, it keeps its honestly rounded cell form.
    QVERIFY(c->showsSelectedCell());
    QCOMPARE(Drawn(c), cell);
    QVERIFY(!c->markedHiddenBefore());
    QVERIFY(!c->markedHiddenAfter());
    // Tab selects all, as ever, as an ordinary selection: from the start, the cursor at the end.
    QCOMPARE(c->selectedText(), c->text());
    QCOMPARE(c->selectionStart(), 0);
    QCOMPARE(c->cursorPosition(), c->text().size());
    // A key that moves the caret starts the editing view: Home shows the first characters,
    // with the mark that more follows; End the last, with the mark that more comes before.
    QTest::keyClick(c, Qt::Key_Home);
    QVERIFY(c->showsEditingView());
    const QString drawn = Drawn(c);
    QVERIFY2(!drawn.isEmpty() && c->text().startsWith(drawn), qPrintable(drawn));
    QVERIFY(!c->markedHiddenBefore());
    QVERIFY(c->markedHiddenAfter());
    QTest::keyClick(c, Qt::Key_End);
    QVERIFY(c->text().endsWith(Drawn(c)));
    QVERIFY(c->markedHiddenBefore());
    QVERIFY(!c->markedHiddenAfter());
    QCOMPARE(c->cursorPosition(), c->text().size());
}

void ReadOutTest::showsTheCursorWhereTheFirstKeyAfterTabLeavesIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Tab leaves the cursor at the end, behind the selection.
    QTest::newRow("End") << int(Qt::Key_End) << int(Qt::NoModifier);
    QTest::newRow("Right") << int(Qt::Key_Right) << int(Qt::NoModifier);
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier);
    QTest::newRow("Home") << int(Qt::Key_Home) << int(Qt::NoModifier);
}

void ReadOutTest::showsTheCursorWhereTheFirstKeyAfterTabLeavesIt() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    calculate({"90", "0.4", "0.2", "0.6", "6.5", "2.5"});
    NumberField* c = Field(*window_, "Text10");
    c->setFocus(Qt::TabFocusReason);
    QVERIFY(c->showsSelectedCell());
    QTest::keyClick(c, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(c->showsEditingView());
    // The caret stands among the characters drawn, wherever the key left it.
    const QString drawn = Drawn(c);
    const qsizetype from = c->markedHiddenBefore() ? c->text().lastIndexOf(drawn) : 0;
    QVERIFY2(!drawn.isEmpty() && c->text().mid(from).startsWith(drawn),
             qPrintable(drawn + QLatin1Char(' ') + c->text()));
    QVERIFY2(from <= c->cursorPosition() && c->cursorPosition() <= from + drawn.size(),
             qPrintable(QStringLiteral("cursor %1, drawn %2 from %3")
                            .arg(c->cursorPosition())
                            .arg(drawn)
                            .arg(from)));
}

void ReadOutTest::leavesEveryReadOutAtItsStartAfterTabbingRound() {
    ClickCalculate(*window_);
    QWidget* focused = QApplication::focusWidget();
    std::map<QString, QString> cells;
    for (NumberField* field : window_->findChildren<NumberField*>())
        cells[field->objectName()] = Drawn(field);
    for (int step = 0; step < 16; ++step) {
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
        if (auto* field = qobject_cast<NumberField*>(focused)) {
            QCOMPARE(field->selectedText(), field->text());
            QCOMPARE(Drawn(field), cells[field->objectName()]);
            QVERIFY(!field->markedHiddenBefore());
        }
    }
    for (const auto& [name, text] : kStartUpResults) {
        NumberField* field = Field(*window_, name);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(field->text(), QString::fromLatin1(text));
    }
}

// The runs of columns a field draws dark, inside its frame: its marks and its glyphs, left
// to right, as [first, last] device columns.
std::vector<std::pair<int, int>> DarkColumns(NumberField* field) {
    field->setReadOnly(true);  // no caret
    const QImage image = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    field->setReadOnly(false);
    const int clear = qCeil(2 * field->devicePixelRatioF());
    std::vector<std::pair<int, int>> runs;
    for (int x = clear; x < image.width() - clear; ++x) {
        bool dark = false;
        for (int y = clear; y < image.height() - clear && !dark; ++y)
            dark = qGray(image.pixel(x, y)) < 128;
        if (!dark) continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

void ReadOutTest::dropsWhereTheDropCaretIsDrawn() {
    const QString text = QStringLiteral("634420.684566371");
    NumberField* box = Field(*window_, "Text7");
    box->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    const QString shown = Drawn(box);
    QVERIFY(box->markedHiddenBefore());
    const int first_shown = static_cast<int>(text.size() - shown.size());
    QVERIFY(text.endsWith(shown) && shown.size() >= 2);
    // Between the first and the second character drawn, past the mark before them.
    const auto runs = DarkColumns(box);
    QVERIFY(runs.size() >= 3);
    const qreal x = (runs[1].second + runs[2].first + 1) / 2.0 / box->devicePixelRatioF();
    QMimeData dropped;
    dropped.setText(QStringLiteral("99"));
    const QPointF at(x, box->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(box, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(box, &move);
    QVERIFY(move.isAccepted());
    // The view stays while the drag is among the characters drawn.
    QCOMPARE(Drawn(box), shown);
    QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(box, &drop);
    QCOMPARE(box->text(), QString(text).insert(first_shown + 1, QStringLiteral("99")));

    // Dragged onto the mark, the view shows what it hid.
    box->setText(text);
    QTest::keyClick(box, Qt::Key_End);
    Drawn(box);
    const QPointF on_mark(1, box->height() / 2.0);
    QDragEnterEvent again(on_mark.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(box, &again);
    int previous = first_shown;
    for (int step = 1; step <= 3; ++step) {
        QDragMoveEvent further(on_mark.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(box, &further);
        const QString now = Drawn(box);
        // A character or two further back each time, never all the way to the start at once.
        const int from = static_cast<int>(text.lastIndexOf(now, previous));
        QVERIFY2(from >= 0 && from < previous && from >= previous - 2, qPrintable(now));
        previous = from;
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(box, &leave);
    QCOMPARE(box->text(), text);
}

void ReadOutTest::placesTheCursorWhereRightToLeftTextIsClicked() {
    // In a left-to-right line, "אבגד 12" stands as "12 דגבא": the digits at the left, the
    // first letter at the right.
    const QString text = QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12");
    NumberField* box = Field(*window_, "Text7");
    box->resize(200, box->height());
    box->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(Drawn(box), text);
    const auto runs = DarkColumns(box);
    QVERIFY(runs.size() >= 6);
    const qreal ratio = box->devicePixelRatioF();
    // On the leftmost glyph, the first digit: the cursor among the digits.
    QTest::mouseClick(box, Qt::LeftButton, {},
                      QPoint(qRound((runs.front().first + 0.5) / ratio), box->height() / 2));
    QVERIFY2(box->cursorPosition() >= 5, qPrintable(QString::number(box->cursorPosition())));
    // On the rightmost, the first letter: the cursor beside it.
    QTest::mouseClick(box, Qt::LeftButton, {},
                      QPoint(qRound((runs.back().second + 0.5) / ratio), box->height() / 2));
    QVERIFY2(box->cursorPosition() <= 1, qPrintable(QString::number(box->cursorPosition())));
}

void ReadOutTest::keepsAShortNumberWholeWithTheCaretAtItsEnd() {
    // Clicked into, or sent to its end, a number the field shows whole unfocused stays whole:
    // the caret takes the padding after the last digit, never that digit's room.
    for (const char* name : kInputFields) {
        NumberField* box = Field(*window_, name);
        QVERIFY(!box->markedHiddenAfter());
        for (const bool click : {false, true}) {
            // Clicked as the user sees it, unfocused; or sent to its end with the focus.
            Drawn(box);
            if (click) {
                QTest::mouseClick(box, Qt::LeftButton, {},
                                  QPoint(box->width() - 3, box->height() / 2));
            } else {
                box->setFocus();
                QTest::keyClick(box, Qt::Key_End);
            }
            QVERIFY(box->showsEditingView());
            QCOMPARE(box->cursorPosition(), box->text().size());
            QVERIFY2(Drawn(box) == box->text() && !box->markedHiddenAfter(),
                     qPrintable(QStringLiteral("%1 \"%2\" draws \"%3\"")
                                    .arg(QString::fromLatin1(name), box->text(), Drawn(box))));
            window_->findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
        }
    }
}

void ReadOutTest::fillsTheViewAgainAfterADeleteAtTheEnd_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("twin");  // a field as wide, of the same kind
    QTest::newRow("read-out") << "Text7"
                              << "Text9";
    QTest::newRow("input") << "Text2"
                           << "Text3";
}

void ReadOutTest::fillsTheViewAgainAfterADeleteAtTheEnd() {
    QFETCH(QString, field);
    QFETCH(QString, twin);
    const QString text = QStringLiteral("634420.684566371");
    NumberField* box = Field(*window_, field.toUtf8().constData());
    NumberField* other = Field(*window_, twin.toUtf8().constData());
    QCOMPARE(box->width(), other->width());
    for (int deleted = 1; deleted <= 8; ++deleted) {
        // Backspace after End shows as much of the rest as End itself would.
        box->setText(text);
        box->setFocus();
        QTest::keyClick(box, Qt::Key_End);
        Drawn(box);  // each step drawn, as a user sees it: the view goes from where it was
        for (int i = 0; i < deleted; ++i) {
            QTest::keyClick(box, Qt::Key_Backspace);
            Drawn(box);
        }
        const QString after_deletes = Drawn(box);
        QCOMPARE(box->text(), text.left(text.size() - deleted));
        other->setText(box->text());
        other->setFocus();
        QTest::keyClick(other, Qt::Key_End);
        QCOMPARE(after_deletes, Drawn(other));
    }
}

void ReadOutTest::showsAnInputFromItsStartWhenItLosesTheFocus() {
    const QString texts[] = {"10.25", "12.5", "0.00001", "0.6", "6.5", "2.5"};
    const int start = StartOffset(*window_);
    for (int i = 0; i < 3; ++i) {
        QLineEdit* input = LineEdit(*window_, kInputFields[i]);
        TypeOver(input, texts[i]);
        QCOMPARE(input->cursorPosition(), texts[i].size());
        QTest::keyClick(input, Qt::Key_Tab);
        QVERIFY(!input->hasFocus());
        QCOMPARE(input->cursorPosition(), 0);
        QCOMPARE(CursorOffset(input), start);
        QCOMPARE(input->text(), texts[i]);
        // Back in it, the view is at the first character still.
        input->setFocus();
        auto* field = static_cast<NumberField*>(input);
        QVERIFY(texts[i].startsWith(Drawn(field)));
        QVERIFY(!field->markedHiddenBefore());
    }
}

void ReadOutTest::placesTheCursorWhereTheViewIsClicked() {
    calculate({"90", "0.4", "0.2", "0.6", "6.5", "2.5"});
    NumberField* c = Field(*window_, "Text10");
    c->setFocus();
    QTest::keyClick(c, Qt::Key_End);
    const QString shown = Drawn(c);
    QVERIFY(c->markedHiddenBefore());
    const QFontMetrics metrics = c->fontMetrics();
    const int end = static_cast<int>(c->text().size());
    // On the right half of the last character drawn: the end, as the view shows it.
    const int caret = CursorOffset(c);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(caret - 1, c->height() / 2));
    QCOMPARE(c->cursorPosition(), end);
    // On the left half of the first character drawn, right of the mark: that character.
    const int first_left = caret - metrics.horizontalAdvance(shown);
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(first_left + 1, c->height() / 2));
    QCOMPARE(c->cursorPosition(), end - shown.size());
    QCOMPARE(Drawn(c), shown);  // the view did not move
    // Dragged past the mark on the left, the view follows a character at a time.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(caret - 1, c->height() / 2));
    QMouseEvent drag(QEvent::MouseMove, QPointF(0, c->height() / 2),
                     c->mapToGlobal(QPointF(0, c->height() / 2)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(c, &drag);
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(0, c->height() / 2));
    QCOMPARE(c->cursorPosition(), end - shown.size() - 1);
    QCOMPARE(c->selectedText(), c->text().mid(end - shown.size() - 1));
    QCOMPARE(c->text(), QStringLiteral("-1950235561.12862"));
}

void ReadOutTest::toolTipsAndDescriptionsFollowEdits() {
    ClickCalculate(*window_);
    NumberField* end_length = Field(*window_, "Text7");
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(end_length);
    const QLatin1String whole(kStartUpResults[5][1]);
    QCOMPARE(ShownToolTip(end_length), whole);
    // The value already says all the tip does; read as the description too, it would be read
    // twice.
    QCOMPARE(access->text(QAccessible::Value), whole);
    QCOMPARE(access->text(QAccessible::Description), QString());

    TypeOver(end_length, QStringLiteral("99"));
    QCOMPARE(ShownToolTip(end_length), QString());  // "99" fits: nothing hidden to show
    QCOMPARE(access->text(QAccessible::Description), QString());

    QLineEdit* angle = LineEdit(*window_, "Text1");
    QAccessibleInterface* angle_access = QAccessible::queryAccessibleInterface(angle);
    QCOMPARE(ShownToolTip(angle), QString());
    TypeOver(angle, QStringLiteral("10.25"));
    QCOMPARE(ShownToolTip(angle), QStringLiteral("10.25"));
    QCOMPARE(angle_access->text(QAccessible::Description), QString());
    TypeOver(angle, QStringLiteral("1"));
    QCOMPARE(ShownToolTip(angle), QString());
}

void ReadOutTest::selectsTheWholeNumberOnADoubleClick_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("read-out") << "Text10";
    QTest::newRow("input") << "Text2";
}

void ReadOutTest::selectsTheWholeNumberOnADoubleClick() {
    QFETCH(QString, field);
    ClickCalculate(*window_);
    QLineEdit* edit = LineEdit(*window_, field.toUtf8().constData());
    // On the digits right of the point, which a word selection would take alone.
    QTest::mouseDClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    QCOMPARE(edit->selectedText(), edit->text());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), edit->text());
}

QTEST_MAIN(ReadOutTest)
#include "read_out_test.moc"
