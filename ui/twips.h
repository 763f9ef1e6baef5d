#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace quorvel {

// Positions and sizes are stored in twips and drawn at 96 dpi, where 15 twips make one
// device-independent pixel; Qt's own high-dpi scaling takes it from there.
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

inline QPoint TwipsToPixels(int left, int top) {
    return {TwipsToPixels(left), TwipsToPixels(top)};
}

inline QSize TwipsSizeToPixels(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}

inline QRect TwipsToPixels(int left, int top, int width, int height) {
    return {TwipsToPixels(left, top), TwipsSizeToPixels(width, height)};
}

}  // namespace quorvel
