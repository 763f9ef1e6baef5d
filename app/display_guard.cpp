// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_guard.h"

#include <QMessageLogContext>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "program_texts.h"

namespace quorvel {
namespace {

// A message with where it came from; the pointers name static strings in Qt and its plugins,
// which outlive the guard.
struct HeldMessage {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

// How a windowing plugin says that it found no display to talk to. Anything else that stops
// Qt from starting is reported in Qt's own words.
struct DisplayFailure {
    const char* category;  // null for a message logged without one
    const char* text_start;
};
constexpr DisplayFailure kDisplayFailures[] = {
    {"qt.qpa.xcb", "could not connect to display"},
    // The Wayland plugin says it with qErrnoWarning, which gives no category.
    {nullptr, "Failed to create wl_display"},
};

// The category in which Qt says which platform plugin it could not find or load; a start-up
// that fails after one of its messages failed for want of a working plugin.
constexpr char kPluginCategory[] = "qt.qpa.plugin";

bool SameCategory(const char* logged, const char* expected) {
    if (logged == nullptr || expected == nullptr) return logged == expected;
    return std::strcmp(logged, expected) == 0;
}

QtMessageHandler previous_handler = nullptr;
// Qt may log from its own threads (the X connection's reader, D-Bus) while the application
// starts.
std::mutex held_mutex;
std::vector<HeldMessage> held;
bool holding = false;  // false once the guard has ended, for a thread already in the handler

std::vector<HeldMessage> TakeHeld(bool hold_on) {
    const std::lock_guard lock(held_mutex);
    holding = hold_on;
    return std::exchange(held, {});
}

bool SaysNoDisplay(const HeldMessage& message) {
    const QByteArray text = message.text.toUtf8();
    for (const auto& [category, text_start] : kDisplayFailures)
        if (SameCategory(message.category, category) && text.startsWith(text_start)) return true;
    return false;
}

// The platform plugins Qt's fatal message lists, as it lists them ("xcb, offscreen"); empty
// when it lists none.
QString AvailablePlugins(const QString& fatal_message) {
    const QString lead = QStringLiteral("Available platform plugins are: ");
    const qsizetype start = fatal_message.indexOf(lead);
    if (start < 0) return {};
    QString plugins = fatal_message.mid(start + lead.size()).section(QLatin1Char('\n'), 0, 0);
    if (plugins.endsWith(QLatin1Char('.'))) plugins.chop(1);
    return plugins.trimmed();
}

bool FromPluginLoader(const HeldMessage& message) {
    return message.type != QtDebugMsg && SameCategory(message.category, kPluginCategory);
}

void PassOn(const HeldMessage& message) {
    const QMessageLogContext context(message.file, message.line, message.function,
                                     message.category);
    if (previous_handler != nullptr)
        previous_handler(message.type, context, message.text);
    else
        std::fprintf(stderr, "%s\n", qUtf8Printable(message.text));
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    HeldMessage message{type, context.file, context.line, context.function, context.category, text};
    if (type != QtFatalMsg) {
        {
            const std::lock_guard lock(held_mutex);
            if (holding) {
                held.push_back(std::move(message));
                return;
            }
        }
        PassOn(message);
        return;
    }
    const std::vector<HeldMessage> before = TakeHeld(false);
    bool no_display = false;
    bool no_plugin = false;
    for (const HeldMessage& earlier : before) {
        no_display = no_display || SaysNoDisplay(earlier);
        no_plugin = no_plugin || FromPluginLoader(earlier);
    }
    if (no_display) {
        // Qt's paragraph about reinstalling would only mislead: nothing is broken but the
        // session.
        std::fprintf(stderr, "%s\n", text::kNoDisplay);
    } else if (no_plugin) {
        // What the user asked Qt to tell (QT_DEBUG_PLUGINS, logging rules), then one line: a
        // plugin named in the environment is a setting to mend, a missing default one a broken
        // installation.
        for (const HeldMessage& earlier : before)
            if (earlier.type == QtDebugMsg) PassOn(earlier);
        const QString asked = qEnvironmentVariable("QT_QPA_PLATFORM");
        const QString available = AvailablePlugins(text);
        if (asked.isEmpty() || available.isEmpty())
            std::fprintf(stderr, "%s\n", text::kNoPlatformPlugin);
        else
            std::fprintf(stderr, "%s\n",
                         qUtf8Printable(
                             QString::fromUtf8(text::kPlatformPluginAsked).arg(asked, available)));
    } else {
        for (const HeldMessage& earlier : before) PassOn(earlier);
        // Printed as a critical message: Qt's own handling of a fatal one would abort.
        message.type = QtCriticalMsg;
        PassOn(message);
    }
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

}  // namespace

DisplayGuard::DisplayGuard() {
    TakeHeld(true);
    previous_handler = qInstallMessageHandler(HoldOrFail);
}

DisplayGuard::~DisplayGuard() {
    qInstallMessageHandler(previous_handler);
    for (const HeldMessage& message : TakeHeld(false)) PassOn(message);
}

}  // namespace quorvel
