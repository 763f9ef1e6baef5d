// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipboard_text.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

namespace quorvel {
namespace {

// An owner that answers at all answers within milliseconds; an empty answer this late is Qt
// giving up on one that did not (X11: Qt's five seconds). Either way the user has waited.
constexpr qint64 kNoAnswerMilliseconds = 2000;

}  // namespace

ClipboardText ReadClipboardText(QClipboard::Mode mode) {
    QElapsedTimer asking;
    asking.start();
    ClipboardText got;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    // formats() asks the owner once and keeps its answer, which hasText() then reads; only an
    // owner that answered is asked for the text.
    if (data != nullptr && !data->formats().isEmpty() && data->hasText()) got.text = data->text();
    if (!got.text.isEmpty())
        got.outcome = ClipboardText::Outcome::Text;
    else if (asking.elapsed() >= kNoAnswerMilliseconds)
        got.outcome = ClipboardText::Outcome::NoAnswer;
    return got;
}

}  // namespace quorvel
