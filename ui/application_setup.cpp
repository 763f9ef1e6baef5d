// SPDX-License-Identifier: GPL-3.0-or-later

#include "application_setup.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "application_font.h"
#include "quorvel_build_info.h"

namespace quorvel {

void SetUpApplication() {
    QApplication::setApplicationName(build_info::kProductName);
    QApplication::setApplicationVersion(build_info::kVersion);
    QApplication::setOrganizationName(QString::fromUtf8(build_info::kMaker));
    QGuiApplication::setDesktopFileName(build_info::kApplicationId);

    // The window is Chinese on any system, so Qt's own texts are too; the translator lives as
    // long as the application.
    auto* qt_translator = new QTranslator(qApp);
    if (qt_translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                            QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qt_translator);
    UseApplicationFont();
}

}  // namespace quorvel
