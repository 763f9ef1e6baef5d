// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "application_setup.h"
#include "quorvel_build_info.h"

using namespace quorvel;

// The program's set-up, as main() does it, on a system whose locale is English.
class ApplicationSetupTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void namesTheProgramAndItsApplicationId();
    void givesQtsOwnTextsInChinese();
};

void ApplicationSetupTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    SetUpApplication();
}

void ApplicationSetupTest::namesTheProgramAndItsApplicationId() {
    // Wayland compositors and desktops match the window to its desktop entry by this.
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.quorvel.Quorvel"));
    QCOMPARE(QGuiApplication::desktopFileName(), QString::fromUtf8(build_info::kApplicationId));
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Quorvel"));
    QCOMPARE(QApplication::organizationName(), QString::fromUtf8(build_info::kMaker));
}

void ApplicationSetupTest::givesQtsOwnTextsInChinese() {
    QLineEdit field(QStringLiteral("15"));
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);  // no shortcut
    // Qt's translation words Undo so, not as 撤销.
    QVERIFY2(texts.contains(QStringLiteral("撤消(&U)")), qPrintable(texts.join(u' ')));
    QVERIFY2(texts.contains(QStringLiteral("复制(&C)")), qPrintable(texts.join(u' ')));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}

QTEST_MAIN(ApplicationSetupTest)
#include "application_setup_test.moc"
