// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>
#include <span>

#include "control_table.h"

namespace quorvel {

/// The About window's controls, as the window creates them from this table.
std::span<const ControlRow> AboutWindowControls();

/// The About window: who made the program and how to reach them. Deletes itself when closed.
class Form1 : public QWidget {
    Q_OBJECT

  public:
    explicit Form1(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Command1_Click();
};

}  // namespace quorvel
