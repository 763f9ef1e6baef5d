// SPDX-License-Identifier: GPL-3.0-or-later

#include "whole_character_line.h"

#include <algorithm>

namespace quorvel {

namespace {

// The smallest index in [low, high] for which `holds` is true, `high` when none is below it:
// `holds` is false up to some index and true from it on. The search gallops out from `low`,
// since the answer is mostly near it and a place far along a long line costs more to find.
template <typename Holds>
int FirstHolding(int low, int high, Holds holds) {
    if (low >= high || holds(low)) return low;
    int step = 1;
    int below = low;  // known false
    while (below + step < high && !holds(below + step)) {
        below += step;
        step *= 2;
    }
    int above = std::min(below + step, high);  // true, or `high`
    while (above - below > 1) {
        const int middle = below + (above - below) / 2;
        (holds(middle) ? above : below) = middle;
    }
    return above;
}

// The last place from `first` on that ends within `room`; `first` itself when none does.
int LastFitting(const CharacterEdges& line, int first, qreal room) {
    constexpr qreal kSlack = 1e-3;  // sums of advances that meet the width exactly
    const qreal start = line.edge(first);
    const int beyond = FirstHolding(first + 1, line.characters() + 1, [&](int index) {
        return line.edge(index) - start > room + kSlack;
    });
    return beyond - 1;
}

}  // namespace

ShownRun RunFrom(const CharacterEdges& line, int first, qreal width, qreal mark) {
    ShownRun run;
    run.first = std::clamp(first, 0, line.characters());
    run.hidden_before = run.first > 0;
    const qreal room = width - (run.hidden_before ? mark : 0);
    run.end = LastFitting(line, run.first, room);
    if (run.end < line.characters()) run.end = LastFitting(line, run.first, room - mark);
    run.hidden_after = run.end < line.characters();
    return run;
}

int FirstToShow(const CharacterEdges& line, int first, int cursor, qreal width, qreal mark) {
    const int last = line.characters();
    cursor = std::clamp(cursor, 0, last);
    first = std::clamp(first, 0, last);
    const auto end_from = [&](int from) { return RunFrom(line, from, width, mark).end; };
    // From place 1 on a mark stands before the run, so how far a run reaches grows with its
    // start: the searches below may halve. Place 0, with no mark, is asked apart.
    if (cursor < first) first = cursor;
    if (first < cursor && !(first == 0 && end_from(0) >= cursor))
        first = FirstHolding(std::max(first, 1), cursor,
                             [&](int from) { return end_from(from) >= cursor; });
    // Text shortened at its end: show more of its start rather than leave the field part empty.
    if (first > 0 && end_from(first - 1) == last) {
        first = FirstHolding(1, first - 1, [&](int from) { return end_from(from) == last; });
        if (first == 1 && end_from(0) == last) first = 0;
    }
    return first;
}

}  // namespace quorvel
