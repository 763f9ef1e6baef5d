// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quorvel {

/// While alive, turns Qt's abort for want of a display into one clear line and exit status 1.
/// Other messages Qt prints meanwhile are held back and passed on when the guard ends.
class DisplayGuard {
  public:
    DisplayGuard();
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;
};

}  // namespace quorvel
