// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::testing;

namespace {

const char* const kInputs[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};

}  // namespace

class FailureReportTest : public QObject {
    Q_OBJECT

  private slots:
    void reportsABadInputAndKeepsWorking_data();
    void reportsABadInputAndKeepsWorking();
    void reportsAResultBeyondTheRangeByItsCaption();
};

void FailureReportTest::reportsABadInputAndKeepsWorking_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");     // as the box names it
    QTest::addColumn<QString>("caption");  // of the field the box names
    QTest::addColumn<int>("written");      // results the failed run wrote, in writing order

    QTest::newRow("spread angle empty") << "Text1"
                                        << ""
                                        << "类型不匹配"
                                        << "张  角" << 0;
    QTest::newRow("spread angle letters") << "Text1"
                                          << "abc"
                                          << "类型不匹配"
                                          << "张  角" << 0;
    QTest::newRow("spread angle too large") << "Text1"
                                            << "1e400"
                                            << "溢出"
                                            << "张  角" << 0;
    QTest::newRow("top width letters") << "Text2"
                                       << "x"
                                       << "类型不匹配"
                                       << "墙顶宽" << 0;
    QTest::newRow("offset empty") << "Text3"
                                  << ""
                                  << "类型不匹配"
                                  << "襟边宽" << 1;
    QTest::newRow("tail-end height empty") << "Text6"
                                           << ""
                                           << "类型不匹配"
                                           << "尾端高" << 4;
    QTest::newRow("wing wall height comma") << "Text5"
                                            << "6,5"
                                            << "类型不匹配"
                                            << "翼墙高" << 5;
}

void FailureReportTest::reportsABadInputAndKeepsWorking() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, written);

    auto window = ShowMainWindow();
    // A good run first, so that stale results would show if they were left standing.
    Click(Button(*window, "Command1"));
    QLineEdit* bad = LineEdit(*window, field.toUtf8().constData());
    bad->setFocus();
    bad->selectAll();
    if (text.isEmpty())
        QTest::keyClick(bad, Qt::Key_Delete);
    else
        QTest::keyClicks(bad, text);
    QStringList inputs_before;
    for (const char* name : kInputs) inputs_before << LineEdit(*window, name)->text();

    MessageBoxSeen seen;
    AnswerNextMessageBox(seen);
    Click(Button(*window, "Command1"));

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Quorvel"));
    QCOMPARE(seen.button, QStringLiteral("确定"));
    QVERIFY2(seen.text.startsWith(kind), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(QStringLiteral("“%1”").arg(caption)), qPrintable(seen.text));

    QVERIFY(window->isVisible());
    QStringList inputs_after;
    for (const char* name : kInputs) inputs_after << LineEdit(*window, name)->text();
    QCOMPARE(inputs_after, inputs_before);
    QCOMPARE(window->focusWidget(), bad);
    QTRY_COMPARE(QApplication::focusWidget(), bad);
    QCOMPARE(bad->selectedText(), bad->text());

    for (int i = 0; i < 7; ++i) {
        const auto& [name, result] = kStartUpResults[i];
        const QString expected = i < written ? QString::fromLatin1(result) : Quorvel::kPlaceholder;
        QCOMPARE(LineEdit(*window, name)->text(), expected);
    }
}

void FailureReportTest::reportsAResultBeyondTheRangeByItsCaption() {
    auto window = ShowMainWindow();
    LineEdit(*window, "Text1")->setText(QStringLiteral("60"));
    LineEdit(*window, "Text2")->setText(QStringLiteral("1e308"));
    MessageBoxSeen seen;
    AnswerNextMessageBox(seen);
    Click(Button(*window, "Command1"));

    QVERIFY(seen.shown);
    QVERIFY2(seen.text.startsWith(QStringLiteral("溢出")), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(QStringLiteral("“C”")), qPrintable(seen.text));
    for (const auto& [name, result] : kStartUpResults)
        QCOMPARE(LineEdit(*window, name)->text(), Quorvel::kPlaceholder);
    QCOMPARE(LineEdit(*window, "Text2")->text(), QStringLiteral("1e308"));
}

QTEST_MAIN(FailureReportTest)
#include "failure_report_test.moc"
