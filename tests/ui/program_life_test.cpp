// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "about_window.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

// Each case runs the real event loop and checks how it ends, as the program's main() would.
class ProgramLifeTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A loop that never ends would hang the suite: end it and fail instead.
        watchdog_.setSingleShot(true);
        watchdog_.callOnTimeout(qApp, [] { QCoreApplication::exit(99); });
        // The way the loop ends when the last window closes.
        connect(qApp, &QGuiApplication::lastWindowClosed, this, [this] { quitting_ = true; });
    }
    void init() {
        WindowSuite::init();
        quitting_ = false;
        steps_ = std::make_unique<QObject>();
        watchdog_.start(10'000);
    }
    void cleanup() {
        watchdog_.stop();
        steps_.reset();  // and with it every step still waiting, which refers to this case
        WindowSuite::cleanup();
    }

    void endsWhenTheMainWindowIsClosed();
    void keepsRunningWhileTheAboutWindowIsOpen();
    void endsAtOnceOnEndWithTheAboutWindowOpen();
    void endsOnReturnWhenEndHasTheFocus();

  private:
    QPointer<Form1> openAbout() { return OpenAboutWindow(*window_); }
    // Runs `step` `delay` ms from now, unless the case ends first.
    void later(int delay, std::function<void()> step) {
        QTimer::singleShot(delay, steps_.get(), std::move(step));
    }
    // Runs `step` once the event loop is running, then the loop itself; gives its exit code.
    int runLoop(std::function<void()> step) {
        later(0, std::move(step));
        in_loop_ = true;
        const int code = QApplication::exec();
        in_loop_ = false;
        return code;
    }
    // Whether the loop runs on, and nothing has asked it to end.
    bool running() const { return in_loop_ && !quitting_; }

    std::unique_ptr<QObject> steps_;  // the context of this case's steps
    bool in_loop_ = false;
    bool quitting_ = false;
    QTimer watchdog_;
};

void ProgramLifeTest::endsWhenTheMainWindowIsClosed() {
    const int code = runLoop([this] { window_->close(); });
    QCOMPARE(code, 0);
    QVERIFY(!window_->isVisible());
    QVERIFY(quitting_);  // the ending running() watches for
}

void ProgramLifeTest::keepsRunningWhileTheAboutWindowIsOpen() {
    bool running_after_main_closed = false;
    QPointer<Form1> about;
    const int code = runLoop([&] {
        about = openAbout();
        QVERIFY(about != nullptr);
        window_->close();
        later(100, [&] {
            running_after_main_closed = running() && about != nullptr && about->isVisible();
            Click(Button(*about, "Command1"));
        });
    });
    QCOMPARE(code, 0);
    QVERIFY(running_after_main_closed);
    QVERIFY(about.isNull() || !about->isVisible());
}

void ProgramLifeTest::endsAtOnceOnEndWithTheAboutWindowOpen() {
    QPointer<Form1> about;
    const int code = runLoop([&] {
        about = openAbout();
        QVERIFY(about != nullptr);
        Click(Button(*window_, "Command2"));
    });
    QCOMPARE(code, 0);
    QVERIFY(!window_->isVisible());
    QVERIFY(about.isNull() || !about->isVisible());
}

void ProgramLifeTest::endsOnReturnWhenEndHasTheFocus() {
    const int code = runLoop([this] {
        QPushButton* end = Button(*window_, "Command2");
        end->setFocus();
        QTest::keyClick(end, Qt::Key_Return);  // 结束, not the window's default 计算
    });
    QCOMPARE(code, 0);
    QVERIFY(!window_->isVisible());
    for (const auto& [name, text] : kStartUpResults)
        QCOMPARE(LineEdit(*window_, name)->text(), QLatin1String(text::kPlaceholder));
}

QTEST_MAIN(ProgramLifeTest)
#include "program_life_test.moc"
