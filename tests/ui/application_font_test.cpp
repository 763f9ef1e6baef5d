// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include "about_window.h"
#include "application_font.h"
#include "control_table.h"
#include "program_texts.h"
#include "quorvel_build_info.h"

using namespace quorvel;

namespace {

// An installed face without Chinese: what a bare fontconfig set-up may hand out.
QString FamilyWithoutChinese() {
    for (const QString& family : QFontDatabase::families())
        if (!CoversTexts(family, QStringLiteral("墙")) &&
            CoversTexts(family, QStringLiteral("0123456789")))
            return family;
    return {};
}

}  // namespace

class ApplicationFontTest : public QObject {
    Q_OBJECT

  private slots:
    void bundlesAFaceThatCoversTheProgramsTexts();
    void bundledFaceDrawsEveryTextTheProgramShows_data();
    void bundledFaceDrawsEveryTextTheProgramShows();
    void fallsBackToTheBundledFaceWhenTheSystemsLacksChinese();
    void keepsTheSystemsFaceWhenItCoversTheTexts();
    void keepsItsFontWhenAThemeSetsAnother();
};

void ApplicationFontTest::bundlesAFaceThatCoversTheProgramsTexts() {
    QVERIFY(QFile::exists(QStringLiteral(":/fonts/QuorvelNotoSansCJKSC-Regular.otf")));
    const QString bundled = BundledFamily();
    QVERIFY(!bundled.isEmpty());
    QVERIFY(CoversTexts(bundled, ProgramTexts()));
    QVERIFY(ProgramTexts().contains(QStringLiteral("根部长度")));
    QVERIFY(ProgramTexts().contains(QStringLiteral("确  定")));
    // Only the program's characters: a Chinese character it never writes is not there.
    QVERIFY(!CoversTexts(bundled, QStringLiteral("龍")));
}

void ApplicationFontTest::bundledFaceDrawsEveryTextTheProgramShows_data() {
    QTest::addColumn<QString>("text");
    for (const char* text : text::kAll) QTest::newRow(text) << QString::fromUtf8(text);
    for (const auto& controls : {MainWindowControls(), AboutWindowControls()})
        for (const ControlRow& row : controls)
            QTest::newRow(row.name) << QString::fromUtf8(row.text);
    QTest::newRow("window title") << QString::fromUtf8(build_info::kWindowTitle);
    // Qt's context menu and buttons, as its Chinese translation words them.
    QFile toolkit(QStringLiteral(QUORVEL_TOOLKIT_TEXTS));
    QVERIFY(toolkit.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString& line : QString::fromUtf8(toolkit.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty()) QTest::newRow(qPrintable(line)) << line;
}

void ApplicationFontTest::bundledFaceDrawsEveryTextTheProgramShows() {
    QFETCH(QString, text);
    QVERIFY(CoversTexts(BundledFamily(), text));
}

void ApplicationFontTest::fallsBackToTheBundledFaceWhenTheSystemsLacksChinese() {
    const QString latin = FamilyWithoutChinese();
    if (latin.isEmpty()) QSKIP("every installed face covers Chinese");
    const QFont chosen = ChooseApplicationFont({QString(), latin, QStringLiteral("No Such Face")});
    QCOMPARE(chosen.family(), BundledFamily());
    QCOMPARE(QFontInfo(chosen).family(), BundledFamily());
    QCOMPARE(chosen.pointSize(), 9);
}

void ApplicationFontTest::keepsTheSystemsFaceWhenItCoversTheTexts() {
    const QFont system = ApplicationFont();
    QVERIFY(CoversTexts(QFontInfo(system).family(), ProgramTexts()));
    QCOMPARE(system.pointSize(), 9);
#ifdef QUORVEL_USE_FONTCONFIG
    // The build needs fonts-noto-cjk, so fontconfig has a face that covers the texts: the
    // bundled one, which covers them too, must not be taken in its place.
    QCOMPARE(QFontInfo(system).family(), QStringLiteral("Noto Sans CJK SC"));
    QVERIFY(system.family() != BundledFamily());
#endif
    // The first covering candidate wins, in the order given.
    const QString latin = FamilyWithoutChinese();
    const QFont chosen = ChooseApplicationFont({latin, QFontInfo(system).family()});
    QCOMPARE(chosen.family(), QFontInfo(system).family());
}

void ApplicationFontTest::keepsItsFontWhenAThemeSetsAnother() {
    // As qt6ct does whenever its settings change, in a face without the program's characters.
    UseApplicationFont();
    const QFont chosen = QApplication::font();
    QCOMPARE(chosen, ApplicationFont());
    QApplication::setFont(QFont(FamilyWithoutChinese(), 14));
    QTRY_COMPARE(QApplication::font(), chosen);
}

QTEST_MAIN(ApplicationFontTest)
#include "application_font_test.moc"
