// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace quorvel {

/// The places between a line's whole characters, left to right, where a field's view may start
/// or end.
class CharacterEdges {
  public:
    virtual ~CharacterEdges() = default;
    /// How many characters lie between the first place and the last.
    virtual int characters() const = 0;
    /// The x of place `index`, from 0 to characters(): never less than the one before.
    virtual qreal edge(int index) const = 0;
};

/// Which whole characters a field shows, from place `first` to place `end`, and on which sides
/// text is hidden (and a mark, `mark` wide, takes room in the field to say so).
struct ShownRun {
    int first = 0;
    int end = 0;
    bool hidden_before = false;
    bool hidden_after = false;
};

/// As many whole characters from place `first` on as fit `width`, room kept for the marks.
ShownRun RunFrom(const CharacterEdges& line, int first, qreal width, qreal mark);

/// The first place a field scrolled to `first` shows once place `cursor` is brought into view,
/// as a line edit scrolls: no further than it must, and never leaving room at the end unused.
int FirstToShow(const CharacterEdges& line, int first, int cursor, qreal width, qreal mark);

}  // namespace quorvel
