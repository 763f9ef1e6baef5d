// SPDX-License-Identifier: GPL-3.0-or-later

#include "about_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <array>

#include "control_table.h"
#include "program_texts.h"
#include "quorvel_build_info.h"
#include "twips.h"

namespace quorvel {
namespace {

constexpr std::array<ControlRow, 4> kAboutControls{{
    {"Label1", control::Label{}, build_info::kAuthorship, 1080, 360, 1452, 252, 0},
    {"Label2", control::Label{}, build_info::kDepartment, 960, 720, 1812, 252, 1},
    {"Label3", control::Label{}, build_info::kContactLine, 480, 1080, 2892, 252, 2},
    {"Command1", control::Button{}, text::kAboutOk, 1320, 1440, 972, 372, 3},
}};

}  // namespace

std::span<const ControlRow> AboutWindowControls() {
    return kAboutControls;
}

Form1::Form1(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromUtf8(text::kAbout));
    setAttribute(Qt::WA_DeleteOnClose);
    BuildControls(this, AboutWindowControls());
    setGeometry(TwipsToPixels(2100, 2388, 3744, 1848));  // the client area at its stored origin

    auto* ok = findChild<QPushButton*>(QStringLiteral("Command1"));
    ok->setDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &Form1::Command1_Click);
}

void Form1::Command1_Click() {
    close();
}

void Form1::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, as 确定 does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace quorvel
