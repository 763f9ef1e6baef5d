// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the windows draw, whole on the screen. Each control is grabbed as it paints itself
// and compared with its text drawn freely, without any clip, in the same font, at the place
// where the grab shows it: ink the free drawing has and the grab lacks is a cut text, and ink
// the grab has beyond it is a mark, or a piece of a glyph that should not be there. The
// style, the scale and the desktop's font come from the environment the suite runs in
// (QT_STYLE_OVERRIDE, QT_SCALE_FACTOR, QT_QPA_PLATFORMTHEME; on Windows the display's DPI and
// the message font), so that one suite checks them all; QUORVEL_TEST_POINT_SIZE tells it the
// size that desktop asks for.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "application_font.h"
#include "calculation.h"
#include "field/number_field.h"
#include "program_texts.h"
#include "quorvel_window.h"
#include "window_test_support.h"

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace quorvel;
using namespace quorvel::test_support;

namespace {

// How strongly each pixel shows a text's ink, from 0 (none) to 1 (the text's own colour).
struct InkMap {
    int width = 0;
    int height = 0;
    std::vector<float> ink;

    float at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0.0F;
        return ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// A strong pixel of the free drawing, and what the control must show of it, at least, not to
// have lost it. Between them lie the edges that anti-aliasing draws a little differently at
// another fraction of a pixel.
constexpr float kStrong = 0.5F;
constexpr float kShown = 0.15F;

// The ink of `drawn` over `bare`, the same control drawn with its text transparent, measured
// along the way from the background's colour to the text's (either of `colours`: a selection
// draws its own). Where the background is as dark as the text (a frame, a focus mark), no text
// can be seen, and no ink is counted.
InkMap InkOver(const QImage& drawn, const QImage& bare, const QList<QColor>& colours) {
    InkMap map{drawn.width(), drawn.height(), {}};
    map.ink.resize(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
    const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage b = bare.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < map.height; ++y) {
        for (int x = 0; x < map.width; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            float ink = 0.0F;
            for (const QColor& text : colours) {
                const float dr = static_cast<float>(text.red() - qRed(q));
                const float dg = static_cast<float>(text.green() - qGreen(q));
                const float db = static_cast<float>(text.blue() - qBlue(q));
                const float contrast = dr * dr + dg * dg + db * db;
                if (contrast < 64.0F * 64.0F) continue;
                ink = std::max(ink, (static_cast<float>(qRed(p) - qRed(q)) * dr +
                                     static_cast<float>(qGreen(p) - qGreen(q)) * dg +
                                     static_cast<float>(qBlue(p) - qBlue(q)) * db) /
                                        contrast);
            }
            map.ink[static_cast<std::size_t>(y * map.width + x)] = std::clamp(ink, 0.0F, 1.0F);
        }
    }
    return map;
}

// The text as `widget` would draw it with no clip at all, `phase` device pixels right and
// down of `origin`: its coverage is its ink. `width` wraps or squeezes it as the control does.
struct FreeText {
    QString text;
    QFont font;
    int flags = Qt::AlignLeft | Qt::AlignTop;
    qreal wrap_width = 0;     // a word-wrapped label's width; 0: one line
    qreal squeeze_width = 0;  // drawn squeezed into this width, as a read-out's placeholder
    QColor pen = Qt::black;
    QColor paper = Qt::white;
    // A field draws from its line laid out whole: the glyphs of `line` standing wholly from
    // `left` to `right`, and those from `split` on, right of its caret, `gap` further right.
    QString line;
    qreal left = 0;
    qreal right = 0;
    qreal split = 0;
    qreal gap = 0;
};

// The glyphs a field's view of its line holds, laid out here afresh, with (0, 0) the top left
// of what it shows.
void DrawFromLine(QPainter& painter, const FreeText& free) {
    QTextLayout layout(free.line, free.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine().setNumColumns(static_cast<int>(free.line.size()));
    layout.endLayout();
    constexpr qreal kSlack = 1e-3;
    for (const QGlyphRun& run : layout.lineAt(0).glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(indexes);
        QList<quint32> kept;
        QList<QPointF> placed;
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            const qreal x = positions[i].x();
            if (x < free.left - kSlack || x + advances[i].x() > free.right + kSlack) continue;
            kept << indexes[i];
            placed << positions[i] +
                          QPointF(x >= free.split - kSlack ? free.gap - free.left : -free.left, 0);
        }
        QGlyphRun shown = run;
        shown.setGlyphIndexes(kept);
        shown.setPositions(placed);
        if (!kept.isEmpty()) painter.drawGlyphRun(QPointF(), shown);
    }
}

InkMap Draw(const FreeText& free, qreal ratio, QPointF phase) {
    const QFontMetricsF metrics(free.font);
    const QRectF bounds =
        free.wrap_width > 0 ? metrics.boundingRect(QRectF(0, 0, free.wrap_width, 1e6),
                                                   free.flags | Qt::TextWordWrap, free.text)
        : !free.line.isEmpty()
            ? QRectF(0, 0, free.right - free.left + free.gap, metrics.height())
            : QRectF(0, 0, metrics.horizontalAdvance(free.text) + free.gap, metrics.height());
    constexpr int kMargin = 4;
    const QSize logical(static_cast<int>(std::ceil(bounds.width() + 2 * bounds.x())) + 2 * kMargin,
                        static_cast<int>(std::ceil(bounds.height())) + 2 * kMargin);
    // Opaque, as a window draws its texts: on a transparent image some font engines anti-alias
    // differently.
    QImage image(logical * ratio + QSize(2, 2), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(free.paper);
    {
        QPainter painter(&image);
        painter.setFont(free.font);
        painter.setPen(free.pen);
        painter.translate(kMargin + phase.x() / ratio, kMargin + phase.y() / ratio);
        // Squeezed as the read-out does it, from the whole-pixel advance.
        const qreal natural = QFontMetrics(free.font).horizontalAdvance(free.text);
        if (free.squeeze_width > 0 && natural > free.squeeze_width)
            painter.scale(free.squeeze_width / natural, 1.0);
        const int wrap = free.wrap_width > 0 ? Qt::TextWordWrap : 0;
        const qreal width = free.wrap_width > 0 ? free.wrap_width : natural;
        const QRectF box(0, 0, width, bounds.height() + bounds.y() + metrics.height());
        if (!free.line.isEmpty())
            DrawFromLine(painter, free);
        else
            painter.drawText(box, free.flags | wrap | Qt::TextDontClip, free.text);
    }
    const float paper = static_cast<float>(qGray(free.paper.rgb()));
    const float reach = static_cast<float>(qGray(free.pen.rgb())) - paper;
    InkMap map{image.width(), image.height(), {}};
    map.ink.resize(static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height));
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            map.ink[static_cast<std::size_t>(y * map.width + x)] = std::clamp(
                (static_cast<float>(qGray(image.pixel(x, y))) - paper) / reach, 0.0F, 1.0F);
    return map;
}

QRect InkBox(const InkMap& map) {
    QRect box;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.at(x, y) >= kStrong) box |= QRect(x, y, 1, 1);
    return box;
}

// What the comparison of one control found.
struct Seen {
    int missing = 0;    // strong pixels of the free drawing the control lacks
    int ink_rows = 0;   // the height of the control's ink, in device pixels
    int free_rows = 0;  // the height of the free drawing's ink
    bool any_ink = false;
    // Strong ink of the control that no ink of the free drawing explains, left of it, right
    // of it, and within its span, in the control's device pixels.
    QRect extra_before;
    QRect extra_after;
    QRect extra_within;
    QRect text_box;  // the matched free drawing's strong ink, in the control's pixels
};

// The strong pixels of `reference`, laid at (dx, dy) over `control`, that the control lacks.
// Each run of columns with strong ink (a glyph, or a part of one) may sit a pixel left or right of
// where the line as a whole matches, as a font engine may place glyphs; rows may not, so that
// a line cut at its top or bottom, or crossed by a frame, cannot hide.
int Lacking(const InkMap& reference, const InkMap& control, int dx, int dy) {
    int missing = 0;
    for (int x0 = 0; x0 < reference.width;) {
        const auto inked = [&reference](int x) {
            for (int y = 0; y < reference.height; ++y)
                if (reference.at(x, y) >= kStrong) return true;
            return false;
        };
        if (!inked(x0)) {
            ++x0;
            continue;
        }
        int x1 = x0;
        while (x1 < reference.width && inked(x1)) ++x1;
        int fewest = std::numeric_limits<int>::max();
        for (int shift = -1; shift <= 1; ++shift) {
            int lacking = 0;
            for (int y = 0; y < reference.height; ++y)
                for (int x = x0; x < x1; ++x)
                    if (reference.at(x, y) >= kStrong &&
                        control.at(x + dx + shift, y + dy) < kShown)
                        ++lacking;
            fewest = std::min(fewest, lacking);
        }
        missing += fewest;
        x0 = x1;
    }
    return missing;
}

// The control's strong ink, laid at (dx, dy) against `reference`, that lies a pixel or more
// from any ink the reference has: a mark, a stray glyph, part of one cut at the edge.
void ExtraInk(const InkMap& reference, const InkMap& control, int dx, int dy, Seen& seen) {
    seen.extra_before = seen.extra_after = seen.extra_within = QRect();
    QRect span = InkBox(reference).translated(dx, dy);
    seen.text_box = span;
    // A view of blanks alone: its marks are told apart by the half of the control they are in.
    if (span.isEmpty()) span = QRect(control.width / 2, 0, 0, control.height);
    for (int y = 0; y < control.height; ++y) {
        for (int x = 0; x < control.width; ++x) {
            if (control.at(x, y) < kStrong) continue;
            bool explained = false;
            for (int ry = y - 1; ry <= y + 1 && !explained; ++ry)
                for (int rx = x - 1; rx <= x + 1 && !explained; ++rx)
                    explained = reference.at(rx - dx, ry - dy) >= kShown;
            if (explained) continue;
            QRect& side = x < span.left()    ? seen.extra_before
                          : x > span.right() ? seen.extra_after
                                             : seen.extra_within;
            side |= QRect(x, y, 1, 1);
        }
    }
}

// Lays the free drawing over the control's ink where they match best, whole pixels apart at
// three fractions of a pixel, and counts what the control lacks there.
Seen Compare(const InkMap& control, const FreeText& free, qreal ratio) {
    Seen seen;
    const QRect shown = InkBox(control);
    seen.ink_rows = shown.height();
    if (shown.isEmpty()) {
        seen.free_rows = InkBox(Draw(free, ratio, {})).height();
        seen.missing = std::numeric_limits<int>::max();
        return seen;
    }
    seen.any_ink = true;
    double best = std::numeric_limits<double>::max();
    struct {
        InkMap reference;
        int dx = 0;
        int dy = 0;
    } matched;
    for (int fy = 0; fy < 3; ++fy) {
        for (int fx = 0; fx < 3; ++fx) {
            const InkMap reference = Draw(free, ratio, QPointF(fx / 3.0, fy / 3.0));
            const QRect whole = InkBox(reference);
            seen.free_rows = std::max(seen.free_rows, whole.height());
            // A clip only takes ink away, so the free drawing's box holds the control's; a
            // cursor or an underline may add some: two pixels more either way.
            const auto range = [](int low_edge, int high_edge) {
                return std::pair{std::min(low_edge, high_edge) - 2,
                                 std::max(low_edge, high_edge) + 2};
            };
            const auto [x0, x1] = range(shown.right() - whole.right(), shown.left() - whole.left());
            const auto [y0, y1] = range(shown.bottom() - whole.bottom(), shown.top() - whole.top());
            for (int dy = y0; dy <= y1; ++dy) {
                for (int dx = x0; dx <= x1; ++dx) {
                    // Given up on as soon as it cannot be the best.
                    // Within the drawing's own columns and a pixel either side: a mark
                    // beside it, whose solid ink outweighs a thin glyph's, draws no match its
                    // way.
                    double difference = 0;
                    const QRect judged =
                        QRect(whole.left() - 1, 0, whole.width() + 2, reference.height) &
                        QRect(0, 0, reference.width, reference.height);
                    for (int y = judged.top(); y <= judged.bottom() && difference < best; ++y) {
                        const float* wanted = reference.ink.data() + y * reference.width;
                        const int row = y + dy;
                        const float* got = row >= 0 && row < control.height
                                               ? control.ink.data() + row * control.width
                                               : nullptr;
                        for (int x = judged.left(); x <= judged.right(); ++x) {
                            const int column = x + dx;
                            const bool inside =
                                got != nullptr && column >= 0 && column < control.width;
                            difference += std::abs(wanted[x] - (inside ? got[column] : 0.0F));
                        }
                    }
                    if (difference < best) {
                        best = difference;
                        seen.missing = Lacking(reference, control, dx, dy);
                        matched = {reference, dx, dy};
                    }
                }
            }
        }
    }
    ExtraInk(matched.reference, control, matched.dx, matched.dy, seen);
    return seen;
}

// The colour most of `image` has: a control's face or a field's background.
QRgb FillOf(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    return std::ranges::max_element(counts, {}, &std::pair<const QRgb, int>::second)->first;
}

// The pixels of the control's text that touch a line of its frame: a strong pixel of ink with a
// neighbour that, with the text taken away, lies between the control's fill and the text's
// colour (a frame, a shadow, a focus mark) rather than on the fill. A text may be whole and
// still run into its frame, where it reads as one with the lines. A selection's own background
// is not a frame; nor, with `rows_only`, anything but the lines across a field: at its sides a
// longer text ends, and its cursor stands beside the text.
int TouchingTheFrame(const InkMap& ink, const QImage& bare, const QColor& text,
                     const QColor& selection, bool rows_only) {
    const QImage b = bare.convertToFormat(QImage::Format_RGB32);
    const QRgb fill = FillOf(b);
    const float dr = static_cast<float>(text.red() - qRed(fill));
    const float dg = static_cast<float>(text.green() - qGreen(fill));
    const float db = static_cast<float>(text.blue() - qBlue(fill));
    const float contrast = dr * dr + dg * dg + db * db;
    if (contrast < 64.0F * 64.0F) return 0;
    const auto like_text = [&](int x, int y) {
        const QRgb q = b.pixel(x, y);
        const auto close_to = [q](const QColor& c) {
            return std::abs(qRed(q) - c.red()) + std::abs(qGreen(q) - c.green()) +
                       std::abs(qBlue(q) - c.blue()) <
                   48;
        };
        if (close_to(selection)) return false;
        const float toward = (static_cast<float>(qRed(q) - qRed(fill)) * dr +
                              static_cast<float>(qGreen(q) - qGreen(fill)) * dg +
                              static_cast<float>(qBlue(q) - qBlue(fill)) * db) /
                             contrast;
        return toward > 0.3F;
    };
    // A field's lines run across it; a cursor that stands beside the text is none.
    std::vector<bool> across(static_cast<std::size_t>(b.height()));
    for (int y = 0; y < b.height(); ++y) {
        int lined = 0;
        for (int x = 0; x < b.width(); ++x) lined += like_text(x, y) ? 1 : 0;
        across[static_cast<std::size_t>(y)] = 2 * lined >= b.width();
    }
    const auto is_line = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= b.width() || y >= b.height()) return false;
        return rows_only ? across[static_cast<std::size_t>(y)] : like_text(x, y);
    };
    int touching = 0;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (ink.at(x, y) < kStrong) continue;
            bool touches = false;
            for (int ny = -1; ny <= 1 && !touches; ++ny)
                for (int nx = rows_only ? 0 : -1; nx <= (rows_only ? 0 : 1) && !touches; ++nx)
                    touches = is_line(x + nx, y + ny);
            touching += touches ? 1 : 0;
        }
    }
    return touching;
}

// The control drawn as it is, and again with its text's colours made transparent. A line
// edit's cursor inverts what lies under it, text or not, so it is kept out of both.
struct Grabs {
    QImage drawn;
    QImage bare;  // with the text transparent
};

Grabs GrabWithAndWithoutText(QWidget* control) {
    const QPalette::ColorRole role = control->foregroundRole();
    const QPalette before = control->palette();
    auto* edit = qobject_cast<QLineEdit*>(control);
    const bool hide_cursor = edit != nullptr && edit->hasFocus() && !edit->isReadOnly();
    if (hide_cursor) edit->setReadOnly(true);
    const QImage drawn = control->grab().toImage();
    const bool own_palette = control->testAttribute(Qt::WA_SetPalette);
    QPalette bare = before;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        bare.setColor(group, role, Qt::transparent);
        bare.setColor(group, QPalette::HighlightedText, Qt::transparent);
    }
    control->setPalette(bare);
    const QImage empty = control->grab().toImage();
    control->setPalette(own_palette ? before : QPalette());
    if (hide_cursor) edit->setReadOnly(false);
    return {drawn.convertToFormat(QImage::Format_RGB32),
            empty.convertToFormat(QImage::Format_RGB32)};
}

InkMap InkOf(QWidget* control, QImage* grab, int* touching) {
    const QPalette::ColorRole role = control->foregroundRole();
    const QPalette before = control->palette();
    QList<QColor> colours;  // a window out of focus may draw its texts in other colours
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        colours << before.color(group, role) << before.color(group, QPalette::HighlightedText);
    const auto [drawn, empty] = GrabWithAndWithoutText(control);
    *grab = drawn;
    InkMap ink = InkOver(drawn, empty, colours);
    *touching = TouchingTheFrame(ink, empty, before.color(QPalette::Active, role),
                                 before.color(QPalette::Active, QPalette::Highlight),
                                 qobject_cast<QLineEdit*>(control) != nullptr);
    return ink;
}

// Whether `control` draws its text in `text` on `background`, as the system's colours say: its
// most common colour with the text taken away is the background, and every pixel its text
// changes lies between the background and the text's colour, as anti-aliasing mixes them, with
// the strokes' cores near the text's own. Gives what it draws instead, or an empty text.
[[maybe_unused]] QString CheckColours(QWidget* control, const QColor& text,
                                      const QColor& background) {
    const auto [drawn, bare] = GrabWithAndWithoutText(control);
    const QRgb fill = FillOf(bare);
    const float dr = static_cast<float>(text.red() - qRed(fill));
    const float dg = static_cast<float>(text.green() - qGreen(fill));
    const float db = static_cast<float>(text.blue() - qBlue(fill));
    const float contrast = std::max(1.0F, dr * dr + dg * dg + db * db);
    float strongest = 0;  // how far toward the text's colour the darkest stroke goes
    float astray = 0;     // how far a pixel of the text lies off the way between the two colours
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb p = drawn.pixel(x, y);
            if (p == bare.pixel(x, y)) continue;
            const float t = std::clamp((static_cast<float>(qRed(p) - qRed(fill)) * dr +
                                        static_cast<float>(qGreen(p) - qGreen(fill)) * dg +
                                        static_cast<float>(qBlue(p) - qBlue(fill)) * db) /
                                           contrast,
                                       0.0F, 1.0F);
            strongest = std::max(strongest, t);
            astray = std::max(astray,
                              std::abs(static_cast<float>(qRed(p) - qRed(fill)) - t * dr) +
                                  std::abs(static_cast<float>(qGreen(p) - qGreen(fill)) - t * dg) +
                                  std::abs(static_cast<float>(qBlue(p) - qBlue(fill)) - t * db));
        }
    }
    const QString seen =
        QStringLiteral("%1: text toward %2 by %3 (%4 off the way) on %5, the system's %2 on %6")
            .arg(control->objectName(), text.name())
            .arg(static_cast<double>(strongest), 0, 'f', 2)
            .arg(static_cast<double>(astray), 0, 'f', 0)
            .arg(QColor(fill).name(), background.name());
    qInfo("%s", qPrintable(seen));
    const auto distance = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b));
    };
    if (distance(fill, background.rgb()) > 12 || strongest < 0.6F || astray > 24) return seen;
    return {};
}

// The text each kind of control is meant to show whole.
FreeText TextOf(const QWidget* control) {
    FreeText free;
    free.font = control->font();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        free.text = label->text();
        if (label->wordWrap()) {
            free.wrap_width = label->contentsRect().width();
            free.flags = static_cast<int>(label->alignment() & Qt::AlignHorizontal_Mask);
        }
    } else if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        free.text = button->text();
    }
    return free;
}

// The text a box says it draws (what it may draw is checked apart): the placeholder squeezed
// into its width, anything else at its own size.
FreeText TextOfField(NumberField* field) {
    FreeText free;
    free.font = field->font();
    field->repaint();
    free.text = field->drawnText();
    // A field's line is a left-to-right paragraph, whatever script it starts with.
    free.flags |= Qt::TextForceLeftToRight;
    const NumberField::DrawnLine line = field->drawnLine();
    free.line = line.line;
    free.left = line.left;
    free.right = line.right;
    free.split = line.split;
    free.gap = line.gap;
    if (!field->showsEditingView() && free.text == QString::fromUtf8(text::kPlaceholder))
        free.squeeze_width = field->textAreaWidth();
    return free;
}

// One control's text, checked on its pixels: an empty text when whole, else what was lost.
// `touching` gets how many pixels of its ink touch the lines of its frame.
Seen Look(QWidget* control, const FreeText& free, bool keep_grab, int* touching) {
    // Light text on a dark ground (a high-contrast scheme) is drawn freely in those colours too:
    // font engines thin light strokes on dark, and black on white would expect ink that the
    // control rightly lacks.
    FreeText as_drawn = free;
    const QPalette& palette = control->palette();
    const auto* line = qobject_cast<const QLineEdit*>(control);
    const bool selected =
        line != nullptr && line->hasSelectedText() && line->window()->focusWidget() == line;
    const QColor pen = palette.color(
        QPalette::Active, selected ? QPalette::HighlightedText : control->foregroundRole());
    const QColor paper =
        palette.color(QPalette::Active, selected ? QPalette::Highlight : control->backgroundRole());
    if (qGray(paper.rgb()) < 96 && qGray(pen.rgb()) > 160) {
        as_drawn.pen = pen;
        as_drawn.paper = paper;
    }
    QImage grab;
    const InkMap ink = InkOf(control, &grab, touching);
    Seen seen = Compare(ink, as_drawn, control->devicePixelRatioF());
    // White on a selection's blue anti-aliases as black on white does under some font engines
    // (FreeType's), and thinner under others (Windows'): it is whole as either draws it.
    if (selected && seen.missing > 0 && as_drawn.pen != pen) {
        FreeText in_its_colours = free;
        in_its_colours.pen = pen;
        in_its_colours.paper = paper;
        const Seen again = Compare(ink, in_its_colours, control->devicePixelRatioF());
        if (again.missing < seen.missing) seen = again;
    }
    // Where a text is cut, its grab is kept for a look when QUORVEL_TEST_GRABS names a folder.
    if ((keep_grab || seen.missing > 0 || *touching > 0) &&
        qEnvironmentVariableIsSet("QUORVEL_TEST_GRABS"))
        grab.save(QStringLiteral("%1/%2-%3.png")
                      .arg(qEnvironmentVariable("QUORVEL_TEST_GRABS"),
                           QTest::currentDataTag() != nullptr
                               ? QString::fromUtf8(QTest::currentDataTag())
                               : QString::fromUtf8(QTest::currentTestFunction()),
                           control->objectName()));
    return seen;
}

QString CheckControl(QWidget* control, const FreeText& free) {
    if (free.text.trimmed().isEmpty()) return {};
    int touching = 0;
    const Seen seen = Look(control, free, false, &touching);
    qInfo("%s \"%s\": ink %d of %d px tall, %d px lost, %d px on the frame",
          qPrintable(control->objectName()), qPrintable(free.text), seen.ink_rows, seen.free_rows,
          seen.any_ink ? seen.missing : -1, touching);
    if (!seen.any_ink)
        return QStringLiteral("%1 \"%2\" draws no ink").arg(control->objectName(), free.text);
    if (seen.missing > 0)
        return QStringLiteral("%1 \"%2\" lost %3 px of ink (shows %4 of %5 px of height)")
            .arg(control->objectName(), free.text)
            .arg(seen.missing)
            .arg(seen.ink_rows)
            .arg(seen.free_rows);
    if (touching > 0)
        return QStringLiteral("%1 \"%2\" runs into its frame (%3 px of ink touch its lines)")
            .arg(control->objectName(), free.text)
            .arg(touching);
    return {};
}

// Every text control of a window, checked; gives what was lost and how many were checked.
QStringList CheckWindow(QWidget* window, int& checked) {
    QStringList faults;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        FreeText free;
        if (auto* field = qobject_cast<NumberField*>(control))
            free = TextOfField(field);
        else if (qobject_cast<QLabel*>(control) != nullptr ||
                 qobject_cast<QPushButton*>(control) != nullptr)
            free = TextOf(control);
        else
            continue;
        if (free.text.trimmed().isEmpty()) continue;
        ++checked;
        if (const QString fault = CheckControl(control, free); !fault.isEmpty()) faults << fault;
    }
    return faults;
}

// The size the desktop's text is set to, as the suite is told, in points: the program draws at
// no less than 9.
int ExpectedPoints() {
    const int desktop = qEnvironmentVariableIsSet("QUORVEL_TEST_POINT_SIZE")
                            ? qEnvironmentVariableIntValue("QUORVEL_TEST_POINT_SIZE")
                            : 9;
    return std::max(9, desktop);
}

// The states a field is drawn in.
enum class FieldState {
    Unfocused,
    CaretAtStart,
    CaretInMiddle,
    CaretAtEnd,
    AllSelected,
    JustTyped
};

// The value of a text, if it is a number.
std::optional<double> ValueOf(const QString& text) {
    try {
        return TextToNumber(text.toStdString());
    } catch (const CalculationError&) {
        return std::nullopt;
    }
}

// Ten to the power of the place of the last digit a drawn number shows: "0.21" 0.01, "8.4E8"
// 1E7, "120" 1.
std::optional<double> LastDigitPlace(const QString& drawn) {
    const qsizetype e = drawn.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    const QString mantissa = e < 0 ? drawn : drawn.left(e);
    const std::optional<double> power = e < 0 ? 0.0 : ValueOf(drawn.mid(e + 1));
    if (!power || !ValueOf(mantissa)) return std::nullopt;
    const qsizetype point = mantissa.indexOf(QLatin1Char('.'));
    const qsizetype decimals = point < 0 ? 0 : mantissa.size() - point - 1;
    return std::pow(10.0, *power - static_cast<double>(decimals));
}

// What a field's drawing must be, as told by its text, its drawn part and its state: an empty
// text when it may draw that, else what is wrong. Sets where marks must show.
QString JudgeDrawn(const QString& text, const QString& drawn, bool input, FieldState state,
                   int cursor, bool& before, bool& after) {
    before = after = false;
    if (drawn.isEmpty()) return QStringLiteral("draws nothing of \"%1\"").arg(text);
    // Only selected, a field draws what it draws without the focus.
    if (state == FieldState::Unfocused || state == FieldState::AllSelected) {
        const std::optional<double> value = ValueOf(text);
        if (!value) {
            after = drawn != text;
            return text.startsWith(drawn)
                       ? QString()
                       : QStringLiteral("\"%1\" is not the start of \"%2\"").arg(drawn, text);
        }
        if (drawn == text) return {};
        // A number as a cell of the field's width shows it: honestly rounded, or "#".
        after = input;
        if (drawn == QLatin1String("#")) return {};
        const std::optional<double> shown = ValueOf(drawn);
        const std::optional<double> place = LastDigitPlace(drawn);
        if (!shown || !place) return QStringLiteral("\"%1\" is not a number").arg(drawn);
        if (std::abs(*shown - *value) > 0.5 * *place * (1 + 1e-9))
            return QStringLiteral("\"%1\" reads as another number than %2").arg(drawn, text);
        after = input && *shown != *value;
        return {};
    }
    // With the focus, a run of the text's own characters, hidden sides marked.
    qsizetype at = -1;
    switch (state) {
        case FieldState::CaretAtStart:
            at = text.startsWith(drawn) ? 0 : -1;
            break;
        case FieldState::CaretAtEnd:
        case FieldState::JustTyped:
            at = text.endsWith(drawn) ? text.size() - drawn.size() : -1;
            break;
        default:
            // Where the caret is among what is shown.
            for (qsizetype from = text.indexOf(drawn); from >= 0;
                 from = text.indexOf(drawn, from + 1))
                if (from <= cursor && cursor <= from + drawn.size()) at = from;
            break;
    }
    if (at < 0)
        return QStringLiteral("\"%1\" is not where the view of \"%2\" belongs").arg(drawn, text);
    before = at > 0;
    after = at + drawn.size() < text.size();
    return {};
}

// The caret as drawn: the pixels in the text's colour that a field shows more than when it is
// read-only (which some styles draw on another background).
QRect CaretBox(QLineEdit* field) {
    const QImage with = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    field->setReadOnly(true);
    const QImage without = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
    field->setReadOnly(false);
    const QColor text = field->palette().color(QPalette::Active, QPalette::Text);
    const auto inked = [&text](QRgb pixel) {
        return std::abs(qRed(pixel) - text.red()) + std::abs(qGreen(pixel) - text.green()) +
                   std::abs(qBlue(pixel) - text.blue()) <
               3 * 64;
    };
    QRect box;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (inked(with.pixel(x, y)) && !inked(without.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// How many pixels of the characters' ink lie under `caret` in `field`.
int InkUnder(QLineEdit* field, const QRect& caret) {
    QImage without_caret;
    int ignored = 0;
    const InkMap glyphs = InkOf(field, &without_caret, &ignored);
    int covered = 0;
    for (int y = caret.top(); y <= caret.bottom(); ++y)
        for (int x = caret.left(); x <= caret.right(); ++x)
            covered += glyphs.at(x, y) >= kShown ? 1 : 0;
    return covered;
}

// Types `text` as keys bring it, one character at a time.
void Type(QWidget* field, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &release);
    }
}

// How a user selects a field whole.
enum class SelectedBy { Tab, CtrlA, DoubleClick, Menu };

// Selects all of `field` as `way` says, after a click that puts the caret in it where the way
// needs the focus first.
void SelectWhole(NumberField* field, SelectedBy way) {
    switch (way) {
        case SelectedBy::Tab: {
            TabInto(field);
            break;
        }
        case SelectedBy::CtrlA:
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            break;
        case SelectedBy::DoubleClick:
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            QTest::mouseDClick(field, Qt::LeftButton, {}, field->rect().center());
            break;
        case SelectedBy::Menu: {
            QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
            // Qt names the item in the program's language; its shortcut is the same in every one.
            const QString shortcut =
                QLatin1Char('\t') +
                QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText);
            bool chosen = false;
            WithFieldMenu(field, MenuOpening::RightClick, [&](QMenu& menu) {
                for (QAction* action : menu.actions()) {
                    if (!action->text().endsWith(shortcut) || !action->isEnabled()) continue;
                    menu.setActiveAction(action);
                    QTest::keyClick(&menu, Qt::Key_Return);
                    chosen = true;
                    return;
                }
                menu.close();
            });
            QTRY_VERIFY2(chosen, "the field menu had no enabled item to select all");
            // The offscreen platform hands the activation back to no window by itself.
            field->window()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(field->window()));
            break;
        }
    }
}

// The pixels of `image` in `colour`, near enough.
int PixelsIn(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += std::abs(qRed(p) - colour.red()) + std::abs(qGreen(p) - colour.green()) +
                                 std::abs(qBlue(p) - colour.blue()) <
                             24
                         ? 1
                         : 0;
        }
    return count;
}

}  // namespace

class TextPixelsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
#ifdef Q_OS_WIN
        // Windows tells the size of its text by the message font: one that Wine did not read
        // would leave 9 points, and a run told of another size would test nothing new.
        if (qEnvironmentVariableIsSet("QUORVEL_TEST_POINT_SIZE"))
            QCOMPARE(qRound(QApplication::font("QMessageBox").pointSizeF()),
                     qEnvironmentVariableIntValue("QUORVEL_TEST_POINT_SIZE"));
        // Likewise the display's DPI and the look the desktop was set to: a setting Wine did
        // not take would test the default again.
        if (qEnvironmentVariableIsSet("QUORVEL_TEST_DPI"))
            QCOMPARE(qRound(qApp->devicePixelRatio() * 96),
                     qEnvironmentVariableIntValue("QUORVEL_TEST_DPI"));
        if (qEnvironmentVariableIsSet("QUORVEL_TEST_APPEARANCE")) {
            using IsThemeActiveFunction = BOOL(WINAPI*)();
            const auto is_theme_active =
                reinterpret_cast<IsThemeActiveFunction>(reinterpret_cast<void*>(
                    GetProcAddress(LoadLibraryW(L"uxtheme.dll"), "IsThemeActive")));
            QVERIFY(is_theme_active != nullptr);
            QVERIFY2(!is_theme_active(), "the visual styles are on");
        }
#endif
        // As the program starts: its face, at the desktop's size.
        UseApplicationFont();
        qInfo("style %s, scale %g, font %s %g pt", qPrintable(QApplication::style()->name()),
              qApp->devicePixelRatio(), qPrintable(QApplication::font().family()),
              QApplication::font().pointSizeF());
        // A style or theme that failed to load would leave Fusion and 9 points to be tested.
        if (const QString style = qEnvironmentVariable("QT_STYLE_OVERRIDE"); !style.isEmpty())
            QCOMPARE(QApplication::style()->name(), style.toLower());
        QCOMPARE(QApplication::font().pointSize(), ExpectedPoints());
    }

    void layoutGrowsWithTheDesktopsText();
    void mainWindowTextsAreWhole_data();
    void mainWindowTextsAreWhole();
    void errorBoxTextsAreWhole();
    void aboutWindowTextsAreWhole();
    void aboutWindowsButtonDrawsTheDefaultFrame();
    void readOutsShowAsManyCharactersAsUnderFusion();
    void fieldsShowWholeCharactersAndMarkWhatTheyHide_data();
    void fieldsShowWholeCharactersAndMarkWhatTheyHide();
    void textsFollowTheSystemColours();
    void onlySelectedFieldsDrawTheirRoundedCell_data();
    void onlySelectedFieldsDrawTheirRoundedCell();
    void joinedAndRightToLeftTextsAreWholeAndKeepTheirOrder_data();
    void joinedAndRightToLeftTextsAreWholeAndKeepTheirOrder();
    void caretStandsClearOfRightToLeftGlyphs_data();
    void caretStandsClearOfRightToLeftGlyphs();
    void cleanupTestCase() {
        fields_window_.reset();
    }

  private:
    std::unique_ptr<Quorvel> fields_window_;  // one window for every row: it is the same
};

void TextPixelsTest::layoutGrowsWithTheDesktopsText() {
    // 4476 x 3540 twips at 9 points; a larger desktop font makes the whole window larger.
    const int points = ExpectedPoints();
    auto window = ShowMainWindow();
    const QSize client = window->centralWidget()->size();
    qInfo("client area %dx%d at %d points", client.width(), client.height(), points);
    QVERIFY(std::abs(client.width() - 298.0 * points / 9) <= 1);
    QVERIFY(std::abs(client.height() - 236.0 * points / 9) <= 1);
    Form1* about = OpenAboutWindow(*window);
    QVERIFY(about != nullptr);
    QVERIFY(std::abs(about->width() - 250.0 * points / 9) <= 1);  // 3744 twips
    about->close();
}

void TextPixelsTest::mainWindowTextsAreWhole_data() {
    QTest::addColumn<QStringList>("inputs");  // Text1 … Text6; empty: as started
    QTest::addColumn<bool>("calculate");
    QTest::addColumn<QString>("focus");  // the control holding the focus when grabbed

    QTest::newRow("at start-up") << QStringList() << false << QString();
    QTest::newRow("after 计算") << QStringList() << true << QString();
    QTest::newRow("after 计算, 结束 focused") << QStringList() << true << "Command2";
    QTest::newRow("α = 90") << QStringList{"90", "0.4", "0.2", "0.6", "6.5", "2.5"} << true
                            << QString();
    QTest::newRow("b = 0.00001") << QStringList{"15", "0.00001", "0.2", "0.6", "6.5", "2.5"} << true
                                 << QString();
    QTest::newRow("α = −15") << QStringList{"-15", "0.4", "0.2", "0.6", "6.5", "2.5"} << true
                             << QString();
}

void TextPixelsTest::mainWindowTextsAreWhole() {
    QFETCH(QStringList, inputs);
    QFETCH(bool, calculate);
    QFETCH(QString, focus);
    auto window = ShowMainWindow();
    for (int i = 0; i < inputs.size(); ++i) TypeOver(LineEdit(*window, kInputFields[i]), inputs[i]);
    if (calculate) ClickCalculate(*window);
    if (!focus.isEmpty()) window->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
    int checked = 0;
    const QStringList faults = CheckWindow(window->centralWidget(), checked);
    qInfo("%d controls checked", checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(checked, 28);
}

void TextPixelsTest::errorBoxTextsAreWhole() {
    // A failed run: 张角 is not a number; its box is checked while it is open.
    auto window = ShowMainWindow();
    TypeOver(LineEdit(*window, "Text1"), QStringLiteral("abc"));
    QStringList faults;
    int checked = 0;
    bool seen = false;
    QTimer::singleShot(0, window.get(), [&] {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [&, poll, polls = 0]() mutable {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr && ++polls < 500) return;
            poll->stop();
            poll->deleteLater();
            if (box == nullptr) return;
            seen = true;
            if (!QTest::qWaitForWindowExposed(box)) faults << QStringLiteral("box not exposed");
            faults << CheckWindow(box, checked);
            box->button(QMessageBox::Ok)->click();
        });
        poll->start(10);
    });
    ClickCalculate(*window);
    QVERIFY(seen);
    qInfo("%d controls checked", checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(checked, 2);  // the message and 确定
    // And the window the failed run leaves.
    const QStringList after = CheckWindow(window->centralWidget(), checked);
    QVERIFY2(after.isEmpty(), qPrintable(after.join(QStringLiteral("; "))));
}

void TextPixelsTest::aboutWindowTextsAreWhole() {
    auto window = ShowMainWindow();
    Form1* about = OpenAboutWindow(*window);
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    int checked = 0;
    const QStringList faults = CheckWindow(about, checked);
    qInfo("%d controls checked", checked);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(checked, 4);
    about->close();
}

namespace {

// Whether `button`, a default one, paints otherwise than it would as no default button.
bool DrawsAsTheDefault(QPushButton* button) {
    const QImage drawn = button->grab().toImage();
    button->setDefault(false);
    const QImage plain = button->grab().toImage();
    button->setDefault(true);
    return drawn != plain;
}

}  // namespace

void TextPixelsTest::aboutWindowsButtonDrawsTheDefaultFrame() {
    // 确定 is the button Return presses, and looks it wherever 计算 does: a style paints a
    // default button's frame only round an auto-default one, and elsewhere the face over it.
    // (Adwaita marks no default button.)
    auto window = ShowMainWindow();
    QPushButton* calculate = Button(*window, "Command1");
    QVERIFY(calculate->isDefault());
    const bool style_marks_it = DrawsAsTheDefault(calculate);
    if (!style_marks_it)
        qInfo("%s draws no default frame", qPrintable(QApplication::style()->name()));
    Form1* about = OpenAboutWindow(*window);
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("Command1"));
    QVERIFY(ok != nullptr);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(ok));
    QVERIFY(ok->isDefault());
    QVERIFY2(DrawsAsTheDefault(ok) == style_marks_it,
             "确定 is not drawn as the default, as 计算 is");
    about->close();
}

void TextPixelsTest::readOutsShowAsManyCharactersAsUnderFusion() {
    // Whatever a style pads its fields with, a read-out has the same room for its digits.
    auto window = ShowMainWindow();
    ClickCalculate(*window);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStringList shown;
    for (const auto& [name, result] : kStartUpResults) {
        auto* field = window->findChild<NumberField*>(QString::fromUtf8(name));
        field->repaint();
        const QString here = field->drawnText();
        field->setStyle(fusion.get());
        field->repaint();
        const QString under_fusion = field->drawnText();
        field->setStyle(nullptr);
        shown
            << QStringLiteral("%1 %2 (Fusion %3)").arg(QString::fromUtf8(name), here, under_fusion);
        QVERIFY2(here.size() >= under_fusion.size(), qPrintable(shown.last()));
    }
    qInfo("read-outs: %s", qPrintable(shown.join(QStringLiteral(", "))));
}

void TextPixelsTest::fieldsShowWholeCharactersAndMarkWhatTheyHide_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("state");
    // From one character to thirty: numbers in each form TextToNumber reads, and others.
    const QStringList inputs = {
        "5",
        "0.25",
        "-22.5",
        "12.345",
        "1e300",
        "+6.5E-7",
        "123456.789",
        QString::fromUtf8("\xef\xbc\x91\xef\xbc\x95\xe3\x80\x82\xef\xbc\x95"),  // １５。５
        QString::fromUtf8("\xef\xbc\x8d\xef\xbc\x92\xef\xbd\x85\xef\xbc\x93"),  // －２ｅ３
        QString::fromUtf8("\xe3\x80\x80"
                          "2.5"
                          "\xe3\x80\x80"),  // in ideographic blanks
        "0.212835554498713",
        "1.2.3",
        "123456789012345678901234567890",
        "-1.5e-300 is not one number ok",
    };
    const std::pair<FieldState, const char*> states[] = {
        {FieldState::Unfocused, "unfocused"},
        {FieldState::CaretAtStart, "caret at start"},
        {FieldState::CaretInMiddle, "caret in middle"},
        {FieldState::CaretAtEnd, "caret at end"},
        {FieldState::AllSelected, "all selected"},
        {FieldState::JustTyped, "just typed"},
    };
    for (const QString& text : inputs) {
        for (const auto& [state, name] : states) {
            QTest::addRow("input %s, %s", qPrintable(text), name)
                << "Text1" << text << static_cast<int>(state);
        }
    }
    // A read-out, as a calculation or the user writes it: without the focus and as Tab finds
    // it; the rest is the same field.
    for (const char* text : {"0.212835554498713", "-1950235561.12862", "1.03527618041957E-05",
                             "not a number at all"}) {
        QTest::addRow("read-out %s, unfocused", text)
            << "Text10" << text << static_cast<int>(FieldState::Unfocused);
        QTest::addRow("read-out %s, all selected", text)
            << "Text10" << text << static_cast<int>(FieldState::AllSelected);
    }
}

void TextPixelsTest::fieldsShowWholeCharactersAndMarkWhatTheyHide() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, state);
    if (!fields_window_) fields_window_ = ShowMainWindow();
    auto* box = fields_window_->findChild<NumberField*>(field);
    QVERIFY(box != nullptr);
    QWidget* elsewhere = LineEdit(*fields_window_, "Text4");
    // The caret drawn throughout, not as the blink has it when grabbed.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    elsewhere->setFocus();
    box->setText(text);
    const auto how = static_cast<FieldState>(state);
    const int middle = static_cast<int>(text.size() / 2);
    switch (how) {
        case FieldState::Unfocused:
            break;
        case FieldState::AllSelected:
            box->setFocus(Qt::TabFocusReason);
            break;
        case FieldState::JustTyped:
            box->setFocus();
            box->clear();
            Type(box, text);
            break;
        default:
            box->setFocus();
            box->setCursorPosition(0);
            if (how == FieldState::CaretInMiddle) box->setCursorPosition(middle);
            if (how == FieldState::CaretAtEnd) QTest::keyClick(box, Qt::Key_End);
            break;
    }
    QCOMPARE(box->hasFocus(), how != FieldState::Unfocused);
    // Whatever is drawn, the text stays whole, and a screen reader is told all of it: the
    // cursor where it is, a selection from the start to the end.
    QCOMPARE(box->text(), text);
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(box);
    QCOMPARE(access->text(QAccessible::Value), text);
    QAccessibleTextInterface* reading = access->textInterface();
    QVERIFY(reading != nullptr);
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    QCOMPARE(reading->cursorPosition(), box->cursorPosition());
    if (how == FieldState::AllSelected) {
        int start = -1;
        int end = -1;
        reading->selection(0, &start, &end);
        QCOMPARE(reading->selectionCount(), 1);
        QCOMPARE(start, 0);
        QCOMPARE(end, static_cast<int>(text.size()));
    }

    const FreeText free = TextOfField(box);
    bool before = false;
    bool after = false;
    const QString wrong = JudgeDrawn(text, free.text, field == QLatin1String("Text1"), how,
                                     box->cursorPosition(), before, after);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // Every character drawn whole, nothing else drawn but a mark on each side that hides text.
    int touching = 0;
    const Seen seen = Look(box, free, true, &touching);
    qInfo("\"%s\" drawn \"%s\": %d px lost, more ink before %dx%d, after %dx%d, within %dx%d",
          qPrintable(text), qPrintable(free.text), seen.missing, seen.extra_before.width(),
          seen.extra_before.height(), seen.extra_after.width(), seen.extra_after.height(),
          seen.extra_within.width(), seen.extra_within.height());
    QVERIFY2(seen.any_ink && seen.missing == 0, "a character drawn is cut");
    QVERIFY2(touching == 0, "the text runs into the field's frame");
    QVERIFY2(seen.extra_within.isEmpty(), "ink among the characters that is none of them");
    // A mark is smaller than a digit: no part of a glyph cut at the edge passes for one.
    const qreal digit = QFontMetricsF(box->font()).capHeight() * box->devicePixelRatioF();
    for (const auto& [expected, extra, side] :
         {std::tuple{before, seen.extra_before, "before"}, {after, seen.extra_after, "after"}}) {
        QVERIFY2(extra.isEmpty() != expected,
                 qPrintable(QStringLiteral("a mark %1 the text %2")
                                .arg(QLatin1String(side),
                                     expected ? QStringLiteral("is missing")
                                              : QStringLiteral("where none is hidden"))));
        if (!expected) continue;
        // Seen at a glance: at least half a digit high, yet smaller than one.
        QVERIFY2(extra.height() >= 0.5 * digit && extra.height() <= 0.75 * digit &&
                     extra.width() <= 0.5 * digit,
                 qPrintable(QStringLiteral("the ink %1 the text is %2x%3 px, a digit %4 px")
                                .arg(QLatin1String(side))
                                .arg(extra.width())
                                .arg(extra.height())
                                .arg(digit)));
        // With a gap of its own between it and the text.
        if (!seen.text_box.isEmpty()) {
            const int gap = extra.left() > seen.text_box.right()
                                ? extra.left() - seen.text_box.right() - 1
                                : seen.text_box.left() - extra.right() - 1;
            QVERIFY2(gap >= 1, qPrintable(QStringLiteral("the mark %1 the text is %2 px from it")
                                              .arg(QLatin1String(side))
                                              .arg(gap)));
        }
    }

    // The caret whole, its whole height inside the frame.
    if (how != FieldState::Unfocused && how != FieldState::AllSelected) {
        const QRect caret = CaretBox(box);
        const qreal ratio = box->devicePixelRatioF();
        const QRect inside(QPoint(qCeil(ratio), qCeil(ratio)),
                           QPoint(qFloor((box->width() - 1) * ratio) - 1,
                                  qFloor((box->height() - 1) * ratio) - 1));
        QVERIFY2(!caret.isEmpty(), "no caret");
        // In a gap of its own: no glyph's ink under it.
        const int covered = InkUnder(box, caret);
        QVERIFY2(covered == 0,
                 qPrintable(QStringLiteral("the caret at %1 covers %2 px of the characters' ink")
                                .arg(caret.x())
                                .arg(covered)));
        QVERIFY2(inside.contains(caret) &&
                     caret.height() >= QFontMetricsF(box->font()).capHeight() * ratio,
                 qPrintable(QStringLiteral("the caret at %1,%2 is %3x%4 px")
                                .arg(caret.x())
                                .arg(caret.y())
                                .arg(caret.width())
                                .arg(caret.height())));
    }
}

void TextPixelsTest::textsFollowTheSystemColours() {
#ifdef Q_OS_WIN
    // Where the desktop sets its own colours (the classic look, a high-contrast scheme), every
    // text is in them, as the system's own controls draw: the window's text on the window's
    // colour in the fields, on the dialog face beside them, the buttons' text on their face.
    if (!qEnvironmentVariableIsSet("QUORVEL_TEST_APPEARANCE"))
        QSKIP("the desktop's own look: its theme draws the controls");
    const auto system = [](int index) {
        const COLORREF colour = GetSysColor(index);
        return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    };
    const QColor window = system(COLOR_WINDOW);
    const QColor window_text = system(COLOR_WINDOWTEXT);
    const QColor face = system(COLOR_BTNFACE);
    const QColor button_text = system(COLOR_BTNTEXT);
    qInfo("system colours: window %s, its text %s, face %s, button text %s",
          qPrintable(window.name()), qPrintable(window_text.name()), qPrintable(face.name()),
          qPrintable(button_text.name()));
    // The desktop was set up as the run says: under high contrast, white on black.
    if (qEnvironmentVariable("QUORVEL_TEST_APPEARANCE") == QStringLiteral("high-contrast")) {
        QCOMPARE(window, QColor(Qt::black));
        QCOMPARE(window_text, QColor(Qt::white));
    }
    auto window_under_test = ShowMainWindow();
    ClickCalculate(*window_under_test);
    // The focus on 结束, so that no field shows a selection.
    window_under_test->findChild<QWidget*>(QStringLiteral("Command2"))->setFocus();
    Form1* about = OpenAboutWindow(*window_under_test);
    QVERIFY(about != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(about));
    QStringList faults;
    int checked = 0;
    for (QWidget* top : {static_cast<QWidget*>(window_under_test->centralWidget()),
                         static_cast<QWidget*>(about)}) {
        for (QWidget* control : top->findChildren<QWidget*>()) {
            if (!control->isVisible()) continue;
            QString fault;
            if (qobject_cast<QLineEdit*>(control) != nullptr)
                fault = CheckColours(control, window_text, window);
            else if (qobject_cast<QPushButton*>(control) != nullptr)
                fault = CheckColours(control, button_text, face);
            else if (const auto* label = qobject_cast<QLabel*>(control);
                     label != nullptr && !label->text().trimmed().isEmpty())
                fault = CheckColours(control, window_text, face);
            else
                continue;
            ++checked;
            if (!fault.isEmpty()) faults << fault;
        }
    }
    about->close();
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    QCOMPARE(checked, 28 + 4);
#else
    QSKIP("Windows' system colours");
#endif
}

void TextPixelsTest::onlySelectedFieldsDrawTheirRoundedCell_data() {
    QTest::addColumn<QStringList>("inputs");  // Text1 … Text6 to calculate with; empty: none
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");  // typed into an input; empty: as the calculation left it
    QTest::addColumn<int>("way");
    const QStringList start_up = {"15", "0.4", "0.2", "0.6", "6.5", "2.5"};
    const QStringList wide = {"89.9999", "0.4", "0.2", "0.6", "6.5", "2.5"};
    const struct {
        const char* name;
        QStringList inputs;
        const char* field;
        const char* text;
    } cases[] = {
        {"端部长度 at start-up", start_up, "Text7", ""},
        {"e1 at start-up", start_up, "Text11", ""},
        {"端部长度 at 89.9999", wide, "Text7", ""},
        {"根部长度 at 89.9999", wide, "Text9", ""},
        {"C at 89.9999", wide, "Text10", ""},
        {"e3 at 89.9999", wide, "Text13", ""},
        {"an input of 123456.789", {}, "Text2", "123456.789"},
        {"张角 of -22.5", {}, "Text1", "-22.5"},
        {"a placeholder", {}, "Text9", ""},
    };
    const std::pair<SelectedBy, const char*> ways[] = {{SelectedBy::Tab, "Tab"},
                                                       {SelectedBy::CtrlA, "Ctrl+A"},
                                                       {SelectedBy::DoubleClick, "double click"},
                                                       {SelectedBy::Menu, "全选"}};
    for (const auto& c : cases)
        for (const auto& [way, how] : ways)
            QTest::addRow("%s, by %s", c.name, how)
                << c.inputs << c.field << c.text << static_cast<int>(way);
}

void TextPixelsTest::onlySelectedFieldsDrawTheirRoundedCell() {
    QFETCH(QStringList, inputs);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, way);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The one window: the menu hands the focus back to the active window.
    fields_window_.reset();
    auto window = ShowMainWindow();
    for (int i = 0; i < inputs.size(); ++i) TypeOver(LineEdit(*window, kInputFields[i]), inputs[i]);
    if (!inputs.isEmpty()) ClickCalculate(*window);
    auto* box = window->findChild<NumberField*>(field);
    if (!text.isEmpty()) TypeOver(box, text);
    text = box->text();
    Button(*window, "Command1")->setFocus();
    box->repaint();
    const QString cell = box->drawnText();
    const bool marked = box->markedHiddenAfter();

    SelectWhole(box, static_cast<SelectedBy>(way));
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), text);
    QVERIFY(box->showsSelectedCell());
    // Drawn as without the focus: its number honestly rounded, and the mark where it was.
    const FreeText free = TextOfField(box);
    QCOMPARE(free.text, cell);
    QCOMPARE(box->markedHiddenAfter(), marked);
    QVERIFY(!box->markedHiddenBefore());
    bool before = false;
    bool after = false;
    const QString wrong = JudgeDrawn(text, free.text, field <= QLatin1String("Text6"),
                                     FieldState::AllSelected, box->cursorPosition(), before, after);
    QVERIFY2(text == QString::fromUtf8(text::kPlaceholder) || wrong.isEmpty(), qPrintable(wrong));
    // Whole on its pixels, in the selection's colours.
    int touching = 0;
    const Seen seen = Look(box, free, true, &touching);
    qInfo("\"%s\" drawn \"%s\" selected: %d px lost, more ink within %dx%d", qPrintable(text),
          qPrintable(free.text), seen.missing, seen.extra_within.width(),
          seen.extra_within.height());
    QVERIFY2(seen.any_ink && seen.missing == 0, "a character drawn is cut");
    QVERIFY2(seen.extra_within.isEmpty(), "ink among the characters that is none of them");
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = box->devicePixelRatioF();
    const QFontMetricsF metrics(box->font());
    const int highlighted =
        PixelsIn(shown, box->palette().color(QPalette::Active, QPalette::Highlight));
    QVERIFY2(
        highlighted >= 0.5 * metrics.horizontalAdvance(cell) * metrics.capHeight() * ratio * ratio,
        qPrintable(QStringLiteral("%1 px of the selection's colour").arg(highlighted)));

    // The text, what a screen reader is told, and what is copied stay whole.
    QAccessibleTextInterface* reading = QAccessible::queryAccessibleInterface(box)->textInterface();
    QCOMPARE(reading->text(0, reading->characterCount()), text);
    int start = -1;
    int end = -1;
    reading->selection(0, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, static_cast<int>(text.size()));
    QApplication::clipboard()->clear();
    // Modifiers and the copy move neither the caret nor the text: the field stays as it is.
    QTest::keyClick(box, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text);
    QVERIFY(box->showsSelectedCell());
    QCOMPARE(box->grab().toImage().convertToFormat(QImage::Format_RGB32), shown);
    // A key that moves the caret starts the editing view, from the first character.
    QTest::keyClick(box, Qt::Key_Home);
    QVERIFY(box->showsEditingView());
    box->repaint();
    QVERIFY(text.startsWith(box->drawnText()));
}

void TextPixelsTest::joinedAndRightToLeftTextsAreWholeAndKeepTheirOrder_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");  // the field's; 0: a read-out's own; -1: 张角's
    const std::pair<const char*, QString> texts[] = {
        {"Arabic", QString::fromUtf8("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85\xd8\xb9\xd9\x84\xd9"
                                     "\x8a\xd9\x83\xd9\x85")},  // سلامعليكم
        {"joined by U+200D", QString::fromUtf8("\xe5\xbc\xa0\xd8\xa8\xe2\x80\x8d"
                                               "1")},  // 张ب‍1
        {"Hebrew and digits", QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12")},
    };
    // Longer than the characters measured around the cursor of text written right to left.
    QString paste;
    for (int i = 0; i < 300; ++i) paste += texts[2].second + QLatin1Char(' ');
    QTest::newRow("a long paste of Hebrew and digits") << paste << 0;
    for (const auto& [name, text] : texts) {
        QTest::addRow("%s, whole", name) << text << 200;
        QTest::addRow("%s, in a read-out", name) << text << 0;
        QTest::addRow("%s, as wide as 张角", name) << text << -1;
    }
}

void TextPixelsTest::joinedAndRightToLeftTextsAreWholeAndKeepTheirOrder() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    fields_window_.reset();
    auto window = ShowMainWindow();
    auto* box = window->findChild<NumberField*>(QStringLiteral("Text7"));
    // Twice as tall as a field is: a fallback face's letters reach deeper than the field's
    // digits, and what is judged here is the text's room across.
    if (width < 0) width = LineEdit(*window, "Text1")->width();
    box->resize(width > 0 ? width : box->width(), 2 * box->height());
    box->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_End);
    QVERIFY(box->showsEditingView());
    // Unselected, then its last two characters selected: each whole, no ink past the text area.
    const auto check = [&](const char* state) -> std::optional<InkMap> {
        const FreeText free = TextOfField(box);
        int touching = 0;
        const Seen seen = Look(box, free, true, &touching);
        qInfo("%s: \"%s\" drawn \"%s\": %d px lost, more ink within %dx%d, rows %d of %d", state,
              qPrintable(text), qPrintable(free.text), seen.missing, seen.extra_within.width(),
              seen.extra_within.height(), seen.ink_rows, seen.free_rows);
        if (!seen.any_ink || seen.missing != 0 || !seen.extra_within.isEmpty()) return {};
        QImage grab;
        return InkOf(box, &grab, &touching);
    };
    const std::optional<InkMap> plain = check("unselected");
    QVERIFY2(plain, "a character is cut, or ink is drawn that is none of them");
    // The cursor stays at the end, and the view where it was.
    box->setSelection(static_cast<int>(text.size()) - 2, 2);
    QVERIFY(box->hasSelectedText() && box->selectedText() != text);
    const std::optional<InkMap> selected = check("partly selected");
    QVERIFY2(selected, "a character is cut, or ink is drawn that is none of them");
    // A selection changes the colours, never where the glyphs stand: the columns with ink are
    // the same, a pixel either way for anti-aliasing on another ground. Any ink counts: some
    // font engines draw light strokes on a dark ground too faint to be strong.
    const auto columns = [](const InkMap& ink) {
        std::vector<bool> inked(static_cast<std::size_t>(ink.width));
        for (int x = 0; x < ink.width; ++x)
            for (int y = 0; y < ink.height; ++y)
                if (ink.at(x, y) >= kShown) inked[static_cast<std::size_t>(x)] = true;
        return inked;
    };
    const std::vector<bool> before = columns(*plain);
    const std::vector<bool> after = columns(*selected);
    int moved = 0;
    for (int x = 0; x < plain->width; ++x) {
        const auto inked_near = [x](const std::vector<bool>& inked) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int at = x + dx;
                if (at >= 0 && at < static_cast<int>(inked.size()) &&
                    inked[static_cast<std::size_t>(at)])
                    return true;
            }
            return false;
        };
        if ((before[static_cast<std::size_t>(x)] && !inked_near(after)) ||
            (after[static_cast<std::size_t>(x)] && !inked_near(before)))
            ++moved;
    }
    QVERIFY2(moved == 0,
             qPrintable(QStringLiteral("%1 columns of ink moved with the selection").arg(moved)));
}

void TextPixelsTest::caretStandsClearOfRightToLeftGlyphs_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Hebrew") << QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93");
    QTest::newRow("Hebrew and digits") << QString::fromUtf8("\xd7\x90\xd7\x91\xd7\x92\xd7\x93 12");
    QTest::newRow("Arabic, joined") << QString::fromUtf8("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");
    QTest::newRow("digits, Arabic") << QString::fromUtf8("-2\xd8\xa8\xd9\x8a\xd8\xaa");
}

void TextPixelsTest::caretStandsClearOfRightToLeftGlyphs() {
    QFETCH(QString, text);
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    fields_window_.reset();
    auto window = ShowMainWindow();
    auto* box = window->findChild<NumberField*>(QStringLiteral("Text7"));
    // Wide enough to show it whole, and twice as tall: a fallback face's letters reach deeper
    // than the field's digits.
    box->resize(200, 2 * box->height());
    box->setText(text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    QVERIFY(box->showsEditingView());
    // At every place the cursor steps to, the caret covers no glyph's ink, and the glyphs are
    // all there, none cut by the gap.
    for (int step = 0;; ++step) {
        const QRect caret = CaretBox(box);
        QVERIFY2(!caret.isEmpty(), qPrintable(QStringLiteral("no caret at %1").arg(step)));
        const int covered = InkUnder(box, caret);
        QVERIFY2(covered == 0,
                 qPrintable(QStringLiteral("at position %1 the caret covers %2 px of ink")
                                .arg(box->cursorPosition())
                                .arg(covered)));
        int touching = 0;
        const Seen seen = Look(box, TextOfField(box), false, &touching);
        QVERIFY2(seen.any_ink && seen.missing == 0 && seen.extra_within.isEmpty(),
                 qPrintable(QStringLiteral("at position %1 %2 px are lost, more ink within %3x%4")
                                .arg(box->cursorPosition())
                                .arg(seen.missing)
                                .arg(seen.extra_within.width())
                                .arg(seen.extra_within.height())));
        if (box->cursorPosition() == text.size()) break;
        // Logically forward, whichever way that goes on the screen.
        box->setCursorPosition(box->cursorPosition() + 1);
        QVERIFY(box->showsEditingView());
    }
}

QTEST_MAIN(TextPixelsTest)
#include "text_pixels_test.moc"
