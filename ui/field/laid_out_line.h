// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "whole_character_line.h"

class QTextLayout;

namespace quorvel {

/// A field's line laid out whole, once for each text and font, as one left-to-right paragraph:
/// joined scripts shape in context, and right-to-left text stands in the order its layout
/// gives it. Which whole characters (grapheme clusters) fit, where the caret stands, where a
/// click lands and what is drawn all come from this one layout. Its places are the edges of its
/// characters as drawn, left to right.
class LaidOutLine final : public CharacterEdges {
  public:
    LaidOutLine();
    /// `text` laid out in `font`. In a long text placed by glyphs, only the characters drawn
    /// within `reach` of the cursor at `near` are measured.
    LaidOutLine(const QString& text, const QFont& font, int near = 0, qreal reach = 512);
    ~LaidOutLine() override;
    LaidOutLine(LaidOutLine&&) noexcept;
    LaidOutLine& operator=(LaidOutLine&&) noexcept;

    const QString& text() const { return text_; }
    const QFont& font() const { return font_; }
    bool isNull() const { return layout_ == nullptr; }

    int characters() const override;
    qreal edge(int index) const override;

    /// Whether the places are the edges of the characters' glyphs, in the order the layout
    /// draws them (text written right to left, combining marks and joiners, letters joined in a
    /// ligature), rather than the cursor's places in the text's order.
    bool placedByGlyphs() const { return by_glyphs_; }
    /// Whether the characters measured include those around the cursor position `position`.
    bool measures(int position) const;
    /// Measures the characters around the cursor position `position` instead.
    void measureAround(int position);

    /// Where the cursor at `position` stands, and the place nearest it.
    qreal cursorX(int position) const;
    int placeOf(int position) const;
    /// The place nearest to `x`.
    int placeNear(qreal x) const;
    /// The cursor position at place `index`.
    int positionAt(int index) const;
    /// The cursor position nearest to `x`, between whole characters.
    int positionNear(qreal x) const;

    /// The whole character holding text position `position`: where it starts and ends.
    std::pair<int, int> characterAround(int position) const;
    /// Where the character drawn at `x` starts in the text, or -1 where none is (or none
    /// measured).
    int characterDrawnAt(qreal x) const;

    /// The characters wholly between places `first` and `end`, as the text holds them, and the
    /// spans from `from` to `to` in the text as drawn between those places, left to right.
    QString textBetween(int first, int end) const;
    struct Span {
        qreal left;
        qreal right;
    };
    std::vector<Span> spansBetween(int first, int end, int from, int to) const;
    /// The glyphs of the characters wholly between places `first` and `end`, where the layout
    /// puts them; their baseline at ascent().
    QList<QGlyphRun> glyphsBetween(int first, int end) const;
    qreal ascent() const;
    qreal height() const;

  private:
    struct Character {
        int from;
        int to;
        qreal left;
        qreal right;
        QList<QGlyphRun> glyphs;
    };
    int stop(int index) const { return stops_[static_cast<std::size_t>(index)]; }
    int characterAt(int position) const;
    // The characters placed by glyphs wholly between places `first` and `end`.
    std::vector<const Character*> charactersBetween(int first, int end) const;

    QString text_;
    QFont font_;
    std::unique_ptr<QTextLayout> layout_;
    std::vector<int> stops_;  // where each character starts in the text, and where the last ends
    bool by_glyphs_ = false;
    // Placed by the cursor: the x of each stop, asked of the layout as needed; NaN until then.
    mutable std::vector<qreal> edges_;
    // Placed by glyphs: the characters around the cursor, each with its span as drawn, and the
    // places those spans give.
    std::vector<Character> measured_;
    qreal reach_ = 0;
    bool measured_all_ = true;
    qreal measured_left_ = 0;  // else those drawn from here to there
    qreal measured_right_ = 0;
    std::vector<qreal> places_;
    // The glyphs last asked for, kept while the view stays.
    mutable int glyphs_first_ = -1;
    mutable int glyphs_end_ = -1;
    mutable QList<QGlyphRun> glyphs_;
};

}  // namespace quorvel
