// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRect>

namespace quorvel {

/// Positions and sizes are stored in twips. With the program's 9-point text they are drawn at
/// 96 dpi, where 15 twips make one device-independent pixel (Qt's own high-dpi scaling takes
/// it from there); with a larger application font they grow by LayoutScale(), as Windows
/// dialog units grow with the dialog font.
int TwipsToPixels(int twips);

inline QRect TwipsToPixels(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

}  // namespace quorvel
