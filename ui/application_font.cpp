// SPDX-License-Identifier: GPL-3.0-or-later

#include "application_font.h"

#include <QApplication>
#include <QString>
#include <QtGlobal>
#include <memory>

#ifdef Q_OS_LINUX
#include <fontconfig/fontconfig.h>
#endif

namespace quorvel {
namespace {

constexpr int kPointSize = 9;

// Asks fontconfig, as the desktop itself would, which face it draws Simplified Chinese in,
// preferring Noto Sans CJK SC.
QString CjkFamily() {
#ifndef Q_OS_LINUX
    return {};
#else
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
#endif
}

}  // namespace

QFont ApplicationFont() {
    QFont font(CjkFamily(), kPointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void UseApplicationFont() {
    QApplication::setFont(ApplicationFont());
}

}  // namespace quorvel
