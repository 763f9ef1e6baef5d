// SPDX-License-Identifier: GPL-3.0-or-later

#include "application_font.h"

#ifdef QUORVEL_USE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <memory>
#endif

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTimer>
#include <algorithm>

#include "about_window.h"
#include "control_table.h"
#include "program_texts.h"
#include "quorvel_build_info.h"

namespace quorvel {
namespace {

constexpr double kPointSize = 9;

#ifdef QUORVEL_USE_FONTCONFIG
// Asks fontconfig, as the desktop itself would, which face it draws Simplified Chinese in,
// preferring Noto Sans CJK SC.
QString FontconfigFamily() {
    const auto* request =
        reinterpret_cast<const FcChar8*>("Noto Sans CJK SC,sans-serif:lang=zh-cn");
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcNameParse(request),
                                                                    FcPatternDestroy);
    if (!pattern) return {};
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> match(
        FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    FcChar8* family = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(family));
}
#endif

QStringList SystemCandidates() {
#if defined(QUORVEL_USE_FONTCONFIG)
    return {FontconfigFamily()};
#elif defined(Q_OS_WIN)
    return {QStringLiteral("Microsoft YaHei UI"), QStringLiteral("SimSun")};
#else
    return {QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()};
#endif
}

// The size the desktop asks interface text to be drawn at, in points; 0 where it asks none. On
// Windows this is the message font, which "make text bigger" and the text-size settings enlarge.
double DesktopPointSize() {
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).pointSizeF();
}

QFont AtPointSize(const QString& family) {
    QFont font(family);
    font.setPointSizeF(kPointSize * DesktopTextScale());
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// A platform theme may set its own font later (qt6ct does on every change of its settings), in
// a face that may lack the program's characters: the program's own comes back, at the size
// read at start-up.
class FontKeeper final : public QObject {
  public:
    explicit FontKeeper(const QFont& font) : QObject(qApp), font_(font) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt tells each widget, not the application, of a new application font.
        if (event->type() == QEvent::ApplicationFontChange && !pending_ &&
            QApplication::font() != font_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                QApplication::setFont(font_);
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QFont font_;
    bool pending_ = false;
};

}  // namespace

QString ProgramTexts() {
    // A number, or its cell form, draws only these.
    QString texts = QString::fromUtf8(build_info::kWindowTitle) + QStringLiteral("0123456789.-+E#");
    for (const char* text : text::kAll) texts += QString::fromUtf8(text);
    for (const ControlRow& row : MainWindowControls()) texts += QString::fromUtf8(row.text);
    for (const ControlRow& row : AboutWindowControls()) texts += QString::fromUtf8(row.text);
    return texts;
}

bool CoversTexts(const QString& family, const QString& texts) {
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) return false;
    // Without merging, the metrics answer for this face alone, not for Qt's fallbacks.
    QFont font = AtPointSize(family);
    font.setStyleStrategy(QFont::NoFontMerging);
    const QFontMetrics metrics(font);
    for (const char32_t character : texts.toUcs4())
        if (character != U' ' && !metrics.inFontUcs4(character)) return false;
    return true;
}

QString BundledFamily() {
    static const QString family = [] {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral(":/fonts/QuorvelNotoSansCJKSC-Regular.otf"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return family;
}

QFont ChooseApplicationFont(const QStringList& candidates) {
    const QString texts = ProgramTexts();
    for (const QString& family : candidates)
        if (CoversTexts(family, texts)) return AtPointSize(family);
    return AtPointSize(BundledFamily());
}

QFont ApplicationFont() {
    return ChooseApplicationFont(SystemCandidates());
}

double DesktopTextScale() {
    return std::max(1.0, DesktopPointSize() / kPointSize);
}

double LayoutScale() {
    return std::max(1.0, QApplication::font().pointSizeF() / kPointSize);
}

void UseApplicationFont() {
    // A platform theme such as qt6ct applies its settings from the event loop: let it do so
    // first, rather than over the program's font once the window shows.
    QCoreApplication::sendPostedEvents();
    const QFont font = ApplicationFont();
    QApplication::setFont(font);
    new FontKeeper(font);
}

}  // namespace quorvel
