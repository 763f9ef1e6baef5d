// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <string>

#include "cell_text.h"

using namespace quorvel;

namespace {

// Every character one unit wide: the width is a count of characters.
int CharacterCount(std::string_view text) {
    // Counts bytes, which is the same as characters because the texts these tests pass in are
    // plain ASCII.
    return static_cast<int>(text.size());
}

// Widths as a proportional face draws them: narrow point and sign, wide digits and "E".
int Proportional(std::string_view text) {
    int width = 0;
    // "0.414" comes to 7 + 3 + 3 * 7 = 31 and "-1E10" to 4 + 4 * 7 = 32, so the rows of width 31
    // sit right at the limit.
    for (char c : text) width += c == '.' ? 3 : c == '-' ? 4 : 7;
    return width;
}

}  // namespace

class CellTextTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest runs the slot without the _data ending once for each row that this one adds.
    void drawsANumberAsACellOfItsWidth_data();
    void drawsANumberAsACellOfItsWidth();
    void neverBuildsAHugePositionalForm();
};

void CellTextTest::drawsANumberAsACellOfItsWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<QString>("shown");

    // The values are streamed in the order of the addColumn calls above, with `proportional`
    // before `shown`, although the lambda takes it last so that it can default to false.
    const auto row = [](const char* tag, const char* text, int width, const char* shown,
                        bool proportional = false) {
        QTest::newRow(tag) << QString::fromLatin1(text) << width << proportional
                           << QString::fromLatin1(shown);
    };
    row("fits whole", "0.4", 5, "0.4");
    row("fits exactly", "12345", 5, "12345");
    row("fraction rounded down", "0.414110472167826", 5, "0.414");
    row("fraction rounded up", "1.38891498212973", 5, "1.389");
    row("negative fraction", "-0.207055236083913", 5, "-0.21");
    row("trailing zeros dropped", "55.0035598283191", 5, "55");
    // Two decimals would round to "10.00", five wide; one gives "10.0", which fits, and its zero
    // is then dropped.
    row("carry adds a digit", "9.9996", 4, "10");
    row("carry adds an exponent digit", "9.99E9", 4, "1E10");
    row("integer rounded in place", "83581234.5", 9, "83581235");
    // The nine integer digits cannot be shortened in place without changing the value, so the
    // exponent form takes over, with as many digits as five characters hold.
    row("integer too wide for its digits", "835815294.134023", 5, "8.4E8");
    row("negative exponent form", "-1950235561.12862", 5, "-2E9");
    row("negative exponent form, two digits", "-3726342893.50613", 6, "-3.7E9");
    row("small number", "1.03527618041957E-05", 7, "1.04E-5");
    row("small number, one digit", "1.03527618041957E-05", 5, "1E-5");
    row("small number positional", "0.0123456", 5, "0.012");
    row("typed lower-case exponent", "2.5e+300", 5, "3E300");
    row("zero", "0.000000", 3, "0");
    row("not one digit fits", "123456", 2, "#");
    // Even one digit needs "-1E10", five characters, so the mark stands in for a cut number that
    // would read as another value.
    row("not one digit fits, negative", "-11262610627.3449", 4, "#");
    // The mark is shown even where it is itself wider than the cell.
    row("nothing fits at all", "123456", 0, "#");
    // This row and the next three are no numbers, so they come back unchanged even when wider than
    // the cell.
    row("placeholder kept", "******", 3, "******");
    row("letters kept", "abc def", 3, "abc def");
    row("two points kept", "1.2.3", 3, "1.2.3");
    row("bare exponent kept", "1E", 1, "1E");
    row("proportional fraction", "0.414110472167826", 31, "0.414", true);
    row("proportional exponent", "835815294.134023", 31, "8.4E8", true);
    row("proportional one digit", "-975117780.564309", 31, "-1E9", true);
    // The shortest form, "-1E10", is 32 wide and misses by one.
    row("proportional too narrow", "-11262610627.3449", 31, "#", true);
}

void CellTextTest::drawsANumberAsACellOfItsWidth() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(bool, proportional);
    QFETCH(QString, shown);
    const TextAdvance advance = proportional ? TextAdvance(Proportional) : CharacterCount;
    QCOMPARE(QString::fromStdString(CellText(text.toStdString(), width, advance)), shown);
}

void CellTextTest::neverBuildsAHugePositionalForm() {
    int longest = 0;
    // Measures as CharacterCount does, and also records the longest text that CellText ever asks
    // about.
    const TextAdvance advance = [&longest](std::string_view text) {
        longest = std::max(longest, static_cast<int>(text.size()));
        return static_cast<int>(text.size());
    };
    QCOMPARE(QString::fromStdString(CellText("1E999999999", 6, advance)), QStringLiteral("#"));
    // Written out, the number would have a billion digits. The input itself has 11 characters, so
    // 64 leaves room for any exponent form but not for that.
    QVERIFY2(longest < 64, qPrintable(QString::number(longest)));
}

QTEST_MAIN(CellTextTest)
#include "cell_text_test.moc"
