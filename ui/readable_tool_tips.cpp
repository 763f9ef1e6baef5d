// SPDX-License-Identifier: GPL-3.0-or-later

#include "readable_tool_tips.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace quorvel {
namespace {

// WCAG 2's relative luminance and contrast ratio.
double Luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour the style fills the tip's panel with, which a theme may draw without the palette.
QColor DrawnBackground(const QWidget& tip) {
    QImage panel(16, 16, QImage::Format_RGB32);
    panel.fill(tip.palette().color(QPalette::Inactive, QPalette::ToolTipBase));
    QPainter painter(&panel);
    QStyleOptionFrame option;
    option.initFrom(&tip);
    option.rect = panel.rect();
    tip.style()->drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter, &tip);
    painter.end();
    return panel.pixelColor(panel.rect().center());
}

void MakeReadable(QWidget& tip) {
    const QColor background = DrawnBackground(tip);
    // A tip is never in the active window, so it is drawn in the inactive colours.
    const QColor text = tip.palette().color(QPalette::Inactive, QPalette::ToolTipText);
    if (Contrast(text, background) >= ReadableToolTips::kLeastContrast) return;
    QColor readable = QToolTip::palette().color(QPalette::Inactive, QPalette::ToolTipText);
    if (Contrast(readable, background) < ReadableToolTips::kLeastContrast)
        readable = Contrast(Qt::black, background) >= Contrast(Qt::white, background)
                       ? QColor(Qt::black)
                       : QColor(Qt::white);
    QPalette palette = tip.palette();
    palette.setColor(QPalette::Active, QPalette::ToolTipText, readable);
    palette.setColor(QPalette::Inactive, QPalette::ToolTipText, readable);
    tip.setPalette(palette);
}

}  // namespace

ReadableToolTips::ReadableToolTips(QObject* owner) : QObject(owner) {
    qApp->installEventFilter(this);
}

ReadableToolTips::~ReadableToolTips() {
    qApp->removeEventFilter(this);
}

bool ReadableToolTips::eventFilter(QObject* watched, QEvent* event) {
    // A tip is shown once its style has polished it, and drawn after. Qt's tip window is a
    // private class, known only by its name.
    if (event->type() == QEvent::Show && watched->inherits("QTipLabel"))
        MakeReadable(*static_cast<QWidget*>(watched));
    return false;
}

}  // namespace quorvel
