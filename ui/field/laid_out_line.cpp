// SPDX-License-Identifier: GPL-3.0-or-later

#include "laid_out_line.h"

#include <QRawFont>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

namespace quorvel {

namespace {

// Text measured glyph by glyph costs the length of the line for each character: a paste longer
// than kMeasuredWhole characters has only those drawn within reach of the cursor measured,
// found every kMeasuredStep along the line, each with kMeasuredAround characters either side of
// it in the text.
constexpr int kMeasuredWhole = 256;
constexpr qreal kMeasuredStep = 8;
constexpr int kMeasuredAround = 16;
// Edges closer than this are one place: sums of advances meet again inexactly.
constexpr qreal kSlack = 1e-3;

// Whether each character of `text` is drawn apart, in the text's order, so that the cursor's
// places in it are the edges of its glyphs: a number, Latin letters and Chinese, but not text
// written right to left, combining marks or joiners. Letters may still join in a ligature (the
// fi of office), which the line's glyphs then tell.
bool DrawnApart(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t code = c.unicode();
        return (code >= 0x20 && code < 0x7f) || (code >= 0xa0 && code <= 0xff) ||
               (code >= 0x3000 && code <= 0x303f) || (code >= 0x3400 && code <= 0x4dbf) ||
               (code >= 0x4e00 && code <= 0x9fff) || (code >= 0xff00 && code <= 0xffef);
    });
}

// Whether `text` holds a letter that may join the next in a ligature: any but the exponent's.
bool MayLigate(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.isLetter() && c != u'e' && c != u'E'; });
}

}  // namespace

LaidOutLine::LaidOutLine() = default;
LaidOutLine::~LaidOutLine() = default;
LaidOutLine::LaidOutLine(LaidOutLine&&) noexcept = default;
LaidOutLine& LaidOutLine::operator=(LaidOutLine&&) noexcept = default;

LaidOutLine::LaidOutLine(const QString& text, const QFont& font, int near, qreal reach)
    : text_(text), font_(font), layout_(std::make_unique<QTextLayout>(text, font)), reach_(reach) {
    // One line, never wrapped, left to right as a field's paragraph is.
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) line.setNumColumns(static_cast<int>(text.size()));
    layout_->endLayout();

    stops_.push_back(0);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype next = graphemes.toNextBoundary(); next > 0 && next <= text.size();
         next = graphemes.toNextBoundary())
        stops_.push_back(static_cast<int>(next));
    by_glyphs_ = !DrawnApart(text);
    if (!by_glyphs_ && MayLigate(text) && line.isValid()) {
        qsizetype glyphs = 0;
        for (const QGlyphRun& run : line.glyphRuns()) glyphs += run.glyphIndexes().size();
        by_glyphs_ = glyphs != static_cast<qsizetype>(stops_.size()) - 1;
    }
    if (by_glyphs_) {
        measureAround(near);
    } else {
        edges_.assign(stops_.size(), std::numeric_limits<qreal>::quiet_NaN());
        edges_.front() = 0;
    }
}

int LaidOutLine::characters() const {
    if (isNull()) return 0;
    return static_cast<int>(by_glyphs_ ? places_.size() : stops_.size()) - 1;
}

qreal LaidOutLine::edge(int index) const {
    const auto at = static_cast<std::size_t>(index);
    if (by_glyphs_) return places_[at];
    if (std::isnan(edges_[at])) edges_[at] = layout_->lineAt(0).cursorToX(stops_[at]);
    return edges_[at];
}

int LaidOutLine::characterAt(int position) const {
    const auto after = std::upper_bound(stops_.cbegin(), stops_.cend(), position);
    return std::max(0, static_cast<int>(after - stops_.cbegin()) - 1);
}

std::pair<int, int> LaidOutLine::characterAround(int position) const {
    const int index = characterAt(position);
    const int last = static_cast<int>(stops_.size()) - 1;
    return {stop(index), stop(std::min(index + 1, last))};
}

int LaidOutLine::characterDrawnAt(qreal x) const {
    if (characters() == 0) return -1;
    if (!by_glyphs_) {
        if (x < edge(0) || x >= edge(characters())) return -1;
        // The last character starting at or before `x`: one drawn as nothing starts no wider.
        int low = 0;
        int high = characters() - 1;
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            if (edge(middle) <= x)
                low = middle;
            else
                high = middle - 1;
        }
        return stop(low);
    }
    for (const Character& character : measured_)
        if (character.left <= x && x < character.right) return character.from;
    return -1;
}

bool LaidOutLine::measures(int position) const {
    if (!by_glyphs_ || measured_all_) return true;
    const qreal x = cursorX(position);
    return x >= measured_left_ + reach_ / 2 && x <= measured_right_ - reach_ / 2;
}

void LaidOutLine::measureAround(int position) {
    if (!by_glyphs_) return;
    const int last = static_cast<int>(stops_.size()) - 1;
    const QTextLine line = layout_->lineAt(0);
    // The characters drawn near the cursor, found by where they are drawn: those side by side
    // on the screen may stand far apart in the text, where right-to-left runs meet.
    std::vector<bool> wanted(static_cast<std::size_t>(last), false);
    const auto want_around = [&](int position_near) {
        const int at = characterAt(position_near);
        for (int index = std::max(0, at - kMeasuredAround);
             index < std::min(last, at + kMeasuredAround); ++index)
            wanted[static_cast<std::size_t>(index)] = true;
    };
    measured_all_ = last <= kMeasuredWhole;
    if (measured_all_) {
        wanted.assign(wanted.size(), true);
    } else {
        const qreal x = cursorX(position);
        measured_left_ = x - reach_;
        measured_right_ = x + reach_;
        want_around(position);
        for (qreal at = measured_left_; at <= measured_right_; at += kMeasuredStep)
            want_around(line.xToCursor(at, QTextLine::CursorBetweenCharacters));
    }
    measured_.clear();
    places_.clear();
    for (int index = 0; index < last; ++index) {
        if (!wanted[static_cast<std::size_t>(index)]) continue;
        Character character{stop(index), stop(index + 1), 0, 0, {}};
        character.glyphs = line.glyphRuns(character.from, character.to - character.from);
        qreal left = std::numeric_limits<qreal>::max();
        qreal right = std::numeric_limits<qreal>::lowest();
        for (const QGlyphRun& run : character.glyphs) {
            const QList<QPointF> positions = run.positions();
            const QList<QPointF> advances =
                run.rawFont().advancesForGlyphIndexes(run.glyphIndexes());
            for (qsizetype i = 0; i < positions.size() && i < advances.size(); ++i) {
                left = std::min(left, positions[i].x());
                right = std::max(right, positions[i].x() + advances[i].x());
            }
        }
        if (left > right) left = right = line.cursorToX(character.from);  // drawn as nothing
        character.left = left;
        character.right = right;
        measured_.push_back(std::move(character));
    }
    // A glyph's advance as its face gives it is not always the room the layout gives it: a
    // kerned pair overlaps, joined letters stand apart, a mark's advance is set aside. Each
    // character ends where the next one along the line starts, the last where the line does,
    // so that no place falls inside a glyph; a ligature's letters keep their one span.
    std::vector<Character*> by_left;
    for (Character& character : measured_)
        if (character.right > character.left + kSlack) by_left.push_back(&character);
    std::sort(by_left.begin(), by_left.end(),
              [](const Character* a, const Character* b) { return a->left < b->left; });
    for (std::size_t i = 0; i < by_left.size(); ++i) {
        std::size_t next = i + 1;
        while (next < by_left.size() && by_left[next]->left <= by_left[i]->left + kSlack) ++next;
        if (next < by_left.size())
            by_left[i]->right = by_left[next]->left;
        else if (measured_all_)
            by_left[i]->right = line.naturalTextWidth();
    }
    for (const Character& character : measured_) {
        places_.push_back(character.left);
        places_.push_back(character.right);
    }
    // What is not measured lies somewhere up to the line's ends, further than a view reaches.
    if (!measured_all_) {
        places_.push_back(0);
        places_.push_back(line.naturalTextWidth());
    }
    if (places_.empty()) places_.push_back(0);
    std::sort(places_.begin(), places_.end());
    places_.erase(std::unique(places_.begin(), places_.end(),
                              [](qreal a, qreal b) { return b - a <= kSlack; }),
                  places_.end());
    glyphs_first_ = glyphs_end_ = -1;
}

qreal LaidOutLine::cursorX(int position) const {
    if (isNull() || text_.isEmpty()) return 0;
    return layout_->lineAt(0).cursorToX(position);
}

int LaidOutLine::placeOf(int position) const {
    return by_glyphs_ ? placeNear(cursorX(position)) : characterAt(position);
}

int LaidOutLine::placeNear(qreal x) const {
    // The first place at or past `x`, or the one before where that is nearer.
    int low = 0;
    int high = characters();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (edge(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    if (low > 0 && x - edge(low - 1) < edge(low) - x) --low;
    return low;
}

int LaidOutLine::positionAt(int index) const {
    return by_glyphs_ ? positionNear(edge(index)) : stop(index);
}

int LaidOutLine::positionNear(qreal x) const {
    if (isNull() || text_.isEmpty()) return 0;
    const int position = layout_->lineAt(0).xToCursor(x, QTextLine::CursorBetweenCharacters);
    return stop(characterAt(position));
}

std::vector<const LaidOutLine::Character*> LaidOutLine::charactersBetween(int first,
                                                                          int end) const {
    std::vector<const Character*> between;
    const qreal left = edge(first) - kSlack;
    const qreal right = edge(end) + kSlack;
    for (const Character& character : measured_)
        if (character.left >= left && character.right <= right) between.push_back(&character);
    return between;
}

QString LaidOutLine::textBetween(int first, int end) const {
    if (!by_glyphs_) return text_.mid(stop(first), stop(end) - stop(first));
    QString between;
    for (const Character* character : charactersBetween(first, end))
        between += QStringView(text_).mid(character->from, character->to - character->from);
    return between;
}

std::vector<LaidOutLine::Span> LaidOutLine::spansBetween(int first, int end, int from,
                                                         int to) const {
    std::vector<Span> spans;
    if (from >= to) return spans;
    if (!by_glyphs_) {
        const int left = std::max(first, characterAt(from));
        const int right = std::min(end, characterAt(to));
        if (left < right) spans.push_back({edge(left), edge(right)});
        return spans;
    }
    for (const Character* character : charactersBetween(first, end))
        if (character->from >= from && character->to <= to)
            spans.push_back({character->left, character->right});
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.left < b.left; });
    // Neighbours drawn side by side are one span: a selection is one band across them.
    std::vector<Span> joined;
    for (const Span& span : spans) {
        if (!joined.empty() && span.left <= joined.back().right + kSlack)
            joined.back().right = std::max(joined.back().right, span.right);
        else
            joined.push_back(span);
    }
    return joined;
}

QList<QGlyphRun> LaidOutLine::glyphsBetween(int first, int end) const {
    if (first == glyphs_first_ && end == glyphs_end_) return glyphs_;
    glyphs_.clear();
    if (!by_glyphs_) {
        if (stop(first) < stop(end))
            glyphs_ = layout_->lineAt(0).glyphRuns(stop(first), stop(end) - stop(first));
    } else {
        // One run for each face, as a line's own are: each run drawn costs more than its glyphs.
        // The two letters of a ligature both have its one glyph, which is drawn once: a glyph
        // at a place is drawn as often as the character holding it most often has it.
        using Glyph = std::tuple<qsizetype, quint32, qreal, qreal>;
        std::map<Glyph, int> drawn;
        for (const Character* character : charactersBetween(first, end)) {
            std::map<Glyph, int> own;
            for (const QGlyphRun& run : character->glyphs) {
                auto same_face =
                    std::find_if(glyphs_.begin(), glyphs_.end(), [&run](const QGlyphRun& kept) {
                        return kept.rawFont() == run.rawFont() && kept.flags() == run.flags();
                    });
                if (same_face == glyphs_.end()) {
                    glyphs_ << run;
                    glyphs_.back().setGlyphIndexes({});
                    glyphs_.back().setPositions({});
                    same_face = glyphs_.end() - 1;
                }
                const qsizetype face = same_face - glyphs_.begin();
                QList<quint32> indexes = same_face->glyphIndexes();
                QList<QPointF> positions = same_face->positions();
                const QList<quint32> adding = run.glyphIndexes();
                const QList<QPointF> places = run.positions();
                for (qsizetype i = 0; i < adding.size() && i < places.size(); ++i) {
                    const Glyph glyph{face, adding[i], places[i].x(), places[i].y()};
                    if (++own[glyph] <= drawn[glyph]) continue;
                    indexes << adding[i];
                    positions << places[i];
                }
                same_face->setGlyphIndexes(indexes);
                same_face->setPositions(positions);
            }
            for (const auto& [glyph, times] : own) drawn[glyph] = std::max(drawn[glyph], times);
        }
    }
    glyphs_first_ = first;
    glyphs_end_ = end;
    return glyphs_;
}

qreal LaidOutLine::ascent() const {
    return isNull() || layout_->lineCount() == 0 ? 0 : layout_->lineAt(0).ascent();
}

qreal LaidOutLine::height() const {
    return isNull() || layout_->lineCount() == 0 ? 0 : layout_->lineAt(0).height();
}

}  // namespace quorvel
