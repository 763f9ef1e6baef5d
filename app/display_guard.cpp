// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_guard.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler previous_handler = nullptr;
std::vector<HeldMessage> held;

void HoldOrFail(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        // Without a display the platform plugin cannot start; that is all the user needs.
        std::fputs(
            "quorvel: 需要图形显示环境 (a graphical display is required; none could be "
            "opened)\n",
            stderr);
        std::_Exit(EXIT_FAILURE);
    }
    held.push_back({type, text});
}

}  // namespace

DisplayGuard::DisplayGuard() {
    previous_handler = qInstallMessageHandler(HoldOrFail);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_handler);
    for (const auto& [type, text] : std::exchange(held, {}))
        if (previous_handler != nullptr)
            previous_handler(type, QMessageLogContext(), text);
        else
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

}  // namespace quorvel
