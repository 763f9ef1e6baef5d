// SPDX-License-Identifier: GPL-3.0-or-later

#include "control_table.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "twips.h"

namespace quorvel {
namespace {

using enum ControlKind;

constexpr std::array<ControlRow, 28> kMainWindowControls{{
    {"Label3", Label, "墙顶宽", 360, 240, 612, 252, 2, "Text2"},
    {"Text2", TextBox, "0.4", 1080, 240, 372, 264, 5},
    {"Label4", Label, "襟边宽", 1800, 240, 612, 252, 3, "Text3"},
    {"Text3", TextBox, "0.2", 2400, 240, 372, 264, 6},
    {"Label5", Label, "基础厚", 3000, 240, 612, 252, 4, "Text4"},
    {"Text4", TextBox, "0.6", 3720, 240, 372, 264, 7},
    {"Label6", Label, "翼墙高", 360, 840, 732, 252, 8, "Text5"},
    {"Text5", TextBox, "6.5", 1080, 840, 372, 264, 10},
    {"Label7", Label, "尾端高", 1800, 840, 612, 252, 9, "Text6"},
    {"Text6", TextBox, "1.5", 2400, 840, 372, 264, 11},
    {"Label1", Label, "张  角", 3000, 840, 612, 252, 0, "Text1"},
    {"Text1", TextBox, "15", 3720, 840, 372, 264, 1},
    {"Label8", Label, "端部长度", 360, 1440, 732, 252, 12, "Text7"},
    {"Text7", TextBox, "******", 1320, 1440, 550, 264, 13},
    {"Label10", Label, "C", 2760, 1440, 132, 252, 19, "Text10"},
    {"Text10", TextBox, "******", 3240, 1440, 550, 264, 18},
    {"Label11", Label, "e1", 2760, 1920, 252, 252, 20, "Text11"},
    {"Text11", TextBox, "******", 3240, 1920, 550, 264, 21},
    {"Label9", Label, "根部长度", 360, 2040, 732, 252, 16, "Text9"},
    {"Text9", TextBox, "******", 1320, 2040, 550, 264, 17},
    {"Label14", Label, "C+h/no", 360, 2520, 612, 252, 26, "Text14"},
    {"Text14", TextBox, "******", 1320, 2520, 550, 264, 27},
    {"Label12", Label, "e2", 2760, 2520, 252, 252, 22, "Text12"},
    {"Text12", TextBox, "******", 3240, 2520, 550, 264, 23},
    {"Command1", Button, "计算", 600, 3000, 612, 252, 14},
    {"Command2", Button, "结束", 1560, 3000, 612, 252, 15},
    {"Label13", Label, "e3", 2760, 3000, 252, 252, 24, "Text13"},
    {"Text13", TextBox, "******", 3240, 3000, 550, 264, 25},
}};

constexpr std::array<const char*, kInputFieldCount> kInputNames = {"Text1", "Text2", "Text3",
                                                                   "Text4", "Text5", "Text6"};
constexpr std::array<const char*, kOutputFieldCount> kOutputNames = {
    "Text10", "Text11", "Text12", "Text13", "Text14", "Text7", "Text9"};

QWidget* CreateControl(const ControlRow& row, QWidget* surface) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
        case Label:
            return new QLabel(text, surface);
        case TextBox:
            return new QLineEdit(text, surface);
        case Button:
            return new QPushButton(text, surface);
    }
    return nullptr;
}

}  // namespace

std::span<const ControlRow> MainWindowControls() {
    return kMainWindowControls;
}

const char* ControlName(InputField field) {
    return kInputNames[static_cast<std::size_t>(field)];
}

const char* ControlName(OutputField field) {
    return kOutputNames[static_cast<std::size_t>(field)];
}

QString CaptionOf(const char* field_name) {
    for (const ControlRow& row : kMainWindowControls)
        if (row.captions != nullptr && std::strcmp(row.captions, field_name) == 0)
            return QString::fromUtf8(row.text);
    return QString::fromUtf8(field_name);
}

void BuildControls(QWidget* surface, std::span<const ControlRow> rows) {
    std::vector<std::pair<int, QWidget*>> focus_chain;
    for (const ControlRow& row : rows) {
        QWidget* control = CreateControl(row, surface);
        control->setObjectName(QString::fromUtf8(row.name));
        control->setGeometry(TwipsToPixels(row.left, row.top, row.width, row.height));
        if (row.kind == Label)
            control->setFocusPolicy(Qt::NoFocus);
        else
            focus_chain.emplace_back(row.tab_index, control);
    }
    // A caption is its field's buddy, and its text the field's accessible name, so that a
    // screen reader announces "墙顶宽" rather than "edit".
    for (const ControlRow& row : rows) {
        if (row.captions == nullptr) continue;
        auto* label = surface->findChild<QLabel*>(QString::fromUtf8(row.name));
        auto* field = surface->findChild<QWidget*>(QString::fromUtf8(row.captions));
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    }
    std::ranges::sort(focus_chain, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < focus_chain.size(); ++i)
        QWidget::setTabOrder(focus_chain[i - 1].second, focus_chain[i].second);
}

}  // namespace quorvel
