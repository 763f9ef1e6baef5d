// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the windows put their controls, in pixels, as shell assignments, so that scripts
// driving the real program on a display click what the windows themselves lay out rather than
// numbers of their own:
//   CLIENT_WIDTH, CLIENT_HEIGHT      the main window's client area (below its menu bar)
//   Command1_X, _Y, _WIDTH, _HEIGHT  each of its controls, in the client area
//   MENU_ABOUT_X, _Y, ...             the 关于 menu item, in the client area (so Y < 0)
//   ABOUT_CLIENT_WIDTH, ABOUT_CLIENT_HEIGHT, ABOUT_Command1_X, ...  the same for the About window
// It builds the windows on the offscreen platform and shows nothing on a display.

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QRect>
#include <QWidget>
#include <cstdio>

#include "about_window.h"
#include "application_font.h"
#include "program_texts.h"
#include "quorvel_window.h"

namespace {

void PrintPlace(const QString& name, const QRect& place) {
    const QByteArray key = name.toUtf8();
    std::printf("%s_X=%d\n%s_Y=%d\n%s_WIDTH=%d\n%s_HEIGHT=%d\n", key.constData(), place.x(),
                key.constData(), place.y(), key.constData(), place.width(), key.constData(),
                place.height());
}

// The named controls on `client`, each under `prefix` and its object name.
void PrintControls(const QString& prefix, const QWidget& client) {
    for (const QWidget* control :
         client.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!control->objectName().isEmpty())
            PrintPlace(prefix + control->objectName(), control->geometry());
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::UseApplicationFont();  // as the program draws, so that the menu bar is as high

    quorvel::Quorvel window;
    window.show();  // lays out the menu bar and the client area
    const QWidget* client = window.centralWidget();
    std::printf("CLIENT_WIDTH=%d\nCLIENT_HEIGHT=%d\n", client->width(), client->height());
    PrintControls(QString(), *client);
    const QMenuBar* bar = window.menuBar();
    for (QAction* action : bar->actions()) {
        if (action->objectName() != QString::fromUtf8(quorvel::text::kAbout)) continue;
        const QRect item = bar->actionGeometry(action);
        const QPoint offset = client->mapFrom(&window, bar->mapTo(&window, QPoint(0, 0)));
        PrintPlace(QStringLiteral("MENU_ABOUT"), item.translated(offset));
    }

    quorvel::Form1 about;
    std::printf("ABOUT_CLIENT_WIDTH=%d\nABOUT_CLIENT_HEIGHT=%d\n", about.width(), about.height());
    PrintControls(QStringLiteral("ABOUT_"), about);
    return 0;
}
