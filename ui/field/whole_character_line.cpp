// SPDX-License-Identifier: GPL-3.0-or-later

#include "whole_character_line.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace quorvel {

CharacterLine::CharacterLine(const QString& line_text, const QFontMetricsF& metrics)
    : text(line_text) {
    stops.push_back(0);
    edges.push_back(0);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // Each character measured alone: a field's numbers have no kerning, and the sum stays
    // linear in the length of a long paste.
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= text.size();
         next = graphemes.toNextBoundary()) {
        const int start = stops.back();
        edges.push_back(edges.back() + metrics.horizontalAdvance(text.mid(start, next - start)));
        stops.push_back(static_cast<int>(next));
    }
}

int CharacterLine::stopAt(int position) const {
    const auto after = std::upper_bound(stops.cbegin(), stops.cend(), position);
    return std::max(0, static_cast<int>(after - stops.cbegin()) - 1);
}

namespace {

// The last stop from `first` on that ends within `room`; `first` itself when none does.
int LastFitting(const CharacterLine& line, int first, qreal room) {
    constexpr qreal kSlack = 1e-3;  // sums of advances that meet the width exactly
    int end = first;
    while (end < line.characters() && line.edges[end + 1] - line.edges[first] <= room + kSlack)
        ++end;
    return end;
}

}  // namespace

ShownRun RunFrom(const CharacterLine& line, int first, qreal width, qreal mark) {
    ShownRun run;
    run.first = std::clamp(first, 0, line.characters());
    run.hidden_before = run.first > 0;
    const qreal room = width - (run.hidden_before ? mark : 0);
    run.end = LastFitting(line, run.first, room);
    if (run.end < line.characters()) run.end = LastFitting(line, run.first, room - mark);
    run.hidden_after = run.end < line.characters();
    return run;
}

int FirstToShow(const CharacterLine& line, int first, int cursor, qreal width, qreal mark) {
    const int last = line.characters();
    cursor = std::clamp(cursor, 0, last);
    first = std::clamp(first, 0, last);
    if (cursor < first) first = cursor;
    while (first < cursor && RunFrom(line, first, width, mark).end < cursor) ++first;
    // Text shortened at its end: show more of its start rather than leave the field part empty.
    while (first > 0 && RunFrom(line, first - 1, width, mark).end == last) --first;
    return first;
}

}  // namespace quorvel
