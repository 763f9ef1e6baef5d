// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "about_window.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

bool ShowsStartUpResults(const QWidget& window) {
    for (const auto& [name, text] : kStartUpResults)
        if (LineEdit(window, name)->text() != QLatin1String(text)) return false;
    return true;
}

// The menu bar's item as drawn now.
QImage DrawnItem(QMenuBar* bar) {
    return bar->grab(bar->actionGeometry(bar->actions().first())).toImage();
}

// How many pixels differ between two drawings of the item: a highlight changes many.
int ChangedPixels(const QImage& before, const QImage& after) {
    int count = 0;
    for (int y = 0; y < std::min(before.height(), after.height()); ++y)
        for (int x = 0; x < std::min(before.width(), after.width()); ++x)
            if (before.pixel(x, y) != after.pixel(x, y)) ++count;
    return count;
}

}  // namespace

class KeyboardTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void pressesCalculateOnReturnOrEnter_data();
    void pressesCalculateOnReturnOrEnter();
    void movesToTheMenuBarAndOpensAbout_data();
    void movesToTheMenuBarAndOpensAbout();
    void leavesTheMenuBarOnEscape();
    void opensAFieldsContextMenuOnShiftF10();
};

void KeyboardTest::pressesCalculateOnReturnOrEnter_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return in Text3") << "Text3" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter in Text1")
        << "Text1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Return in a read-out") << "Text12" << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Return on 计算") << "Command1" << int(Qt::Key_Return) << int(Qt::NoModifier);
}

void KeyboardTest::pressesCalculateOnReturnOrEnter() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QWidget* target = window_->findChild<QWidget*>(control);
    QVERIFY(target != nullptr);
    target->setFocus();
    QVERIFY(!ShowsStartUpResults(*window_));
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(ShowsStartUpResults(*window_));
    QVERIFY(window_->isVisible());
    QVERIFY(Button(*window_, "Command1")->isDefault());
}

void KeyboardTest::movesToTheMenuBarAndOpensAbout_data() {
    QTest::addColumn<bool>("alt");
    QTest::addColumn<int>("choose");  // the key that then opens the item
    QTest::newRow("F10, Return") << false << int(Qt::Key_Return);
    QTest::newRow("Alt, Return") << true << int(Qt::Key_Return);
    QTest::newRow("F10, Down") << false << int(Qt::Key_Down);
    QTest::newRow("Alt, Down") << true << int(Qt::Key_Down);
    QTest::newRow("F10, Enter") << false << int(Qt::Key_Enter);
    QTest::newRow("F10, Space") << false << int(Qt::Key_Space);
}

void KeyboardTest::movesToTheMenuBarAndOpensAbout() {
    QFETCH(bool, alt);
    QFETCH(int, choose);
    QMenuBar* bar = window_->menuBar();
    QLineEdit* angle = LineEdit(*window_, "Text1");
    QTRY_COMPARE(QApplication::focusWidget(), angle);
    const QImage before = DrawnItem(bar);
    if (alt) {
        QTest::keyPress(angle, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(angle, Qt::Key_Alt);
    } else {
        QTest::keyClick(angle, Qt::Key_F10);
    }
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
    const int item_pixels = before.width() * before.height();
    QVERIFY2(ChangedPixels(before, DrawnItem(bar)) > item_pixels / 4, "关于 is not highlighted");
    QCOMPARE(angle->text(), QStringLiteral("15"));  // the keys went to the bar

    QTest::keyClick(bar, Qt::Key(choose));
    QCOMPARE(VisibleAboutWindows().size(), 1);
    QCOMPARE(ChangedPixels(before, DrawnItem(bar)), 0);
    QVERIFY(!ShowsStartUpResults(*window_));  // the key opened 关于 and did not press 计算
}

void KeyboardTest::leavesTheMenuBarOnEscape() {
    QMenuBar* bar = window_->menuBar();
    QLineEdit* angle = LineEdit(*window_, "Text1");
    QTRY_COMPARE(QApplication::focusWidget(), angle);
    const QImage before = DrawnItem(bar);
    QTest::keyClick(angle, Qt::Key_F10);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
    QTest::keyClick(bar, Qt::Key_Escape);
    QCOMPARE(QApplication::focusWidget(), angle);
    QCOMPARE(ChangedPixels(before, DrawnItem(bar)), 0);
    QVERIFY(VisibleAboutWindows().isEmpty());
    // Alt alone, twice, goes there and back as well.
    QTest::keyPress(angle, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(angle, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bar));
    QTest::keyPress(bar, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(bar, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), angle);
    // Alt held for another key is no way into the bar.
    QTest::keyPress(angle, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(angle, Qt::Key_X, Qt::AltModifier);
    QTest::keyRelease(angle, Qt::Key_Alt);
    QCOMPARE(QApplication::focusWidget(), angle);
}

void KeyboardTest::opensAFieldsContextMenuOnShiftF10() {
    ClickCalculate(*window_);
    for (const char* name : {"Text2", "Text9"}) {
        const FieldMenuSeen seen = UseFieldMenu(LineEdit(*window_, name), false);
        QVERIFY2(seen.shown, name);
        QVERIFY2(seen.has_copy, name);
    }
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
