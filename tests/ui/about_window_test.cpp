// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "about_window.h"
#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

QStringList FieldTexts(const Quorvel& window) {
    QStringList texts;
    for (const QLineEdit* field : window.centralWidget()->findChildren<QLineEdit*>())
        texts << field->objectName() + QLatin1Char('=') + field->text();
    return texts;
}

}  // namespace

class AboutWindowTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void opensOneWindowInFront();
    void laysOutItsControls_data();
    void laysOutItsControls();
    void takesFocusOnlyOnItsButton();
    void closesOnOkAndLeavesTheFieldsAlone();
    void closesOnEscape();
    void closesOnItsCloseBoxAndOpensAfreshNextTime();
    void leavesTheMainWindowUsable();
    void keepsItsClientSizeAsItsLeast();
    void opensCentredOverTheMainWindow_data();
    void opensCentredOverTheMainWindow();
    void isADialogToScreenReaders();

  private:
    Form1* openAbout() { return OpenAboutWindow(*window_); }
};

void AboutWindowTest::opensOneWindowInFront() {
    Form1* first = openAbout();
    QVERIFY(first != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(first));
    Form1* second = openAbout();
    QCOMPARE(second, first);
    QCOMPARE(VisibleAboutWindows().size(), 1);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(first));
    QVERIFY(!first->isModal());
    QCOMPARE(first->windowTitle(), QStringLiteral("关于"));
    QVERIFY(first->parentWidget() == nullptr);  // a window of its own, not owned by the main one
    first->close();
}

void AboutWindowTest::laysOutItsControls_data() {
    QTest::addColumn<QRect>("pixels");  // twips / 15, rounded
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("prefix");  // fixed, whatever the maker writes after it
    const auto row = [](const char* name, QRect pixels, const char* text, const char* prefix) {
        QTest::newRow(name) << pixels << QString::fromUtf8(text) << QString::fromUtf8(prefix);
    };
    row("Label1", {72, 24, 97, 17}, build_info::kAuthorship, "");
    row("Label2", {64, 48, 121, 17}, build_info::kDepartment, "");
    row("Label3", {32, 72, 193, 17}, build_info::kContactLine, "e-mail: ");
    row("Command1", {88, 96, 65, 25}, "确  定", "确  定");
}

void AboutWindowTest::laysOutItsControls() {
    QFETCH(QRect, pixels);
    QFETCH(QString, text);
    QFETCH(QString, prefix);
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    QCOMPARE(about->size(), QSize(250, 123));  // 3744 x 1848 twips
    QWidget* control = about->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control != nullptr);
    QCOMPARE(control->geometry(), pixels);

    QString shown;
    if (auto* label = qobject_cast<QLabel*>(control)) shown = label->text();
    if (auto* button = qobject_cast<QPushButton*>(control)) shown = button->text();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(shown, text);
    QVERIFY(shown.startsWith(prefix));
    QVERIFY2(
        QFontMetrics(control->font()).horizontalAdvance(shown) <= pixels.width(),
        qPrintable(QStringLiteral("\"%1\" does not fit %2").arg(shown, control->objectName())));
    about->close();
}

void AboutWindowTest::takesFocusOnlyOnItsButton() {
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(about));
    auto* ok = Button(*about, "Command1");
    QCOMPARE(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), ok);
    for (QLabel* label : about->findChildren<QLabel*>())
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    about->close();
}

void AboutWindowTest::closesOnOkAndLeavesTheFieldsAlone() {
    const QStringList before = FieldTexts(*window_);
    QPointer<Form1> about = openAbout();
    QVERIFY(about != nullptr);
    Click(Button(*about, "Command1"));
    QVERIFY(VisibleAboutWindows().isEmpty());
    QTRY_VERIFY(about.isNull());  // discarded, not merely hidden
    QCOMPARE(FieldTexts(*window_), before);

    Form1* fresh = openAbout();
    QVERIFY(fresh != nullptr);
    QVERIFY(fresh->isVisible());
    fresh->close();
}

void AboutWindowTest::closesOnEscape() {
    const QStringList before = FieldTexts(*window_);
    QPointer<Form1> about = openAbout();
    QVERIFY(about != nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(about.data()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(VisibleAboutWindows().isEmpty());
    QTRY_VERIFY(about.isNull());
    QCOMPARE(FieldTexts(*window_), before);
}

void AboutWindowTest::closesOnItsCloseBoxAndOpensAfreshNextTime() {
    QPointer<Form1> about = openAbout();
    QVERIFY(about != nullptr);
    QVERIFY(about->close());  // what the title bar's close box asks for
    QTRY_VERIFY(about.isNull());
    QVERIFY(openAbout() != nullptr);
    VisibleAboutWindows().first()->close();
}

void AboutWindowTest::leavesTheMainWindowUsable() {
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    ClickCalculate(*window_);
    QCOMPARE(LineEdit(*window_, "Text9")->text(), QStringLiteral("2.43496953924223"));
    QVERIFY(about->isVisible());
    about->close();
}

void AboutWindowTest::keepsItsClientSizeAsItsLeast() {
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    QCOMPARE(about->minimumSize(), QSize(250, 123));
    about->resize(90, 40);  // as a drag of its frame would ask
    QCOMPARE(about->size(), QSize(250, 123));
    about->resize(400, 200);  // larger is allowed, as for the main window
    QCOMPARE(about->size(), QSize(400, 200));
    about->close();
}

void AboutWindowTest::opensCentredOverTheMainWindow_data() {
    QTest::addColumn<QPoint>("offset");  // of the main window from the desktop's top left corner
    QTest::newRow("near the top left") << QPoint(40, 30);
    QTest::newRow("further right and down") << QPoint(500, 300);
}

void AboutWindowTest::opensCentredOverTheMainWindow() {
    QFETCH(QPoint, offset);
    const QRect desk = window_->screen()->availableGeometry();
    window_->move(desk.topLeft() + offset);
    QTRY_COMPARE(window_->frameGeometry().topLeft(), desk.topLeft() + offset);
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    const QPoint apart = about->frameGeometry().center() - window_->frameGeometry().center();
    QVERIFY2(apart.manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1, %2 from the centre").arg(apart.x()).arg(apart.y())));

    // Open already, 关于 brings it to the front where the user has put it.
    const QPoint moved = about->pos() + QPoint(30, 20);
    about->move(moved);
    QTRY_COMPARE(about->pos(), moved);
    QCOMPARE(openAbout(), about);
    QCOMPARE(about->pos(), moved);
    about->close();
}

void AboutWindowTest::isADialogToScreenReaders() {
    Form1* about = openAbout();
    QVERIFY(about != nullptr);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(about);
    QVERIFY(access != nullptr);
    QCOMPARE(access->role(), QAccessible::Dialog);
    QCOMPARE(access->text(QAccessible::Name), QStringLiteral("关于"));
    QCOMPARE(access->childCount(), 4);  // its three texts and 确  定 remain reachable
    about->close();
}

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
