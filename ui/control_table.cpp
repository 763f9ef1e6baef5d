// SPDX-License-Identifier: GPL-3.0-or-later

#include "control_table.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <vector>

#include "caption_room_style.h"
#include "number_field.h"
#include "twips.h"

namespace quorvel {
namespace {

using enum ControlKind;
constexpr const char* kStar = kPlaceholderText;

constexpr std::array<ControlRow, 28> kMainWindowControls{{
    {"Label3", Label, "墙顶宽", 360, 240, 612, 252, 2, "Text2"},
    {"Text2", Input, "0.4", 1080, 240, 372, 264, 5, nullptr, InputField::Text2},
    {"Label4", Label, "襟边宽", 1800, 240, 612, 252, 3, "Text3"},
    {"Text3", Input, "0.2", 2400, 240, 372, 264, 6, nullptr, InputField::Text3},
    {"Label5", Label, "基础厚", 3000, 240, 612, 252, 4, "Text4"},
    {"Text4", Input, "0.6", 3720, 240, 372, 264, 7, nullptr, InputField::Text4},
    {"Label6", Label, "翼墙高", 360, 840, 732, 252, 8, "Text5"},
    {"Text5", Input, "6.5", 1080, 840, 372, 264, 10, nullptr, InputField::Text5},
    {"Label7", Label, "尾端高", 1800, 840, 612, 252, 9, "Text6"},
    {"Text6", Input, "1.5", 2400, 840, 372, 264, 11, nullptr, InputField::Text6},
    {"Label1", Label, "张  角", 3000, 840, 612, 252, 0, "Text1"},
    {"Text1", Input, "15", 3720, 840, 372, 264, 1, nullptr, InputField::Text1},
    {"Label8", Label, "端部长度", 360, 1440, 732, 252, 12, "Text7"},
    {"Text7", ReadOut, kStar, 1320, 1440, 550, 264, 13, nullptr, {}, OutputField::Text7},
    {"Label10", Label, "C", 2760, 1440, 132, 252, 19, "Text10"},
    {"Text10", ReadOut, kStar, 3240, 1440, 550, 264, 18, nullptr, {}, OutputField::Text10},
    {"Label11", Label, "e1", 2760, 1920, 252, 252, 20, "Text11"},
    {"Text11", ReadOut, kStar, 3240, 1920, 550, 264, 21, nullptr, {}, OutputField::Text11},
    {"Label9", Label, "根部长度", 360, 2040, 732, 252, 16, "Text9"},
    {"Text9", ReadOut, kStar, 1320, 2040, 550, 264, 17, nullptr, {}, OutputField::Text9},
    {"Label14", Label, "C+h/no", 360, 2520, 612, 252, 26, "Text14"},
    {"Text14", ReadOut, kStar, 1320, 2520, 550, 264, 27, nullptr, {}, OutputField::Text14},
    {"Label12", Label, "e2", 2760, 2520, 252, 252, 22, "Text12"},
    {"Text12", ReadOut, kStar, 3240, 2520, 550, 264, 23, nullptr, {}, OutputField::Text12},
    {"Command1", Button, "计算", 600, 3000, 612, 252, 14},
    {"Command2", Button, "结束", 1560, 3000, 612, 252, 15},
    {"Label13", Label, "e3", 2760, 3000, 252, 252, 24, "Text13"},
    {"Text13", ReadOut, kStar, 3240, 3000, 550, 264, 25, nullptr, {}, OutputField::Text13},
}};

constexpr const std::optional<InputField>& FieldOf(const ControlRow& row, InputField) {
    return row.input;
}
constexpr const std::optional<OutputField>& FieldOf(const ControlRow& row, OutputField) {
    return row.output;
}
constexpr ControlKind KindOf(InputField) {
    return Input;
}
constexpr ControlKind KindOf(OutputField) {
    return ReadOut;
}

// The table is the one place that ties the calculation's fields to controls: every input and
// every read-out must sit on exactly one row of its own kind, or this gives null.
template <typename Field>
constexpr const ControlRow* RowOf(Field field) {
    const ControlRow* found = nullptr;
    for (const ControlRow& row : kMainWindowControls) {
        if (FieldOf(row, field) != field) continue;
        if (found != nullptr) return nullptr;
        found = &row;
    }
    return found != nullptr && found->kind == KindOf(field) ? found : nullptr;
}

template <typename Field>
constexpr bool EachFieldOnOneRow(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (RowOf(static_cast<Field>(i)) == nullptr) return false;
    return true;
}

constexpr bool TextBoxesAreTheFields() {
    std::size_t boxes = 0;
    for (const ControlRow& row : kMainWindowControls)
        if (row.kind == Input || row.kind == ReadOut) ++boxes;
    return boxes == kInputFieldCount + kOutputFieldCount;
}

static_assert(EachFieldOnOneRow<InputField>(kInputFieldCount));
static_assert(EachFieldOnOneRow<OutputField>(kOutputFieldCount));
static_assert(TextBoxesAreTheFields());

QWidget* CreateControl(const ControlRow& row, QWidget* surface) {
    const QString text = QString::fromUtf8(row.text);
    switch (row.kind) {
        case Label:
            return new QLabel(text, surface);
        case Input:
            return new NumberField(text, NumberField::Role::Input, surface);
        case ReadOut:
            return new NumberField(text, NumberField::Role::ReadOut, surface);
        case Button: {
            auto* button = new QPushButton(text, surface);
            button->setStyle(new CaptionRoomStyle(button));
            return button;
        }
    }
    return nullptr;
}

}  // namespace

std::span<const ControlRow> MainWindowControls() {
    return kMainWindowControls;
}

const char* ControlName(InputField field) {
    return RowOf(field)->name;
}

const char* ControlName(OutputField field) {
    return RowOf(field)->name;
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
    // screen reader announces "墙顶宽" rather than "edit", and an error can name the field.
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
