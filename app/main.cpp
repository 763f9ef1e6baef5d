// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <optional>

#include "application_font.h"
#ifdef QUORVEL_DISPLAY_GUARD  // where a session can be missing its display (app/CMakeLists.txt)
#include "display_guard.h"
#include "display_loss_report.h"
#endif
#include "quorvel_build_info.h"
#include "quorvel_window.h"

int main(int argc, char* argv[]) {
#ifdef QUORVEL_DISPLAY_GUARD
    std::optional<quorvel::DisplayGuard> guard(std::in_place);
#endif
    QApplication app(argc, argv);
#ifdef QUORVEL_DISPLAY_GUARD
    guard.reset();
    const quorvel::DisplayLossReport display_loss;
#endif

    QApplication::setApplicationName(quorvel::build_info::kProductName);
    QApplication::setApplicationVersion(quorvel::build_info::kVersion);
    QApplication::setOrganizationName(QString::fromUtf8(quorvel::build_info::kMaker));
    QGuiApplication::setDesktopFileName(quorvel::build_info::kApplicationId);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/window-icon-64.png")));

    // Qt's own texts (context menus, standard buttons) in Simplified Chinese, whatever the locale.
    QTranslator qt_translator;
    if (qt_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                           QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt_translator);
    quorvel::UseApplicationFont();

    quorvel::Quorvel window;
    window.show();
    return QApplication::exec();
}
