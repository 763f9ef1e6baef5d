// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <new>

#include "quorvel_build_info.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

// The size of the one allocation to fail next, as it would with the memory exhausted; 0 for
// none. An odd size is text: objects come in multiples of their alignment.
std::atomic<std::size_t> failing_size{0};

// Serves both throwing forms of operator new. The exchange resets failing_size to 0 in the same
// atomic step that finds the match, so one arming fails one allocation, even with several threads
// allocating.
void* Allocate(std::size_t size) {
    // On a mismatch compare_exchange_strong overwrites its first argument with the value it found,
    // so a copy is handed over and size stays intact for malloc.
    std::size_t armed = size;
    // 0 means that nothing is armed. Without the first test a request for 0 bytes would match that
    // and throw.
    if (size != 0 && failing_size.compare_exchange_strong(armed, 0)) throw std::bad_alloc();
    // malloc(0) may return null, which would pass for exhausted memory, while operator new must
    // return a real pointer even for 0 bytes. So at least one byte is asked for.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// While it lives, the next allocation of `size` bytes fails.
class FailingAllocation {
  public:
    // There is one armed size for the whole program, so a second object alive at the same time
    // would overwrite the first one's size.
    explicit FailingAllocation(std::size_t size) { failing_size = size; }
    // Disarms a size that was not met, so that no later allocation of that size fails by surprise.
    ~FailingAllocation() { failing_size = 0; }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    // Tells whether the armed allocation has come and failed, since Allocate sets the size back to
    // 0 at that moment. It means something only for an object made with a size other than 0.
    bool failed() const { return failing_size == 0; }
};

}  // namespace

// Every form of the plain operators goes through malloc and free, so that memory from one
// never reaches another's release (the sanitizers' own operators stay out of it).
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The nothrow forms call malloc directly: they neither fail for an armed size nor use it up, and
// they report exhausted memory by returning null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
// The sized forms drop the size, as free finds the block from its pointer alone.
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The language calls this form when a constructor throws inside a nothrow new expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

// Each test shows a window of its own, fills in fields, sets up the answer to a message box and
// then clicks. What the box said, which results stand and which went back to the placeholder are
// checked afterwards.
class FailureReportTest : public QObject {
    Q_OBJECT

  private slots:
    void reportsABadInputAndKeepsWorking_data();
    void reportsABadInputAndKeepsWorking();
    void reportsAResultBeyondTheRangeByItsCaption_data();
    void reportsAResultBeyondTheRangeByItsCaption();
    void reportsARunThatRanOutOfMemoryInChineseAndClearsWhatItDidNotWrite();
    void namesAnInvisibleCharacterByItsCode_data();
    void namesAnInvisibleCharacterByItsCode();
    void takesANumberWithInvisibleCharactersAroundIt_data();
    void takesANumberWithInvisibleCharactersAroundIt();
};

void FailureReportTest::reportsABadInputAndKeepsWorking_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");     // as the box names it
    QTest::addColumn<QString>("caption");  // of the field the box names
    QTest::addColumn<int>("written");      // results the failed run wrote, in writing order

    const auto row = [](const char* tag, const char* field, const char* text, const char* kind,
                        const char* caption, int written) {
        QTest::newRow(tag) << QString::fromUtf8(field) << QString::fromUtf8(text)
                           << QString::fromUtf8(kind) << QString::fromUtf8(caption) << written;
    };
    row("spread angle empty", "Text1", "", "类型不匹配", "张  角", 0);
    row("spread angle letters", "Text1", "abc", "类型不匹配", "张  角", 0);
    row("spread angle too large", "Text1", "1e400", "溢出", "张  角", 0);
    row("top width letters", "Text2", "x", "类型不匹配", "墙顶宽", 0);
    // The count shows when a field is read. The offset is needed only after the first result is
    // written, so one result survives the failure.
    row("offset empty", "Text3", "", "类型不匹配", "襟边宽", 1);
    // Text6 is read before Text5: an error here leaves four results, and one in Text5 leaves five.
    row("tail-end height empty", "Text6", "", "类型不匹配", "尾端高", 4);
    row("wing wall height comma", "Text5", "6,5", "类型不匹配", "翼墙高", 5);
}

void FailureReportTest::reportsABadInputAndKeepsWorking() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, written);

    auto window = ShowMainWindow();
    // A good run first, so that stale results would show if they were left standing.
    ClickCalculate(*window);
    // The pointer is kept, as the same field must have the focus after the box is closed.
    QLineEdit* bad = LineEdit(*window, field.toUtf8().constData());
    TypeOver(bad, text);
    QStringList inputs_before;
    // Taken after the bad text is typed, so the later comparison proves that the failed run left
    // the bad text in place too.
    for (const char* name : kInputFields) inputs_before << LineEdit(*window, name)->text();

    MessageBoxSeen seen;
    // Must be set up before the click, because the box opens while the click is still being
    // handled.
    const auto answering = AnswerNextMessageBox(seen);
    ClickCalculate(*window);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString::fromUtf8(build_info::kProductName));
    QCOMPARE(seen.button, QStringLiteral("确定"));
    // The box text opens with the kind of error and has the field's caption in Chinese quotation
    // marks somewhere after it.
    QVERIFY2(seen.text.startsWith(kind), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(QStringLiteral("“%1”").arg(caption)), qPrintable(seen.text));

    QVERIFY(window->isVisible());
    QStringList inputs_after;
    for (const char* name : kInputFields) inputs_after << LineEdit(*window, name)->text();
    QCOMPARE(inputs_after, inputs_before);
    // The window's own focus widget is set at once, but the application's follows only when the
    // window is active again after the box, so the next check waits for it.
    QCOMPARE(window->focusWidget(), bad);
    QTRY_COMPARE(QApplication::focusWidget(), bad);
    // The whole text is selected, so that typing replaces it. For an empty field both sides are
    // empty strings.
    QCOMPARE(bad->selectedText(), bad->text());

    // Results are compared in writing order. With written at 4, entries 0 to 3 hold their start-up
    // values and entries 4 to 6 show the placeholder, although the good run had filled all seven.
    for (int i = 0; i < 7; ++i) {
        const auto& [name, result] = kStartUpResults[i];
        const QString expected =
            i < written ? QString::fromLatin1(result) : QLatin1String(text::kPlaceholder);
        QCOMPARE(LineEdit(*window, name)->text(), expected);
    }
}

// Every input here is a valid number and it is a result that leaves the range of a double. The
// number of texts in the last column is also the position of the result that fails.
void FailureReportTest::reportsAResultBeyondTheRangeByItsCaption_data() {
    QTest::addColumn<QStringList>("inputs");   // Text1 to Text6
    QTest::addColumn<QString>("caption");      // of the result the box names
    QTest::addColumn<QStringList>("written");  // what the failed run wrote, in writing order

    // The four results that a spread angle of 90 gives with widths 0.4 and 0.2. The last two rows
    // share them, as they differ from each other only in the heights, which come in later.
    const QStringList at_90{"-1950235561.12862", "-975117780.564309", "835815294.134023", "0"};
    // The cosine of 60 degrees is 0.5, so 1e308 becomes about 2e308, past the largest double of
    // about 1.8e308. The first result fails and nothing is written.
    QTest::newRow("C") << QStringList{"60", "1e308", "0.2", "0.6", "6.5", "2.5"} << "C"
                       << QStringList{};
    // At angle 0 the offset of 1.79e308 still fits and is written as the second result; the third
    // goes over the limit.
    QTest::newRow("e2") << QStringList{"0", "0.4", "1.79e308", "0.6", "6.5", "2.5"} << "e2"
                        << QStringList{"0.4", "1.79E+308"};
    // Dividing 1.5e308 by the cosine of 15 degrees gives about 1.553e308. That and the third
    // result, about 1.644e308, still fit, so the fourth is the first to fail.
    QTest::newRow("e3, negative spread angle")
        << QStringList{"-15", "0.4", "1.5e308", "0.6", "6.5", "2.5"} << "e3"
        << QStringList{"0.414110472167826", "1.55291427062935E+308", "1.64381755122982E+308"};
    QTest::newRow("h/nZero") << QStringList{"90", "0.4", "0.2", "0.6", "6.5", "1e300"} << "C+h/no"
                             << at_90;
    // Only the wing wall height is huge, so six results are written and the seventh alone fails.
    QTest::newRow("H/nZero") << QStringList{"90", "0.4", "0.2", "0.6", "1e300", "2.5"} << "根部长度"
                             << at_90 + QStringList{"-4562158187.64016", "-3726342893.50613"};
}

void FailureReportTest::reportsAResultBeyondTheRangeByItsCaption() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, caption);
    QFETCH(QStringList, written);
    auto window = ShowMainWindow();
    // The texts go into the fields in the order of kInputFields, which must stay Text1 to Text6 to
    // match the rows.
    for (int i = 0; i < 6; ++i) LineEdit(*window, kInputFields[i])->setText(inputs[i]);
    MessageBoxSeen seen;
    const auto answering = AnswerNextMessageBox(seen);
    ClickCalculate(*window);

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString::fromUtf8(build_info::kProductName));
    QVERIFY2(seen.text.startsWith(QStringLiteral("溢出")), qPrintable(seen.text));
    QVERIFY2(seen.text.contains(QStringLiteral("“%1”").arg(caption)), qPrintable(seen.text));
    for (int i = 0; i < 7; ++i) {
        const auto& [name, result] = kStartUpResults[i];
        const QString expected =
            i < written.size() ? written[i] : QLatin1String(text::kPlaceholder);
        QCOMPARE(LineEdit(*window, name)->text(), expected);
    }
    // The inputs keep the text as given: 1e308 is not rewritten in another notation.
    for (int i = 0; i < 6; ++i) QCOMPARE(LineEdit(*window, kInputFields[i])->text(), inputs[i]);
}

void FailureReportTest::reportsARunThatRanOutOfMemoryInChineseAndClearsWhatItDidNotWrite() {
    auto window = ShowMainWindow();
    // A good run first, so that stale results would show if they were left standing.
    ClickCalculate(*window);
    // The wing wall height, read after five results are written, is too long for a short
    // string: reading it allocates its length and a terminating zero.
    const QString height = QStringLiteral("6.5") + QString(97, QLatin1Char('0'));
    LineEdit(*window, "Text5")->setText(height);

    MessageBoxSeen seen;
    const auto answering = AnswerNextMessageBox(seen);
    {
        // The text has 3 + 97 = 100 characters, so the allocation to fail is one of 101 bytes. The
        // block ends right after the click, which keeps the checks below out of its reach.
        const FailingAllocation full(static_cast<std::size_t>(height.size()) + 1);
        ClickCalculate(*window);
        // Proves that the armed allocation was really met during the click. Should the field's
        // text be read in another way, with another size, this line shows it.
        QVERIFY(full.failed());
    }

    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QString::fromUtf8(build_info::kProductName));
    QCOMPARE(seen.button, QStringLiteral("确定"));
    QVERIFY2(seen.text.startsWith(QStringLiteral("计算无法完成")), qPrintable(seen.text));
    // No words of the C++ library's (std::bad_alloc) in the Chinese box.
    QVERIFY2(!seen.text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
             qPrintable(seen.text));
    for (int i = 0; i < 7; ++i) {
        const auto& [name, result] = kStartUpResults[i];
        const QString expected =
            i < 5 ? QString::fromLatin1(result) : QLatin1String(text::kPlaceholder);
        QCOMPARE(LineEdit(*window, name)->text(), expected);
    }
    QCOMPARE(LineEdit(*window, "Text5")->text(), height);
    // A run that was cut short leaves no table to copy, even though five results are on show.
    QCOMPARE(window->InputsAndResultsTable(), QString());

    // The long height is still in its field. As 6.5 followed by zeros equals 6.5, the start-up
    // results are expected.
    ClickCalculate(*window);  // and the window works on
    for (const auto& [name, result] : kStartUpResults)
        QCOMPARE(LineEdit(*window, name)->text(), QString::fromLatin1(result));
}

void FailureReportTest::namesAnInvisibleCharacterByItsCode_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The override makes the characters after it run from right to left, so 51 looks like 15 on
    // the screen.
    QTest::newRow("override before") << "Text1" << QStringLiteral("\u202E51")
                                     << QStringLiteral(
                                            "类型不匹配：“张  角”中有看不见的字符 "
                                            "U+202E，请删去后再算。");
    QTest::newRow("isolate after") << "Text2" << QStringLiteral("0.4\u2069")
                                   << QStringLiteral(
                                          "类型不匹配：“墙顶宽”中有看不见的字符 "
                                          "U+2069，请删去后再算。");
    // The same character is accepted at the edge of a number, as the next test shows, but inside
    // it splits the digits.
    QTest::newRow("zero-width space inside")
        << "Text5" << QStringLiteral("6\u200B.5")
        << QStringLiteral("类型不匹配：“翼墙高”中有看不见的字符 U+200B，请删去后再算。");
}

// The field shows a number; the message says what is in it that cannot be seen.
void FailureReportTest::namesAnInvisibleCharacterByItsCode() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    auto window = ShowMainWindow();
    QLineEdit* bad = LineEdit(*window, field.toUtf8().constData());
    bad->setText(text);
    MessageBoxSeen seen;
    const auto answering = AnswerNextMessageBox(seen);
    ClickCalculate(*window);
    QVERIFY(seen.shown);
    // The message is compared as a whole, since the code point is the user's only clue to the
    // character.
    QCOMPARE(seen.text, message);
    QCOMPARE(bad->text(), text);
}

// Without the marks at its ends each text is that field's start-up value, such as 15 for Text1 or
// 2.5 for Text6, so one set of expected results serves all rows.
void FailureReportTest::takesANumberWithInvisibleCharactersAroundIt_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero-width space before") << "Text1" << QStringLiteral("\u200B15");
    QTest::newRow("left-to-right mark after") << "Text1" << QStringLiteral("15\u200E");
    QTest::newRow("byte-order mark after") << "Text2" << QStringLiteral("0.4\uFEFF");
    QTest::newRow("byte-order mark before") << "Text3" << QStringLiteral("\uFEFF0.2");
    QTest::newRow("right-to-left marks") << "Text6" << QStringLiteral("\u200F2.5\u200F");
}

void FailureReportTest::takesANumberWithInvisibleCharactersAroundIt() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    auto window = ShowMainWindow();
    LineEdit(*window, field.toUtf8().constData())->setText(text);
    MessageBoxSeen seen;
    const auto answering = AnswerNextMessageBox(seen);
    ClickCalculate(*window);
    // If a box does come up, its text is printed as the reason for the failure.
    QVERIFY2(!seen.shown, qPrintable(seen.text));
    for (const auto& [name, result] : kStartUpResults)
        QCOMPARE(LineEdit(*window, name)->text(), QString::fromLatin1(result));
}

QTEST_MAIN(FailureReportTest)
#include "failure_report_test.moc"
