// SPDX-License-Identifier: GPL-3.0-or-later

// The default button as a native dialog keeps it: the push button with the focus is drawn as
// the default and is the one Return presses; with the focus anywhere else, 计算 is.

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

constexpr const char* kButtons[] = {"Command1", "Command2"};

// `button` as it paints itself now, and as it would with the default frame or without, the
// focus where it is.
struct Looks {
    QImage now, framed, plain;
};

Looks LooksOf(QPushButton* button) {
    const bool was_default = button->isDefault();
    Looks looks;
    looks.now = button->grab().toImage();
    button->setDefault(true);
    looks.framed = button->grab().toImage();
    button->setDefault(false);
    looks.plain = button->grab().toImage();
    button->setDefault(was_default);
    return looks;
}

}  // namespace

class DefaultButtonTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void initTestCase() { qInfo("style: %s", qPrintable(QApplication::style()->name())); }
    void init() {
        WindowSuite::init();
        // 结束 would end the program: here its press is only counted.
        QObject::disconnect(Button(*window_, "Command2"), &QPushButton::clicked, nullptr, nullptr);
    }

    void drawsTheFrameOnTheButtonReturnPresses_data();
    void drawsTheFrameOnTheButtonReturnPresses();
};

void DefaultButtonTest::drawsTheFrameOnTheButtonReturnPresses_data() {
    QTest::addColumn<QStringList>("path");  // the controls the focus goes to, one by one
    QTest::addColumn<QString>("framed");
    QTest::newRow("in an input") << QStringList{"Text3"} << "Command1";
    QTest::newRow("on 计算") << QStringList{"Command1"} << "Command1";
    QTest::newRow("on 结束") << QStringList{"Command2"} << "Command2";
    QTest::newRow("from 结束 on to a read-out")
        << QStringList{"Command1", "Command2", "Text9"} << "Command1";
}

void DefaultButtonTest::drawsTheFrameOnTheButtonReturnPresses() {
    QFETCH(QStringList, path);
    QFETCH(QString, framed);
    for (const QString& name : path) {
        auto* control = window_->findChild<QWidget*>(name);
        QVERIFY(control != nullptr);
        control->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), control);
    }
    for (const char* name : kButtons) {
        QPushButton* button = Button(*window_, name);
        const Looks looks = LooksOf(button);
        QVERIFY2(looks.framed != looks.plain, "the style draws no default frame");
        const bool should_frame = framed == QLatin1String(name);
        QVERIFY2(looks.now == (should_frame ? looks.framed : looks.plain),
                 qPrintable(QStringLiteral("%1 %2 the default frame")
                                .arg(QString::fromUtf8(name), should_frame ? "lacks" : "has")));
    }
    QSignalSpy calculate(Button(*window_, "Command1"), &QPushButton::clicked);
    QSignalSpy end(Button(*window_, "Command2"), &QPushButton::clicked);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(calculate.count(), framed == QLatin1String("Command1") ? 1 : 0);
    QCOMPARE(end.count(), framed == QLatin1String("Command2") ? 1 : 0);
}

QTEST_MAIN(DefaultButtonTest)
#include "default_button_test.moc"
