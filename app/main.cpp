// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QIcon>
#include <optional>

#include "application_setup.h"
#ifdef QUORVEL_DISPLAY_GUARD  // where a session can be missing its display (app/CMakeLists.txt)
#include "display_guard.h"
#include "display_loss_report.h"
#endif
#include "quorvel_window.h"

// Passes Qt's message handling from one object to the next around the application's construction,
// then shows the window and returns the event loop's exit status.
int main(int argc, char* argv[]) {
#ifdef QUORVEL_DISPLAY_GUARD
    std::optional<quorvel::DisplayGuard> guard(std::in_place);
#endif
    QApplication app(argc, argv);
#ifdef QUORVEL_DISPLAY_GUARD
    // Ends first, so that the loss report saves the handler restored here.
    guard.reset();
    const quorvel::DisplayLossReport display_loss;
#endif

    quorvel::SetUpApplication();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/window-icon-64.png")));

    quorvel::Quorvel window;
    window.show();
    return QApplication::exec();
}
