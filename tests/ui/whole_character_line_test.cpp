// SPDX-License-Identifier: GPL-3.0-or-later
// The line of whole characters a field scrolls by: which of them fit, where the view goes, and
// a line laid out again after an edit, which must be the line laid out afresh.

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <random>

#include "application_font.h"
#include "field/whole_character_line.h"

using namespace quorvel;

namespace {

// A line of `count` characters, each `width` wide: what the line functions see of a text.
CharacterLine EvenLine(int count, qreal width) {
    CharacterLine line;
    line.text = QString(count, QLatin1Char('8'));
    for (int i = 0; i <= count; ++i) {
        line.stops.push_back(i);
        line.edges.push_back(i * width);
    }
    return line;
}

}  // namespace

class WholeCharacterLineTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { UseApplicationFont(); }
    void showsTheCharactersThatFitWithTheirMarks_data();
    void showsTheCharactersThatFitWithTheirMarks();
    void bringsTheCursorIntoViewAndFillsTheField_data();
    void bringsTheCursorIntoViewAndFillsTheField();
    void aLineLaidOutAgainIsTheLineLaidOutAfresh_data();
    void aLineLaidOutAgainIsTheLineLaidOutAfresh();
};

void WholeCharacterLineTest::showsTheCharactersThatFitWithTheirMarks_data() {
    QTest::addColumn<int>("first");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("end");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    // Ten characters six wide, marks three wide.
    QTest::newRow("all fit") << 0 << 60.0 << 10 << false << false;
    QTest::newRow("the last one's room goes to the mark") << 0 << 59.0 << 9 << false << true;
    QTest::newRow("from the start") << 0 << 20.0 << 2 << false << true;
    QTest::newRow("exactly three and a mark") << 0 << 21.0 << 3 << false << true;
    QTest::newRow("in the middle, a mark each side") << 4 << 20.0 << 6 << true << true;
    QTest::newRow("at the end, a mark before") << 7 << 21.0 << 10 << true << false;
    QTest::newRow("none fits") << 3 << 7.0 << 3 << true << true;
}

void WholeCharacterLineTest::showsTheCharactersThatFitWithTheirMarks() {
    QFETCH(int, first);
    QFETCH(qreal, width);
    QFETCH(int, end);
    QFETCH(bool, before);
    QFETCH(bool, after);
    const ShownRun run = RunFrom(EvenLine(10, 6), first, width, 3);
    QCOMPARE(run.first, first);
    QCOMPARE(run.end, end);
    QCOMPARE(run.hidden_before, before);
    QCOMPARE(run.hidden_after, after);
}

void WholeCharacterLineTest::bringsTheCursorIntoViewAndFillsTheField_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("shown");  // the first character the view then shows
    // Twenty-one wide: three characters, or two beside a mark, one between two.
    QTest::newRow("in view, it stays") << 10 << 0 << 1 << 0;
    QTest::newRow("past the end of the view") << 10 << 0 << 5 << 3;
    QTest::newRow("before the view") << 10 << 6 << 2 << 2;
    QTest::newRow("at the end of the text") << 10 << 0 << 10 << 7;
    // A text shortened at its end: more of its start fills the room left.
    QTest::newRow("text shortened under the view") << 8 << 7 << 8 << 5;
    QTest::newRow("all of a short text") << 3 << 2 << 3 << 0;
}

void WholeCharacterLineTest::bringsTheCursorIntoViewAndFillsTheField() {
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, cursor);
    QFETCH(int, shown);
    const CharacterLine line = EvenLine(count, 6);
    QCOMPARE(FirstToShow(line, first, cursor, 21, 3), shown);
    const ShownRun run = RunFrom(line, shown, 21, 3);
    QVERIFY(run.first <= cursor && cursor <= run.end);
}

void WholeCharacterLineTest::aLineLaidOutAgainIsTheLineLaidOutAfresh_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 8; ++seed) QTest::addRow("seed %u", seed) << seed;
}

void WholeCharacterLineTest::aLineLaidOutAgainIsTheLineLaidOutAfresh() {
    QFETCH(unsigned, seed);
    const QFontMetricsF metrics(QGuiApplication::font());
    // Digits and signs, and what makes characters of several code units: an accent, a
    // surrogate pair, a joiner, an ideograph.
    const QStringList pieces = {"1",
                                "2",
                                "7",
                                ".",
                                "-",
                                "e",
                                "E",
                                "\u0301",
                                QString::fromUtf8("\xf0\x9f\x98\x80"),
                                "\u200d",
                                QString::fromUtf8("\xe5\xbc\xa0"),
                                " "};
    std::mt19937 random(seed);
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    CharacterLine line(QStringLiteral("12.5"), metrics);
    for (int step = 0; step < 200; ++step) {
        QString text = line.text;
        const int at = pick(static_cast<int>(text.size()) + 1);
        const int removed = std::min(pick(4), static_cast<int>(text.size()) - at);
        QString inserted;
        for (int i = pick(4); i > 0; --i) inserted += pieces[pick(static_cast<int>(pieces.size()))];
        text.replace(at, removed, inserted);
        const CharacterLine again = line.relaid(text, metrics);
        const CharacterLine afresh(text, metrics);
        QCOMPARE(again.text, text);
        QCOMPARE(again.stops, afresh.stops);
        QCOMPARE(again.edges.size(), afresh.edges.size());
        for (std::size_t i = 0; i < afresh.edges.size(); ++i)
            QVERIFY2(std::abs(again.edges[i] - afresh.edges[i]) < 1e-6,
                     qPrintable(QStringLiteral("edge %1 of \"%2\"").arg(i).arg(text)));
        line = again;
    }
}

QTEST_MAIN(WholeCharacterLineTest)
#include "whole_character_line_test.moc"
