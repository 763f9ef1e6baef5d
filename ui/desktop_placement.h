// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <optional>

namespace quorvel {

/// Where the desktop puts the frame of a new top-level window, in Qt's coordinates, where the
/// program has to say it; nothing where the window system places a window left unplaced.
std::optional<QPoint> DesktopPlacement();

}  // namespace quorvel
