// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <iterator>
#include <vector>

#include "application_font.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

class MainWindowTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void showsTheStartUpTexts();
    void placesEveryControl_data();
    void placesEveryControl();
    void sizesTheClientAreaBelowTheMenuBar();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void tabsThroughTheFieldsInOrder();
    void namesEachFieldByItsCaption();
    void calculatesTheStartUpInputs();
    void calculatesTheSameTextsTwice();
    void restoresAnEditedReadOut();
    void ignoresLettersInTheFoundationThickness();
    void showsTheFirstDigitsOfAResultAndAllInItsToolTip();
    void copiesInputsAndResultsAsATable();
    void offersTheCopyInEveryFieldsMenu();
    void hasOneAboutItemWithoutDropDown();
};

void MainWindowTest::showsTheStartUpTexts() {
    const char* const inputs[][2] = {{"Text1", "15"},  {"Text2", "0.4"}, {"Text3", "0.2"},
                                     {"Text4", "0.6"}, {"Text5", "6.5"}, {"Text6", "2.5"}};
    for (const auto& [name, text] : inputs) QCOMPARE(LineEdit(*window_, name)->text(), text);
    for (const char* name : kReadOuts)
        QCOMPARE(LineEdit(*window_, name)->text(), QStringLiteral("******"));
    QCOMPARE(window_->windowTitle(), QString::fromUtf8(build_info::kWindowTitle));
    QCOMPARE(QApplication::focusWidget(), LineEdit(*window_, "Text1"));
}

void MainWindowTest::placesEveryControl_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");  // as shown once the window is up
    QTest::addColumn<QRect>("pixels");  // twips / 15, rounded

    const auto row = [](const char* name, const char* kind, const char* text, QRect pixels) {
        QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromUtf8(text) << pixels;
    };
    row("Label3", "label", "墙顶宽", {24, 16, 41, 17});
    row("Text2", "edit", "0.4", {72, 16, 25, 18});
    row("Label4", "label", "襟边宽", {120, 16, 41, 17});
    row("Text3", "edit", "0.2", {160, 16, 25, 18});
    row("Label5", "label", "基础厚", {200, 16, 41, 17});
    row("Text4", "edit", "0.6", {248, 16, 25, 18});
    row("Label6", "label", "翼墙高", {24, 56, 49, 17});
    row("Text5", "edit", "6.5", {72, 56, 25, 18});
    row("Label7", "label", "尾端高", {120, 56, 41, 17});
    row("Text6", "edit", "2.5", {160, 56, 25, 18});  // the load handler's, over the created 1.5
    row("Label1", "label", "张  角", {200, 56, 41, 17});
    row("Text1", "edit", "15", {248, 56, 25, 18});
    row("Label8", "label", "端部长度", {24, 96, 49, 17});
    row("Text7", "edit", "******", {88, 96, 37, 18});
    row("Label10", "label", "C", {184, 96, 9, 17});
    row("Text10", "edit", "******", {216, 96, 37, 18});
    row("Label11", "label", "e1", {184, 128, 17, 17});
    row("Text11", "edit", "******", {216, 128, 37, 18});
    row("Label9", "label", "根部长度", {24, 136, 49, 17});
    row("Text9", "edit", "******", {88, 136, 37, 18});
    row("Label14", "label", "C+h/no", {24, 168, 41, 17});
    row("Text14", "edit", "******", {88, 168, 37, 18});
    row("Label12", "label", "e2", {184, 168, 17, 17});
    row("Text12", "edit", "******", {216, 168, 37, 18});
    row("Command1", "button", "计算", {40, 200, 41, 17});
    row("Command2", "button", "结束", {104, 200, 41, 17});
    row("Label13", "label", "e3", {184, 200, 17, 17});
    row("Text13", "edit", "******", {216, 200, 37, 18});
}

void MainWindowTest::placesEveryControl() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, pixels);
    const QString name = QString::fromUtf8(QTest::currentDataTag());

    QWidget* control = window_->centralWidget()->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), pixels);
    if (kind == QLatin1String("label")) {
        QVERIFY(qobject_cast<QLabel*>(control) != nullptr);
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
    } else if (kind == QLatin1String("button")) {
        QVERIFY(qobject_cast<QPushButton*>(control) != nullptr);
        QCOMPARE(qobject_cast<QPushButton*>(control)->text(), text);
    } else {
        auto* edit = qobject_cast<QLineEdit*>(control);
        QVERIFY(edit != nullptr);
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(edit->text(), text);
    }
}

void MainWindowTest::sizesTheClientAreaBelowTheMenuBar() {
    QCOMPARE(window_->centralWidget()->size(), QSize(298, 236));  // 4476 x 3540 twips
    QCOMPARE(window_->centralWidget()->mapTo(window_.get(), QPoint(0, 0)).y(),
             window_->menuBar()->height());
    QCOMPARE(window_->centralWidget()->findChildren<QWidget*>().size(), 28);
    // Never placed by the program: the desktop puts it where it puts any new window.
    QVERIFY(!window_->testAttribute(Qt::WA_Moved));
}

void MainWindowTest::captionsFitTheirControls_data() {
    QTest::addColumn<bool>("bundled");
    QTest::newRow("system face") << false;
    QTest::newRow("bundled face") << true;
}

void MainWindowTest::captionsFitTheirControls() {
    QFETCH(bool, bundled);
    if (bundled) {
        window_ = ShowMainWindow(ChooseApplicationFont({}));
        QCOMPARE(QFontInfo(window_->centralWidget()->font()).family(), BundledFamily());
    }
    for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                 qPrintable(label->objectName() + QStringLiteral(" is too narrow for ") +
                            label->text()));
        QVERIFY2(metrics.height() <= label->contentsRect().height(),
                 qPrintable(label->objectName() + QStringLiteral(" is too low")));
    }
    for (QPushButton* button : window_->centralWidget()->findChildren<QPushButton*>()) {
        const QFontMetrics metrics(button->font());
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        QVERIFY2(metrics.horizontalAdvance(button->text()) <= button->width() - 2 * frame,
                 qPrintable(button->objectName()));
    }
}

void MainWindowTest::tabsThroughTheFieldsInOrder() {
    const char* const chain[] = {"Text1",  "Text2",  "Text3",    "Text4",    "Text5",
                                 "Text6",  "Text7",  "Command1", "Command2", "Text9",
                                 "Text10", "Text11", "Text12",   "Text13",   "Text14"};
    QWidget* focused = QApplication::focusWidget();
    for (const char* name : chain) {
        QVERIFY(focused != nullptr);
        QCOMPARE(focused->objectName(), QString::fromUtf8(name));
        QTest::keyClick(focused, Qt::Key_Tab);
        focused = QApplication::focusWidget();
    }
    QCOMPARE(focused->objectName(), QStringLiteral("Text1"));  // and round again
}

void MainWindowTest::namesEachFieldByItsCaption() {
    for (QLabel* label : window_->centralWidget()->findChildren<QLabel*>()) {
        QWidget* field = label->buddy();
        QVERIFY2(field != nullptr, qPrintable(label->objectName()));
        QCOMPARE(field->accessibleName(), label->text());
    }
    QCOMPARE(LineEdit(*window_, "Text1")->accessibleName(), QStringLiteral("张  角"));
}

void MainWindowTest::calculatesTheStartUpInputs() {
    ClickCalculate(*window_);
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QString::fromLatin1(text));
}

void MainWindowTest::calculatesTheSameTextsTwice() {
    ClickCalculate(*window_);
    ClickCalculate(*window_);
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QString::fromLatin1(text));
}

void MainWindowTest::restoresAnEditedReadOut() {
    ClickCalculate(*window_);
    QLineEdit* end_length = LineEdit(*window_, "Text7");
    end_length->selectAll();
    QTest::keyClicks(end_length, "99");
    QCOMPARE(end_length->text(), QStringLiteral("99"));
    ClickCalculate(*window_);
    QCOMPARE(end_length->text(), QLatin1String(kStartUpResults[5][1]));
}

void MainWindowTest::ignoresLettersInTheFoundationThickness() {
    QLineEdit* thickness = LineEdit(*window_, "Text4");
    thickness->selectAll();
    QTest::keyClicks(thickness, "abc");
    MessageBoxSeen seen;
    const auto answering = AnswerNextMessageBox(seen);
    ClickCalculate(*window_);
    QVERIFY(!seen.shown);
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QString::fromLatin1(text));
    QCOMPARE(thickness->text(), QStringLiteral("abc"));
}

void MainWindowTest::showsTheFirstDigitsOfAResultAndAllInItsToolTip() {
    ClickCalculate(*window_);
    for (const auto& [name, text] : kStartUpResults) {
        QLineEdit* field = LineEdit(*window_, name);
        QCOMPARE(field->cursorPosition(), 0);
        QCOMPARE(ShownToolTip(field), QString::fromLatin1(text));
    }
}

void MainWindowTest::copiesInputsAndResultsAsATable() {
    ClickCalculate(*window_);
    QCOMPARE(window_->InputsAndResultsTable(), QString::fromUtf8(kStartUpTable));
}

void MainWindowTest::offersTheCopyInEveryFieldsMenu() {
    ClickCalculate(*window_);
    std::vector<const char*> fields(std::begin(kInputFields), std::end(kInputFields));
    fields.insert(fields.end(), std::begin(kReadOuts), std::end(kReadOuts));
    for (const char* name : fields) {
        QGuiApplication::clipboard()->clear();
        QLineEdit* field = LineEdit(*window_, name);
        const QString before = field->text();
        const FieldMenuSeen seen = UseFieldMenu(field, true, MenuOpening::RightClick);
        QVERIFY2(seen.shown && seen.has_copy && seen.copy_enabled, name);
        QCOMPARE(QGuiApplication::clipboard()->text(), window_->InputsAndResultsTable());
        QCOMPARE(field->text(), before);
    }
}

void MainWindowTest::hasOneAboutItemWithoutDropDown() {
    QMenuBar* bar = window_->menuBar();
    QVERIFY(!bar->isNativeMenuBar());
    QCOMPARE(bar->actions().size(), 1);
    QAction* about = bar->actions().first();
    QCOMPARE(about->objectName(), QStringLiteral("关于"));
    QCOMPARE(about->text(), QStringLiteral("关于"));
    QVERIFY(about->menu() == nullptr);
}

QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
