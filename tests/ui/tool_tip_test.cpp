// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "program_texts.h"
#include "quorvel_window.h"
#include "window_test_support.h"

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

// WCAG 2's relative luminance and contrast ratio.
double Luminance(QRgb rgb) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A drawn text's contrast: its commonest colour is the background, and the colour furthest
// from that in contrast the text's own, where a stroke covers whole pixels.
double DrawnContrast(const QImage& image, QRgb* background = nullptr) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    QRgb commonest = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(commonest)) commonest = it.key();
    double most = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        most = std::max(most, Contrast(it.key(), commonest));
    if (background != nullptr) *background = commonest;
    return most;
}

}  // namespace

class ToolTipTest : public WindowSuite {
    Q_OBJECT

  private slots:
    void drawsAReadOutsTipReadably();
    void cutsALongTextAfterAWholeCharacter_data();
    void cutsALongTextAfterAWholeCharacter();
    void changesOnlyAnUnreadableTextColour_data();
    void changesOnlyAnUnreadableTextColour();
};

void ToolTipTest::cutsALongTextAfterAWholeCharacter_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");  // how much of the text the tip shows before its "…"
    const QString digits(300, QLatin1Char('1'));
    const QString smile = QString::fromUtf8("\xf0\x9f\x98\x80");  // a surrogate pair
    const QString acute = QString::fromUtf8("\xcc\x81");          // a combining accent
    QTest::newRow("digits alone") << digits << 256;
    QTest::newRow("a surrogate pair across the cut")
        << digits.left(255) + smile + digits.left(40) << 255;
    QTest::newRow("an accented letter across the cut")
        << digits.left(255) + QLatin1Char('e') + acute + digits.left(40) << 255;
    QTest::newRow("a letter with two accents across the cut")
        << digits.left(254) + QLatin1Char('e') + acute + acute + digits.left(40) << 254;
    QTest::newRow("a surrogate pair ending at the cut")
        << digits.left(254) + smile + digits.left(40) << 256;
}

void ToolTipTest::cutsALongTextAfterAWholeCharacter() {
    QFETCH(QString, text);
    QFETCH(int, kept);
    QLineEdit* field = LineEdit(*window_, "Text7");
    field->setText(text);
    QCOMPARE(ShownToolTip(field), text.left(kept) + QString::fromUtf8(text::kToolTipCut));
}

void ToolTipTest::drawsAReadOutsTipReadably() {
    ClickCalculate(*window_);
    QCOMPARE(ShownToolTip(LineEdit(*window_, "Text7")), QStringLiteral("1.38891498212973"));
    QWidget* tip = ShownToolTipLabel();
    QVERIFY(tip != nullptr);
    QRgb background = 0;
    const double drawn = DrawnContrast(tip->grab().toImage(), &background);
    const QColor text = tip->palette().color(QPalette::Inactive, QPalette::ToolTipText);
    qInfo("style %s: tip text %s on %s, drawn at %.2f:1", qPrintable(QApplication::style()->name()),
          qPrintable(text.name()), qPrintable(QColor(background).name()), drawn);
    // Text of this size needs 4.5:1 to be read with ease.
    QVERIFY2(drawn >= 4.5, qPrintable(QStringLiteral("%1:1").arg(drawn)));
}

void ToolTipTest::changesOnlyAnUnreadableTextColour_data() {
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("base");
    QTest::addColumn<bool>("kept");
    QTest::newRow("dark blue on pale yellow")
        << QColor(40, 40, 122) << QColor(255, 255, 225) << true;
    QTest::newRow("white on dark grey") << QColor(Qt::white) << QColor(48, 48, 48) << true;
    QTest::newRow("grey on white, as Wine's theme")
        << QColor(166, 166, 166) << QColor(Qt::white) << false;
    QTest::newRow("grey on near black") << QColor(90, 90, 90) << QColor(32, 32, 32) << false;
}

void ToolTipTest::changesOnlyAnUnreadableTextColour() {
    QFETCH(QColor, text);
    QFETCH(QColor, base);
    QFETCH(bool, kept);
    // Fusion draws the tip in the palette's colours, whatever the platform.
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    QVERIFY(fusion != nullptr);
    const QString before = QApplication::style()->name();
    const QPalette tips = QToolTip::palette();
    QApplication::setStyle(fusion);
    QPalette palette = tips;
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::ToolTipBase, base);
    QToolTip::setPalette(palette);
    ClickCalculate(*window_);
    ShownToolTip(LineEdit(*window_, "Text9"));
    QWidget* tip = ShownToolTipLabel();
    const QColor shown =
        tip != nullptr ? tip->palette().color(QPalette::Inactive, QPalette::ToolTipText) : QColor();
    const double drawn = tip != nullptr ? DrawnContrast(tip->grab().toImage()) : 0.0;
    if (tip != nullptr) tip->close();
    QToolTip::setPalette(tips);
    QApplication::setStyle(before);
    QVERIFY(tip != nullptr);
    QVERIFY2(drawn >= 4.5, qPrintable(QStringLiteral("%1:1").arg(drawn)));
    if (kept) QCOMPARE(shown, text);
}

QTEST_MAIN(ToolTipTest)
#include "tool_tip_test.moc"
