// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>

namespace quorvel {

// Positions and sizes are stored in twips and drawn at 96 dpi, where 15 twips make one
// device-independent pixel; Qt's own high-dpi scaling takes it from there.
constexpr int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

inline QRect TwipsToPixels(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace quorvel
