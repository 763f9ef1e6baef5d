// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_loss_report.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMessageLogContext>
#include <QString>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "program_texts.h"

namespace quorvel {
namespace {

QtMessageHandler previous_handler = nullptr;
// Null on a platform other than X11. Qt logs from its own threads too.
std::atomic<xcb_connection_t*> connection{nullptr};
std::atomic_flag told = ATOMIC_FLAG_INIT;

// Recognised by the connection's state, not by Qt's words: once the X server has gone, every
// message Qt prints (the xcb plugin's "connection broke", Xlib's I/O error) is about that.
void ReportLoss(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    xcb_connection_t* x = connection.load();
    if (x != nullptr && xcb_connection_has_error(x) != 0) {
        if (!told.test_and_set()) {
            std::fprintf(stderr, "%s\n", text::kDisplayLost);
            std::fflush(stderr);
            // As Qt would next, but without tearing down windows on a connection that is gone.
            std::_Exit(EXIT_FAILURE);
        }
        return;
    }
    if (previous_handler != nullptr)
        previous_handler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

}  // namespace

DisplayLossReport::DisplayLossReport() {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        connection = x11->connection();
    previous_handler = qInstallMessageHandler(ReportLoss);
}

DisplayLossReport::~DisplayLossReport() {
    qInstallMessageHandler(previous_handler);
    connection = nullptr;
}

}  // namespace quorvel
