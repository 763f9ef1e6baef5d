// SPDX-License-Identifier: GPL-3.0-or-later
// The line of whole characters a field scrolls by: which of them fit and where the view goes,
// against a plain step-by-step scroll; and the line laid out whole, its characters and places.

#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include "application_font.h"
#include "field/laid_out_line.h"
#include "field/whole_character_line.h"

using namespace quorvel;

namespace {

// The places of a line as the line functions see them.
struct Edges final : CharacterEdges {
    std::vector<qreal> x;
    int characters() const override { return static_cast<int>(x.size()) - 1; }
    qreal edge(int index) const override { return x[static_cast<std::size_t>(index)]; }
};

// A line of `count` characters, each `width` wide.
Edges EvenLine(int count, qreal width) {
    Edges line;
    for (int i = 0; i <= count; ++i) line.x.push_back(i * width);
    return line;
}

// The view as scrolled a character at a time, which the field's searches must agree with.
ShownRun StepRunFrom(const Edges& line, int first, qreal width, qreal mark) {
    const auto fitting = [&line](int from, qreal room) {
        int end = from;
        while (end < line.characters() && line.edge(end + 1) - line.edge(from) <= room + 1e-3)
            ++end;
        return end;
    };
    ShownRun run;
    run.first = first;
    run.hidden_before = first > 0;
    const qreal room = width - (run.hidden_before ? mark : 0);
    run.end = fitting(first, room);
    if (run.end < line.characters()) run.end = fitting(first, room - mark);
    run.hidden_after = run.end < line.characters();
    return run;
}

int StepFirstToShow(const Edges& line, int first, int cursor, qreal width, qreal mark) {
    if (cursor < first) first = cursor;
    while (first < cursor && StepRunFrom(line, first, width, mark).end < cursor) ++first;
    while (first > 0 && StepRunFrom(line, first - 1, width, mark).end == line.characters()) --first;
    return first;
}

// A text laid out as a field's line is, here on its own: one line, left to right.
void LayOutHere(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setNumColumns(static_cast<int>(layout.text().size()));
    layout.endLayout();
}

// Where each whole character of `text` starts, and the x of each such place.
std::vector<qreal> CursorEdges(const QString& text, const QFont& font, std::vector<int>& stops) {
    QTextLayout layout(text, font);
    LayOutHere(layout);
    stops = {0};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary())
        stops.push_back(static_cast<int>(next));
    std::vector<qreal> edges;
    for (int stop : stops) edges.push_back(layout.lineAt(0).cursorToX(stop));
    return edges;
}

// A place of `line` that falls inside a glyph of the same text laid out here, a ligature's
// included, where no view may end and no caret stand; empty where none does. A glyph's room
// is from where it stands to where the next one along the line does: a mark, whose advance
// the layout sets aside, stands where its letter does.
QString PlaceInsideAGlyph(const LaidOutLine& line, const QTextLayout& layout) {
    std::vector<qreal> origins;
    for (const QGlyphRun& run : layout.lineAt(0).glyphRuns())
        for (const QPointF& position : run.positions()) origins.push_back(position.x());
    origins.push_back(layout.lineAt(0).naturalTextWidth());
    std::sort(origins.begin(), origins.end());
    for (std::size_t i = 0; i + 1 < origins.size(); ++i)
        for (int place = 0; place <= line.characters(); ++place)
            if (line.edge(place) > origins[i] + 1e-3 && line.edge(place) < origins[i + 1] - 1e-3)
                return QStringLiteral("place %1 at %2 inside a glyph from %3 to %4")
                    .arg(place)
                    .arg(line.edge(place))
                    .arg(origins[i])
                    .arg(origins[i + 1]);
    return {};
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
    void searchesAgreeWithScrollingStepByStep_data();
    void searchesAgreeWithScrollingStepByStep();
    void aLineHasTheCharactersAndPlacesOfItsLayout_data();
    void aLineHasTheCharactersAndPlacesOfItsLayout();
    void otherTextIsShownByItsPlacesAsDrawn_data();
    void otherTextIsShownByItsPlacesAsDrawn();
    void aLongRightToLeftPasteShowsWhatAShortOneDoesAtItsEnds();
    void mixedTextsShowEachCharacterOnceAndTheCursorWherever_data();
    void mixedTextsShowEachCharacterOnceAndTheCursorWherever();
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
    const Edges line = EvenLine(count, 6);
    QCOMPARE(FirstToShow(line, first, cursor, 21, 3), shown);
    const ShownRun run = RunFrom(line, shown, 21, 3);
    QVERIFY(run.first <= cursor && cursor <= run.end);
}

void WholeCharacterLineTest::searchesAgreeWithScrollingStepByStep_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 8; ++seed) QTest::addRow("seed %u", seed) << seed;
}

void WholeCharacterLineTest::searchesAgreeWithScrollingStepByStep() {
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    for (int round = 0; round < 300; ++round) {
        // Characters of several widths, some with none (a joiner), some wider than the field.
        Edges line;
        line.x.push_back(0);
        for (int i = pick(60); i > 0; --i) {
            const int kind = pick(10);
            line.x.push_back(line.x.back() + (kind == 0 ? 0 : kind == 1 ? 40 : 3 + pick(9)));
        }
        const qreal width = 8 + pick(40);
        const qreal mark = 1 + pick(5);
        const int first = pick(line.characters() + 1);
        const int cursor = pick(line.characters() + 1);
        const QString seen = QStringLiteral(
                                 "round %1: %2 characters, width %3, mark %4, first %5, "
                                 "cursor %6")
                                 .arg(round)
                                 .arg(line.characters())
                                 .arg(width)
                                 .arg(mark)
                                 .arg(first)
                                 .arg(cursor);
        const ShownRun run = RunFrom(line, first, width, mark);
        const ShownRun step = StepRunFrom(line, first, width, mark);
        QVERIFY2(run.end == step.end && run.hidden_after == step.hidden_after, qPrintable(seen));
        QVERIFY2(FirstToShow(line, first, cursor, width, mark) ==
                     StepFirstToShow(line, first, cursor, width, mark),
                 qPrintable(seen));
    }
}

void WholeCharacterLineTest::aLineHasTheCharactersAndPlacesOfItsLayout_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("digits") << QStringLiteral("-1234.5E-7");
    QTest::newRow("ideographs and digits") << QString::fromUtf8("\xe5\xbc\xa0\xe8\xa7\x92 15.5");
    QTest::newRow("full-width digits") << QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92.5");
    QTest::newRow("Latin, none joined, kerned") << QStringLiteral("zhang AVAToV");
}

void WholeCharacterLineTest::aLineHasTheCharactersAndPlacesOfItsLayout() {
    QFETCH(QString, text);
    const QFont font = QGuiApplication::font();
    std::vector<int> stops;
    const std::vector<qreal> edges = CursorEdges(text, font, stops);
    const LaidOutLine line(text, font);
    QVERIFY(!line.placedByGlyphs());
    QCOMPARE(line.characters() + 1, static_cast<int>(stops.size()));
    for (int i = 0; i <= line.characters(); ++i) {
        QCOMPARE(line.positionAt(i), stops[static_cast<std::size_t>(i)]);
        QVERIFY(std::abs(line.edge(i) - edges[static_cast<std::size_t>(i)]) < 1e-6);
        QCOMPARE(line.placeOf(stops[static_cast<std::size_t>(i)]), i);
        // Inside a character, its start.
        if (i < line.characters() && stops[static_cast<std::size_t>(i) + 1] > stops[i] + 1)
            QCOMPARE(line.placeOf(stops[static_cast<std::size_t>(i)] + 1), i);
    }
    QCOMPARE(line.textBetween(1, line.characters()), text.mid(stops[1]));
}

void WholeCharacterLineTest::otherTextIsShownByItsPlacesAsDrawn_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Latin, in ligatures") << QStringLiteral("office ffi");
    QTest::newRow("an accent") << QString::fromUtf8(
        "1e\xcc\x81"
        "2");
    QTest::newRow("a surrogate pair and a joined family") << QString::fromUtf8(
        "7\xf0\x9f\x98\x80\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9"
        "8");
    QTest::newRow("Hebrew and digits") << QString::fromUtf8("ab \xd7\x90\xd7\x91\xd7\x92 12 cd");
    QTest::newRow("Arabic, joined") << QString::fromUtf8(
        "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85");
    QTest::newRow("joined by U+200D") << QString::fromUtf8(
        "\xe5\xbc\xa0\xd8\xa8\xe2\x80\x8d"
        "1");
}

void WholeCharacterLineTest::otherTextIsShownByItsPlacesAsDrawn() {
    // Text whose letters may join, or stand in another order than the text's.
    QFETCH(QString, text);
    const QFont font = QGuiApplication::font();
    const LaidOutLine line(text, font);
    QVERIFY(line.placedByGlyphs());
    // Places left to right; between the first and the last, every character, each once.
    for (int i = 1; i <= line.characters(); ++i) QVERIFY(line.edge(i) > line.edge(i - 1));
    QString all = line.textBetween(0, line.characters());
    QCOMPARE(all, text);
    // The glyphs between two places are the whole line's own, shaped in context: the same
    // glyphs at the same places as the line laid out here, never shaped apart.
    QTextLayout layout(text, font);
    LayOutHere(layout);
    std::vector<std::pair<qreal, quint32>> whole;
    for (const QGlyphRun& run : layout.lineAt(0).glyphRuns())
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            whole.emplace_back(run.positions()[i].x(), run.glyphIndexes()[i]);
    const QString inside = PlaceInsideAGlyph(line, layout);
    QVERIFY2(inside.isEmpty(), qPrintable(inside));
    for (int first = 0; first < line.characters(); ++first) {
        for (int end = first + 1; end <= line.characters(); ++end) {
            for (const QGlyphRun& run : line.glyphsBetween(first, end)) {
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i) {
                    const std::pair<qreal, quint32> glyph(run.positions()[i].x(),
                                                          run.glyphIndexes()[i]);
                    QVERIFY(glyph.first >= line.edge(first) - 1e-3);
                    QVERIFY2(std::find(whole.cbegin(), whole.cend(), glyph) != whole.cend(),
                             qPrintable(QStringLiteral("glyph %1 at %2, between places %3 and %4")
                                            .arg(glyph.second)
                                            .arg(glyph.first)
                                            .arg(first)
                                            .arg(end)));
                }
            }
        }
    }
    // A click anywhere lands between two whole characters.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qreal x = -2; x <= line.edge(line.characters()) + 2; x += 0.5) {
        graphemes.setPosition(line.positionNear(x));
        QVERIFY2(graphemes.isAtBoundary(), qPrintable(QStringLiteral("at %1").arg(x)));
    }
}

void WholeCharacterLineTest::aLongRightToLeftPasteShowsWhatAShortOneDoesAtItsEnds() {
    // A long paste has only the characters drawn near its cursor measured; those are all a view
    // shows, even where they stand far apart in the text.
    const QFont font = QGuiApplication::font();
    const auto repeated = [](int times) {
        QString text;
        for (int i = 0; i < times; ++i)
            text += QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12 ");
        return text;
    };
    const QString short_text = repeated(8);
    const QString long_text = repeated(2000);
    for (const bool at_end : {false, true}) {
        QStringList shown;
        for (const QString& text : {short_text, long_text}) {
            const int position = at_end ? static_cast<int>(text.size()) : 0;
            const LaidOutLine line(text, font, position);
            const int cursor = line.placeOf(position);
            const int first = FirstToShow(line, cursor, cursor, 80, 3);
            const ShownRun run = RunFrom(line, first, 80, 3);
            QVERIFY(run.first <= cursor && cursor <= run.end);
            shown << line.textBetween(run.first, run.end);
        }
        QVERIFY(!shown[0].isEmpty());
        QCOMPARE(shown[1], shown[0]);
    }
}

void WholeCharacterLineTest::mixedTextsShowEachCharacterOnceAndTheCursorWherever_data() {
    QTest::addColumn<unsigned>("seed");
    for (unsigned seed = 1; seed <= 6; ++seed) QTest::addRow("seed %u", seed) << seed;
}

void WholeCharacterLineTest::mixedTextsShowEachCharacterOnceAndTheCursorWherever() {
    // Digits, signs, Latin, ideographs, Hebrew, joined Arabic with a ligature, accents, joiners
    // and direction marks, in any order: what a paste may hold.
    QFETCH(unsigned, seed);
    const QStringList pieces = {"1",
                                "2",
                                ".",
                                "-",
                                "E",
                                "a",
                                " ",
                                QString::fromUtf8("\xe5\xbc\xa0"),
                                QString::fromUtf8("\xd7\x90"),
                                QString::fromUtf8("\xd7\x93"),
                                QString::fromUtf8("\xd9\x84\xd8\xa7"),  // lam alef
                                QString::fromUtf8("\xd8\xa8"),
                                QString::fromUtf8("\xd9\x8a"),
                                QString::fromUtf8("\xcc\x81"),
                                QString::fromUtf8("\xe2\x80\x8d"),
                                QString::fromUtf8("\xe2\x80\x8f"),  // right-to-left mark
                                QString::fromUtf8("\xd9\xa3")};     // Arabic-Indic three
    std::mt19937 random(seed);
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    const QFont font = QGuiApplication::font();
    for (int round = 0; round < 150; ++round) {
        QString text;
        for (int i = 1 + pick(14); i > 0; --i)
            text += pieces[pick(static_cast<int>(pieces.size()))];
        const LaidOutLine line(text, font);
        const QString seen = QStringLiteral("round %1: \"%2\"").arg(round).arg(text);
        for (int i = 1; i <= line.characters(); ++i)
            QVERIFY2(line.edge(i) > line.edge(i - 1) || !line.placedByGlyphs(), qPrintable(seen));
        // Between the first place and the last, every character once, in the text's order, and
        // every glyph of the line with ink once: a ligature's two letters draw their one glyph
        // once.
        QVERIFY2(line.textBetween(0, line.characters()) == text, qPrintable(seen));
        QTextLayout layout(text, font);
        LayOutHere(layout);
        const auto inked = [](const QList<QGlyphRun>& runs) {
            std::map<std::tuple<QString, quint32, qreal, qreal>, int> glyphs;
            for (const QGlyphRun& run : runs)
                for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
                    if (!run.rawFont().boundingRect(run.glyphIndexes()[i]).isEmpty())
                        ++glyphs[{run.rawFont().familyName(), run.glyphIndexes()[i],
                                  run.positions()[i].x(), run.positions()[i].y()}];
            return glyphs;
        };
        // Two characters may have one glyph at one place (two missing from the face, each a
        // box): drawn once or twice, it looks the same.
        const QString inside = PlaceInsideAGlyph(line, layout);
        QVERIFY2(inside.isEmpty(), qPrintable(seen + QStringLiteral(": ") + inside));
        const auto drawn = inked(line.glyphsBetween(0, line.characters()));
        const auto wanted = inked(layout.lineAt(0).glyphRuns());
        QVERIFY2(drawn.size() == wanted.size(), qPrintable(seen));
        for (const auto& [glyph, times] : drawn)
            QVERIFY2(wanted.count(glyph) != 0 && times <= wanted.at(glyph), qPrintable(seen));
        // Wherever the cursor is, a view brought to it holds it, and only whole characters.
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        for (int position = 0; position <= text.size(); ++position) {
            graphemes.setPosition(position);
            if (!graphemes.isAtBoundary()) continue;
            const int cursor = line.placeOf(position);
            const int first = FirstToShow(line, 0, cursor, 30, 3);
            const ShownRun run = RunFrom(line, first, 30, 3);
            QVERIFY2(run.first <= cursor && cursor <= run.end, qPrintable(seen));
            graphemes.setPosition(line.positionAt(cursor));
            QVERIFY2(graphemes.isAtBoundary(), qPrintable(seen));
        }
    }
}

QTEST_MAIN(WholeCharacterLineTest)
#include "whole_character_line_test.moc"
