// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quorvel {

/// Makes the application what the program is, once its QApplication exists: its name, version
/// and maker, the desktop file name that Wayland compositors and desktops know it by (its
/// application id), Qt's own texts (context menus, standard buttons) in Simplified Chinese
/// whatever the system's locale, and the application font.
void SetUpApplication();

}  // namespace quorvel
