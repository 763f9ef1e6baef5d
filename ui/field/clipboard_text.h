// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QClipboard>
#include <QString>

namespace quorvel {

/// What a paste found on a clipboard.
struct ClipboardText {
    enum class Outcome {
        Text,      // text to put in the field
        Nothing,   // no text: the clipboard is empty, holds something else, or its owner has gone
        NoAnswer,  // the program that holds it did not answer in time
    };
    Outcome outcome = Outcome::Nothing;
    QString text;  // for Text only; never empty then
};

/// The text of the clipboard `mode`. The program that owns it is asked what it offers once and,
/// only when it offers text, for the text: Qt waits its own timeout (five seconds on X11) for
/// every answer, so an owner that gave none is asked nothing more.
ClipboardText ReadClipboardText(QClipboard::Mode mode);

}  // namespace quorvel
