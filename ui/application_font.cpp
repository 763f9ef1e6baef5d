// SPDX-License-Identifier: GPL-3.0-or-later

#include "application_font.h"

#ifdef QUORVEL_USE_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <memory>
#endif

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>

#include "about_window.h"
#include "control_table.h"
#include "program_texts.h"
#include "quorvel_build_info.h"

namespace quorvel {
namespace {

constexpr int kPointSize = 9;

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

QFont AtPointSize(const QString& family) {
    QFont font(family, kPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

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

void UseApplicationFont() {
    QApplication::setFont(ApplicationFont());
}

}  // namespace quorvel
