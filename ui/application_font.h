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

/// How much larger than 9 points the desktop asks interface text to be (qt6ct, the GTK or KDE
/// font settings through the platform theme, Windows' message font), never below 1.
double DesktopTextScale();

/// At 9 points times DesktopTextScale(), the first of `candidates` that covers
/// ProgramTexts(), else the bundled face.
QFont ChooseApplicationFont(const QStringList& candidates);

/// The face the windows are drawn in, at 9 points times DesktopTextScale(): the system's own
/// choice for Simplified Chinese (fontconfig's on Linux; Microsoft YaHei UI, then SimSun on
/// Windows) where it covers the program's texts, otherwise the bundled face.
QFont ApplicationFont();

/// How much larger than at 9 points the windows lay out their controls: the application font's
/// size over 9 points, never below 1, so that the layout grows with its text.
double LayoutScale();

/// Makes ApplicationFont() the font of the whole application, and keeps it so.
void UseApplicationFont();

}  // namespace quorvel
