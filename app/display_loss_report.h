// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace quorvel {

/// While alive, and once the application is made, says in one line of the program's own that
/// the connection to the X display was lost, in place of the messages Qt prints on its way out,
/// and ends the program with status 1 as Qt would. Qt's messages at other times pass on
/// unchanged.
class DisplayLossReport {
  public:
    DisplayLossReport();
    ~DisplayLossReport();
    DisplayLossReport(const DisplayLossReport&) = delete;
    DisplayLossReport& operator=(const DisplayLossReport&) = delete;
};

}  // namespace quorvel
