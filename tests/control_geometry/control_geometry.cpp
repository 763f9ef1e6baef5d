// SPDX-License-Identifier: GPL-3.0-or-later
// Prints where the main window's controls lie in its client area, in pixels, as shell
// assignments ("CLIENT_HEIGHT=236", "Command1_X=40", ...), so that scripts driving the real
// program on a display click what the window itself lays out rather than numbers of their own.
// It builds the window on the offscreen platform and shows nothing.

#include <QApplication>
#include <QMainWindow>
#include <QRect>
#include <QWidget>
#include <cstdio>

#include "quorvel_window.h"

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    quorvel::Quorvel window;
    const QWidget* client = window.centralWidget();
    const QSize client_size = client->minimumSize();
    std::printf("CLIENT_WIDTH=%d\nCLIENT_HEIGHT=%d\n", client_size.width(), client_size.height());
    for (const QWidget* control :
         client->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QByteArray name = control->objectName().toUtf8();
        if (name.isEmpty()) continue;
        const QRect place = control->geometry();
        std::printf("%s_X=%d\n%s_Y=%d\n%s_WIDTH=%d\n%s_HEIGHT=%d\n", name.constData(), place.x(),
                    name.constData(), place.y(), name.constData(), place.width(), name.constData(),
                    place.height());
    }
    return 0;
}
