// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>

#include "field/number_field.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

enum class PasteWay { Keys, Menu };

// Pastes the clipboard over the whole of `field`'s text, with Ctrl+V or with 粘贴 from its
// context menu.
void PasteOver(QLineEdit* field, PasteWay way) {
    field->setFocus();
    field->selectAll();
    if (way == PasteWay::Keys) {
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        return;
    }
    bool pasted = false;
    WithFieldMenu(field, MenuOpening::ShiftF10, [&pasted](QMenu& menu) {
        // Qt names the item in the program's language; its shortcut is the same in every one.
        const QString shortcut =
            QLatin1Char('\t') +
            QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu.actions()) {
            if (!action->text().endsWith(shortcut) || !action->isEnabled()) continue;
            menu.setActiveAction(action);
            QTest::keyClick(&menu, Qt::Key_Return);
            pasted = true;
            return;
        }
        menu.close();
    });
    QTRY_VERIFY2(pasted, "the field menu had no enabled paste item");
}

// The cells of each row of the one table in `html`, read as XML, as tab-separated lines; a text
// saying what is wrong when the document is no such table.
QString TableCells(const QString& html) {
    QXmlStreamReader reader(html);
    QString lines;
    int tables = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = reader.name();
        if (name == QLatin1String("table")) ++tables;
        if (name != QLatin1String("tr")) continue;
        QStringList cells;
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("td"))
                return QStringLiteral("<%1> in a row").arg(reader.name());
            cells << reader.readElementText();  // an element inside a cell is an error here
        }
        lines += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    if (reader.hasError()) return QStringLiteral("not well-formed: ") + reader.errorString();
    if (tables != 1) return QStringLiteral("%1 tables").arg(tables);
    return lines;
}

}  // namespace

Q_DECLARE_METATYPE(PasteWay)

class CopyAndPasteTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void init() {
        WindowSuite::init();
        QGuiApplication::clipboard()->clear();
    }

    void offersNoCopyBeforeARun();
    void copiesTheInputsARunReadWithItsResults();
    void offersNoCopyAfterAFailedRun();
    void putsTheSameTableAsCellsBesideTheText_data();
    void putsTheSameTableAsCellsBesideTheText();
    void refusesAPasteLongerThanAFieldHoldsWithAMessage_data();
    void refusesAPasteLongerThanAFieldHoldsWithAMessage();
    void takesAPasteAsLongAsAFieldHolds();
    void takesOneSpreadsheetCellWithoutItsLineEnd_data();
    void takesOneSpreadsheetCellWithoutItsLineEnd();
    void refusesAPasteOfSeveralLinesOrCellsWithAMessage_data();
    void refusesAPasteOfSeveralLinesOrCellsWithAMessage();
    void leavesTheFieldAndItsSelectionWhenThePasteFindsNoText_data();
    void leavesTheFieldAndItsSelectionWhenThePasteFindsNoText();
    void countsThePastedCharactersAloneWhenThereIsNoRoom();
    void takesAPasteThatFillsTheRoomLeftExactly();
    void refusesADropLongerThanTheRoomLeftWithAMessage();
    void takesADropWithoutTheLineEndsThatCloseIt();
};

void CopyAndPasteTest::offersNoCopyBeforeARun() {
    const FieldMenuSeen seen = UseFieldMenu(LineEdit(*window_, "Text1"), true);
    QVERIFY(seen.shown);
    QVERIFY(seen.has_copy);
    QVERIFY(!seen.copy_enabled);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(window_->InputsAndResultsTable(), QString());
}

void CopyAndPasteTest::copiesTheInputsARunReadWithItsResults() {
    ClickCalculate(*window_);
    // Edited since: an input, and a read-out typed over by hand, which is no result.
    TypeOver(LineEdit(*window_, "Text2"), QStringLiteral("0.5"));
    TypeOver(LineEdit(*window_, "Text7"), QStringLiteral("99"));
    const FieldMenuSeen seen = UseFieldMenu(LineEdit(*window_, "Text12"), true);
    QVERIFY(seen.copy_enabled);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(kStartUpTable));
    QCOMPARE(LineEdit(*window_, "Text2")->text(), QStringLiteral("0.5"));

    ClickCalculate(*window_);  // the next run pairs the new input with its own results
    UseFieldMenu(LineEdit(*window_, "Text1"), true);
    const QString copied = QGuiApplication::clipboard()->text();
    QVERIFY2(copied.startsWith(QStringLiteral("张角\t15\n墙顶宽\t0.5\n")), qPrintable(copied));
    QVERIFY2(copied.contains(QStringLiteral("C\t0.517638090209783\n")), qPrintable(copied));
    QVERIFY2(!copied.contains(QStringLiteral("\t99\n")), qPrintable(copied));
}

void CopyAndPasteTest::offersNoCopyAfterAFailedRun() {
    ClickCalculate(*window_);
    TypeOver(LineEdit(*window_, "Text3"), QString());
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    ClickCalculate(*window_);
    QVERIFY(box.shown);
    const FieldMenuSeen seen = UseFieldMenu(LineEdit(*window_, "Text10"), true);
    QVERIFY(seen.has_copy);
    QVERIFY(!seen.copy_enabled);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
    QCOMPARE(window_->InputsAndResultsTable(), QString());
}

void CopyAndPasteTest::putsTheSameTableAsCellsBesideTheText_data() {
    QTest::addColumn<QString>("thickness");  // read by no formula, so any text runs
    QTest::addColumn<QString>("cell");       // its text as copied
    QTest::newRow("the start-up inputs") << "0.6"
                                         << "0.6";
    QTest::newRow("markup in a field") << "</td></tr><b>&amp;\"'</table>"
                                       << "</td></tr><b>&amp;\"'</table>";
    QTest::newRow("a formula, made text") << " =1+2"
                                          << "' =1+2";
    QTest::newRow("a signed number") << "-0.6"
                                     << "-0.6";
    QTest::newRow("a sign, no number") << "+x"
                                       << "'+x";
    // Gnumeric makes a formula of this too, reading @ as =.
    QTest::newRow("an at sign") << "@x"
                                << "'@x";
}

void CopyAndPasteTest::putsTheSameTableAsCellsBesideTheText() {
    QFETCH(QString, thickness);
    QFETCH(QString, cell);
    TypeOver(LineEdit(*window_, "Text4"), thickness);
    ClickCalculate(*window_);
    UseFieldMenu(LineEdit(*window_, "Text5"), true);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(copied != nullptr);
    QVERIFY2(copied->hasHtml() && copied->hasText(), qPrintable(copied->formats().join(' ')));
    const QString expected =
        QString::fromUtf8(kStartUpTable)
            .replace(QStringLiteral("基础厚\t0.6\n"), QStringLiteral("基础厚\t%1\n").arg(cell));
    QCOMPARE(copied->text(), expected);
    QCOMPARE(TableCells(copied->html()), expected);
}

void CopyAndPasteTest::refusesAPasteLongerThanAFieldHoldsWithAMessage_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("length");
    QTest::newRow("a million digits in an input") << "Text2" << 1'000'000;
    QTest::newRow("one too many in a read-out") << "Text9" << NumberField::kCapacity + 1;
}

void CopyAndPasteTest::refusesAPasteLongerThanAFieldHoldsWithAMessage() {
    QFETCH(QString, field);
    QFETCH(int, length);
    QLineEdit* edit = LineEdit(*window_, field.toUtf8().constData());
    const QString before = edit->text();
    QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('7')));
    edit->setFocus();
    edit->selectAll();
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.title, QString::fromUtf8(build_info::kProductName));
    QVERIFY2(box.text.contains(QString::number(length)), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("32767")), qPrintable(box.text));
    QCOMPARE(edit->text(), before);  // neither cut nor changed

    ClickCalculate(*window_);  // and the window works on
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QString::fromLatin1(text));
}

void CopyAndPasteTest::takesAPasteAsLongAsAFieldHolds() {
    // 32767 characters of one number: Qt's own limit would have cut anything longer silently.
    const QString number = QStringLiteral("1.") + QString(NumberField::kCapacity - 2, '0');
    QGuiApplication::clipboard()->setText(number);
    QLineEdit* width = LineEdit(*window_, "Text2");
    width->setFocus();
    width->selectAll();
    QTest::keyClick(width, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(width->text(), number);
    ClickCalculate(*window_);
    QCOMPARE(LineEdit(*window_, "Text10")->text(), QStringLiteral("1.03527618041957"));
}

void CopyAndPasteTest::takesOneSpreadsheetCellWithoutItsLineEnd_data() {
    QTest::addColumn<PasteWay>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("Excel's cell, Ctrl+V") << PasteWay::Keys << "Text1"
                                          << "15\r\n"
                                          << "15";
    QTest::newRow("Excel's cell, 粘贴") << PasteWay::Menu << "Text2"
                                        << "0.4\r\n"
                                        << "0.4";
    QTest::newRow("LibreOffice's cell") << PasteWay::Keys << "Text6"
                                        << "2.5\n"
                                        << "2.5";
    QTest::newRow("a cell of a row, 粘贴") << PasteWay::Menu << "Text5"
                                           << "6.5\t"
                                           << "6.5";
    QTest::newRow("blanks kept, breaks gone") << PasteWay::Keys << "Text3"
                                              << "\u00A00.2 \r\n\r\n\t"
                                              << "\u00A00.2 ";
}

void CopyAndPasteTest::takesOneSpreadsheetCellWithoutItsLineEnd() {
    QFETCH(PasteWay, way);
    QFETCH(QString, field);
    QFETCH(QString, copied);
    QFETCH(QString, pasted);
    QLineEdit* edit = LineEdit(*window_, field.toUtf8().constData());
    QGuiApplication::clipboard()->setText(copied);
    PasteOver(edit, way);
    QCOMPARE(edit->text(), pasted);
    // The start-up values pasted back: the run reads them and shows no message.
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    ClickCalculate(*window_);
    QVERIFY2(!box.shown, qPrintable(box.text));
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QString::fromLatin1(text));
}

void CopyAndPasteTest::refusesAPasteOfSeveralLinesOrCellsWithAMessage_data() {
    QTest::addColumn<PasteWay>("way");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("copied");
    QTest::newRow("a column of cells, Ctrl+V") << PasteWay::Keys << "Text1"
                                               << "15\r\n20\r\n";
    QTest::newRow("a column of cells, 粘贴") << PasteWay::Menu << "Text2"
                                             << "0.4\n0.5";
    QTest::newRow("a row of cells") << PasteWay::Keys << "Text9"
                                    << "0.4\t0.2\t0.6\r\n";
    QTest::newRow("an empty line first") << PasteWay::Menu << "Text6"
                                         << "\n2.5";
}

void CopyAndPasteTest::refusesAPasteOfSeveralLinesOrCellsWithAMessage() {
    QFETCH(PasteWay, way);
    QFETCH(QString, field);
    QFETCH(QString, copied);
    QLineEdit* edit = LineEdit(*window_, field.toUtf8().constData());
    const QString before = edit->text();
    QGuiApplication::clipboard()->setText(copied);
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    PasteOver(edit, way);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.title, QString::fromUtf8(build_info::kProductName));
    QVERIFY2(box.text.contains(QStringLiteral("多行或多个单元格")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("没有改动")), qPrintable(box.text));
    QCOMPARE(edit->text(), before);  // nothing of it taken, not even its first line
}

void CopyAndPasteTest::leavesTheFieldAndItsSelectionWhenThePasteFindsNoText_data() {
    QTest::addColumn<QString>("kind");  // what the clipboard holds
    QTest::newRow("an empty clipboard") << "empty";
    QTest::newRow("a picture alone") << "picture";
    QTest::newRow("an empty spreadsheet cell") << "line end";
}

// Whatever the clipboard gives, nothing typed is lost: a paste with nothing to put there is no
// edit at all, so the selected text is neither deleted nor deselected. (粘贴 is offered only
// when the clipboard holds text.)
void CopyAndPasteTest::leavesTheFieldAndItsSelectionWhenThePasteFindsNoText() {
    QFETCH(QString, kind);
    if (kind == QLatin1String("picture")) {
        auto* picture = new QMimeData;
        picture->setData(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n", 8));
        QGuiApplication::clipboard()->setMimeData(picture);
    } else if (kind == QLatin1String("line end")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("\r\n"));
    }
    QLineEdit* angle = LineEdit(*window_, "Text1");
    angle->setText(QStringLiteral("15.25"));
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    angle->setFocus();
    angle->setSelection(1, 3);  // "5.2"
    QTest::keyClick(angle, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(angle->text(), QStringLiteral("15.25"));
    QCOMPARE(angle->isUndoAvailable(), false);
    QCOMPARE(angle->selectionStart(), 1);
    QCOMPARE(angle->selectedText(), QStringLiteral("5.2"));
    QCoreApplication::processEvents();
    QVERIFY2(!box.shown, qPrintable(box.text));
}

void CopyAndPasteTest::countsThePastedCharactersAloneWhenThereIsNoRoom() {
    // "15" stays beside the paste: there is room for 32765 more, and the paste holds 32766.
    QLineEdit* angle = LineEdit(*window_, "Text1");
    QGuiApplication::clipboard()->setText(QString(NumberField::kCapacity - 1, QLatin1Char('7')));
    angle->setFocus();
    angle->setCursorPosition(2);
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    QTest::keyClick(angle, Qt::Key_V, Qt::ControlModifier);
    QTRY_VERIFY(box.shown);
    QCOMPARE(box.text, QStringLiteral("粘贴的文本太长：有 32766 个字符，这个框只能再容纳 32765 "
                                      "个（一个框最多容纳 32767 个字符）。框中的文本没有改动。"));
    QCOMPARE(angle->text(), QStringLiteral("15"));
    QCOMPARE(angle->isUndoAvailable(), false);  // refused before the edit, not undone after it
}

void CopyAndPasteTest::takesAPasteThatFillsTheRoomLeftExactly() {
    QLineEdit* angle = LineEdit(*window_, "Text1");
    const QString digits(NumberField::kCapacity - 2, QLatin1Char('0'));
    QGuiApplication::clipboard()->setText(digits + QStringLiteral("\r\n"));
    angle->setFocus();
    angle->setCursorPosition(2);
    QTest::keyClick(angle, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(angle->text(), QStringLiteral("15") + digits);
}

void CopyAndPasteTest::refusesADropLongerThanTheRoomLeftWithAMessage() {
    QLineEdit* width = LineEdit(*window_, "Text2");
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    QVERIFY(!DropText(width, QString(1'000'000, QLatin1Char('7'))));
    QTRY_VERIFY(box.shown);
    QVERIFY2(box.text.contains(QStringLiteral("有 1000000 个字符")), qPrintable(box.text));
    QVERIFY2(box.text.contains(QStringLiteral("只能再容纳 32764 个")), qPrintable(box.text));
    QCOMPARE(width->text(), QStringLiteral("0.4"));
}

void CopyAndPasteTest::takesADropWithoutTheLineEndsThatCloseIt() {
    QLineEdit* width = LineEdit(*window_, "Text2");
    QVERIFY(DropText(width, QStringLiteral("5\r\n")));
    QCOMPARE(width->text(), QStringLiteral("0.45"));
    MessageBoxSeen box;
    const auto answering = AnswerNextMessageBox(box);
    QVERIFY(!DropText(width, QStringLiteral("1\n2")));
    QTRY_VERIFY(box.shown);
    QVERIFY2(box.text.contains(QStringLiteral("多行或多个单元格")), qPrintable(box.text));
    QCOMPARE(width->text(), QStringLiteral("0.45"));
}

QTEST_MAIN(CopyAndPasteTest)
#include "copy_and_paste_test.moc"
