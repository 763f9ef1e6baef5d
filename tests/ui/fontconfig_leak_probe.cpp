// SPDX-License-Identifier: GPL-3.0-or-later

// Starts as the program does, fontconfig and all, then forgets a pattern on purpose: under
// LeakSanitizer, with the project's suppressions, that leak must be reported.

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <cstdio>

#include "application_font.h"

int main(int argc, char** argv) {
    const QApplication application(argc, argv);
    quorvel::UseApplicationFont();
    const FcPattern* forgotten =
        FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:lang=zh-cn"));
    std::puts(forgotten != nullptr ? "a pattern forgotten" : "fontconfig made no pattern");
}
