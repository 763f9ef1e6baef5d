// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <optional>

#include "calculation.h"
#include "error_report.h"

using namespace quorvel;

// The whole sentence the error box shows, for each kind of error, for an input or a result to
// blame or neither, and for an input that is empty or holds text: the wording must say what the
// user has to mend.
class ErrorReportTest : public QObject {
    Q_OBJECT

  private slots:
    void describesEachErrorInOneWholeSentence_data();
    void describesEachErrorInOneWholeSentence();
};

// Each row gives an error, the caption and the typed text, with the exact sentence expected. The
// columns are declared in the order in which the row helper streams its values, and the two orders
// must stay the same.
void ErrorReportTest::describesEachErrorInOneWholeSentence_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<std::optional<InputField>>("input");
    QTest::addColumn<std::optional<OutputField>>("result");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sentence");

    using I = std::optional<InputField>;
    using R = std::optional<OutputField>;
    const auto row = [](const char* tag, ErrorKind kind, I input, R result, const char* caption,
                        const char* typed, const char* sentence) {
        // QTest matches values to columns by position and type, so the kind goes in as an int and
        // is cast back in the test.
        QTest::newRow(tag) << static_cast<int>(kind) << input << result
                           << QString::fromUtf8(caption) << QString::fromUtf8(typed)
                           << QString::fromUtf8(sentence);
    };
    constexpr auto kMismatch = ErrorKind::TypeMismatch;
    constexpr auto kOverflow = ErrorKind::Overflow;
    constexpr auto kByZero = ErrorKind::DivisionByZero;
    const I angle = InputField::Text1;
    const I height = InputField::Text5;

    row("input empty", kMismatch, angle, {}, "张  角", "",
        "类型不匹配：“张  角”为空，请输入一个数，例如 15 或 0.4。");
    // A space, an ideographic space and a no-break space count as nothing typed, so the sentence
    // is the one for an empty field.
    row("input of blanks", kMismatch, height, {}, "翼墙高", " \u3000\u00a0",
        "类型不匹配：“翼墙高”为空，请输入一个数，例如 15 或 0.4。");
    row("input not a number", kMismatch, angle, {}, "张  角", "abc",
        "类型不匹配：“张  角”不是一个数，请输入例如 15、0.4 或 1E2 的数。");
    row("input a number with a comma", kMismatch, height, {}, "翼墙高", "6,5",
        "类型不匹配：“翼墙高”不是一个数，请输入例如 15、0.4 或 1E2 的数。");
    // 1e400 has the form of a number but lies beyond the largest double, about 1.8e308, so it is
    // an overflow and not a mismatch.
    row("input too large", kOverflow, angle, {}, "张  角", "1e400",
        "溢出：“张  角”的数值太大，超出了可计算的范围。");
    row("input too large, negative", kOverflow, height, {}, "翼墙高", "-1e400",
        "溢出：“翼墙高”的数值太大，超出了可计算的范围。");
    row("result out of range", kOverflow, {}, OutputField::Text7, "端部长度", "",
        "溢出：“端部长度”的计算结果超出了数值范围，请检查输入。");
    // With a result to blame and no input, the typed text must not sway the sentence.
    row("result out of range, input text given", kOverflow, {}, OutputField::Text10, "C", "1e300",
        "溢出：“C”的计算结果超出了数值范围，请检查输入。");
    row("result divided by zero", kByZero, {}, OutputField::Text14, "C+h/no", "",
        "除数为零：计算“C+h/no”时除数为零，请检查输入。");
    row("mismatch, nothing to blame", kMismatch, {}, {}, "", "",
        "类型不匹配：计算无法完成，请检查输入。");
    // Text without a field to blame changes nothing: the general sentence stands, with no caption
    // quoted.
    row("overflow, nothing to blame", kOverflow, {}, {}, "", "abc",
        "溢出：计算无法完成，请检查输入。");
    row("division by zero, nothing to blame", kByZero, {}, {}, "", "",
        "除数为零：计算无法完成，请检查输入。");
}

void ErrorReportTest::describesEachErrorInOneWholeSentence() {
    QFETCH(int, kind);
    QFETCH(std::optional<InputField>, input);
    QFETCH(std::optional<OutputField>, result);
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, sentence);

    const CalculationError error(static_cast<ErrorKind>(kind), input, result);
    // The whole sentence is compared, so even a changed comma fails the row.
    QCOMPARE(DescribeError(error, caption, typed), sentence);
}

// Only strings are built and compared, so no application object is needed.
QTEST_APPLESS_MAIN(ErrorReportTest)
#include "error_report_test.moc"
