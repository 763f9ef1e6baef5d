// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace quorvel {

/// The program's own texts: every entry of program_texts.h, the window title, the controls'
/// texts with the maker's credits, and the characters of a number. Typed text and Qt's own
/// texts (its context menu and buttons) are not among them.
QString ProgramTexts();

/// Whether the installed face `family`, alone, has a glyph for every character of `texts`.
bool CoversTexts(const QString& family, const QString& texts);

/// The family of the face built into the program, registered on first use.
QString BundledFamily();

/// At 9 points, the first of `candidates` that covers ProgramTexts(), else the bundled face.
QFont ChooseApplicationFont(const QStringList& candidates);

/// The 9-point face the windows are drawn in: the system's own choice for Simplified Chinese
/// (fontconfig's on Linux; Microsoft YaHei UI, then SimSun on Windows) where it covers the
/// program's texts, otherwise the bundled face.
QFont ApplicationFont();

/// Makes ApplicationFont() the font of the whole application.
void UseApplicationFont();

}  // namespace quorvel
