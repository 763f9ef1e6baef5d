// SPDX-License-Identifier: GPL-3.0-or-later

#include "quiet_text_events.h"

#include <QAccessible>

namespace quorvel {

namespace {

const QObject* quiet_field = nullptr;
QAccessible::UpdateHandler next_handler = nullptr;

void PassOnUnlessQuiet(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (quiet_field != nullptr && event->object() == quiet_field &&
        (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved))
        return;
    if (next_handler != nullptr) {
        next_handler(event);
        return;
    }
    // No handler before this one: Qt's own way to the platform's bridge. (For a table's event
    // that way updates the table's model again; the program shows no table.)
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessQuiet);
}

}  // namespace

QuietTextEvents::QuietTextEvents(const QObject* field) : outer_(quiet_field) {
    static const bool installed = [] {
        next_handler = QAccessible::installUpdateHandler(PassOnUnlessQuiet);
        return true;
    }();
    static_cast<void>(installed);
    quiet_field = field;
}

QuietTextEvents::~QuietTextEvents() {
    quiet_field = outer_;
}

}  // namespace quorvel
