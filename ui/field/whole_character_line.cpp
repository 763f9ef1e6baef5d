// SPDX-License-Identifier: GPL-3.0-or-later

#include "whole_character_line.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace quorvel {

namespace {

// Appends the characters of `text` from `from` to `to` to `stops` and `edges`, each measured
// alone: a field's numbers have no kerning, and the sum stays linear in a long paste's length.
void Measure(const QString& text, int from, int to, const QFontMetricsF& metrics,
             std::vector<int>& stops, std::vector<qreal>& edges) {
    const QString piece = text.mid(from, to - from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, piece);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= piece.size();
         next = graphemes.toNextBoundary()) {
        const int start = stops.back() - from;
        edges.push_back(edges.back() + metrics.horizontalAdvance(piece.mid(start, next - start)));
        stops.push_back(from + static_cast<int>(next));
    }
}

}  // namespace

CharacterLine::CharacterLine(const QString& line_text, const QFontMetricsF& metrics)
    : text(line_text) {
    stops.push_back(0);
    edges.push_back(0);
    Measure(text, 0, static_cast<int>(text.size()), metrics, stops, edges);
}

CharacterLine CharacterLine::relaid(const QString& changed, const QFontMetricsF& metrics) const {
    if (stops.empty()) return CharacterLine(changed, metrics);
    const auto old_length = static_cast<int>(text.size());
    const auto new_length = static_cast<int>(changed.size());
    // The stretch that differs: what the texts start and end with alike is kept.
    const int shorter = std::min(old_length, new_length);
    int same_start = 0;
    while (same_start < shorter && text[same_start] == changed[same_start]) ++same_start;
    int same_end = 0;
    while (same_end < shorter - same_start &&
           text[old_length - 1 - same_end] == changed[new_length - 1 - same_end])
        ++same_end;
    // A character more on either side: an accent typed joins the letter before it.
    const int first = std::max(0, stopAt(same_start) - 1);
    const auto after = std::lower_bound(stops.cbegin(), stops.cend(), old_length - same_end);
    const int last = std::min(characters(), static_cast<int>(after - stops.cbegin()) + 1);
    const int shift = new_length - old_length;

    CharacterLine line;
    line.text = changed;
    line.stops.assign(stops.cbegin(), stops.cbegin() + first + 1);
    line.edges.assign(edges.cbegin(), edges.cbegin() + first + 1);
    line.stops.reserve(stops.size() + static_cast<std::size_t>(std::max(shift, 0)));
    line.edges.reserve(line.stops.capacity());
    const auto at = [](auto& values, int index) { return values[static_cast<std::size_t>(index)]; };
    Measure(changed, at(stops, first), at(stops, last) + shift, metrics, line.stops, line.edges);
    const qreal moved = line.edges.back() - at(edges, last);
    for (int index = last + 1; index <= characters(); ++index) {
        line.stops.push_back(at(stops, index) + shift);
        line.edges.push_back(at(edges, index) + moved);
    }
    return line;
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
