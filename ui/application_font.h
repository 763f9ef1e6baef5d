// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>

namespace quorvel {

/// The 9-point CJK sans-serif face the windows are drawn in: Noto Sans CJK SC where it is
/// installed, otherwise the system's default face for Simplified Chinese.
QFont ApplicationFont();

/// Makes ApplicationFont() the font of the whole application.
void UseApplicationFont();

}  // namespace quorvel
