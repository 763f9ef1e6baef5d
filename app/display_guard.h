// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quorvel {

/// While alive, turns Qt's abort at start-up into exit status 1: one clear line when no display
/// could be opened or no platform plugin loaded, otherwise the messages Qt gave, and no core
/// dump. Other messages Qt prints
/// meanwhile are held back and passed on when the guard ends.
class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace quorvel
