// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFontMetricsF>
#include <QString>
#include <vector>

namespace quorvel {

/// A line of text as a field lays it out, character by character (a character as the cursor
/// steps over it: a digit, an ideograph, a letter with its accents).
struct CharacterLine {
    QString text;
    std::vector<int> stops;    // where each character starts in `text`, and where the last ends
    std::vector<qreal> edges;  // the x of each stop, from 0 at the start of the text

    CharacterLine() = default;
    CharacterLine(const QString& text, const QFontMetricsF& metrics);

    /// The line for `changed`, this line's text with one stretch of it changed: only the
    /// characters around that stretch are measured again, so that a keystroke in a long text
    /// costs little more than in a short one.
    CharacterLine relaid(const QString& changed, const QFontMetricsF& metrics) const;

    int characters() const { return static_cast<int>(stops.size()) - 1; }
    /// The stop at text position `position`, or the last before it.
    int stopAt(int position) const;
};

/// Which whole characters a field shows, from stop `first` to stop `end`, and on which sides
/// text is hidden (and a mark, `mark` wide, takes room in the field to say so).
struct ShownRun {
    int first = 0;
    int end = 0;
    bool hidden_before = false;
    bool hidden_after = false;
};

/// As many whole characters from stop `first` on as fit `width`, room kept for the marks.
ShownRun RunFrom(const CharacterLine& line, int first, qreal width, qreal mark);

/// The first stop a field scrolled to `first` shows once stop `cursor` is brought into view, as
/// a line edit scrolls: no further than it must, and never leaving room at the end unused.
int FirstToShow(const CharacterLine& line, int first, int cursor, qreal width, qreal mark);

}  // namespace quorvel
