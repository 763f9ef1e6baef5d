// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QObject;

namespace quorvel {

/// While one lives, screen readers are not told what the selection and caret of `field` do. A
/// field taking the focus tells its text and selection in its focus event, and the deselection
/// of the field the focus leaves is no news: told apart, a screen reader said both twice.
class QuietTextEvents {
  public:
    explicit QuietTextEvents(const QObject* field);
    ~QuietTextEvents();
    QuietTextEvents(const QuietTextEvents&) = delete;
    QuietTextEvents& operator=(const QuietTextEvents&) = delete;

  private:
    const QObject* outer_;
};

}  // namespace quorvel
