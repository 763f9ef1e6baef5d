// SPDX-License-Identifier: GPL-3.0-or-later

#include "twips.h"

#include <cmath>

#include "application_font.h"

namespace quorvel {

int TwipsToPixels(int twips) {
    return static_cast<int>(std::lround(twips * LayoutScale() / 15.0));
}

}  // namespace quorvel
