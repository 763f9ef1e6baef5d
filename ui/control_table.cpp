// SPDX-License-Identifier: GPL-3.0-or-later

#include "control_table.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <array>
#include <variant>
#include <vector>

#include "caption_room_style.h"
#include "field/number_field.h"
#include "twips.h"

namespace quorvel {
namespace {

using namespace control;

constexpr std::array<ControlRow, 28> kMainWindowControls{{
    {"Label3", Label{"Text2"}, text::kTopWidth, 360, 240, 612, 252, 2},
    {"Text2", Input{InputField::Text2}, "0.4", 1080, 240, 372, 264, 5},
    {"Label4", Label{"Text3"}, text::kOffsetWidth, 1800, 240, 612, 252, 3},
    {"Text3", Input{InputField::Text3}, "0.2", 2400, 240, 372, 264, 6},
    {"Label5", Label{"Text4"}, text::kFoundationThickness, 3000, 240, 612, 252, 4},
    {"Text4", Input{InputField::Text4}, "0.6", 3720, 240, 372, 264, 7},
    {"Label6", Label{"Text5"}, text::kWallHeight, 360, 840, 732, 252, 8},
    {"Text5", Input{InputField::Text5}, "6.5", 1080, 840, 372, 264, 10},
    {"Label7", Label{"Text6"}, text::kTailEndHeight, 1800, 840, 612, 252, 9},
    {"Text6", Input{InputField::Text6}, "1.5", 2400, 840, 372, 264, 11},
    {"Label1", Label{"Text1"}, text::kSpreadAngle, 3000, 840, 612, 252, 0},
    {"Text1", Input{InputField::Text1}, "15", 3720, 840, 372, 264, 1},
    {"Label8", Label{"Text7"}, text::kEndLength, 360, 1440, 732, 252, 12},
    {"Text7", ReadOut{OutputField::Text7}, text::kPlaceholder, 1320, 1440, 550, 264, 13},
    {"Label10", Label{"Text10"}, text::kC, 2760, 1440, 132, 252, 19},
    {"Text10", ReadOut{OutputField::Text10}, text::kPlaceholder, 3240, 1440, 550, 264, 18},
    {"Label11", Label{"Text11"}, text::kE1, 2760, 1920, 252, 252, 20},
    {"Text11", ReadOut{OutputField::Text11}, text::kPlaceholder, 3240, 1920, 550, 264, 21},
    {"Label9", Label{"Text9"}, text::kRootLength, 360, 2040, 732, 252, 16},
    {"Text9", ReadOut{OutputField::Text9}, text::kPlaceholder, 1320, 2040, 550, 264, 17},
    {"Label14", Label{"Text14"}, text::kCPlusHOverNo, 360, 2520, 612, 252, 26},
    {"Text14", ReadOut{OutputField::Text14}, text::kPlaceholder, 1320, 2520, 550, 264, 27},
    {"Label12", Label{"Text12"}, text::kE2, 2760, 2520, 252, 252, 22},
    {"Text12", ReadOut{OutputField::Text12}, text::kPlaceholder, 3240, 2520, 550, 264, 23},
    {"Command1", Button{}, text::kCalculate, 600, 3000, 612, 252, 14},
    {"Command2", Button{}, text::kEnd, 1560, 3000, 612, 252, 15},
    {"Label13", Label{"Text13"}, text::kE3, 2760, 3000, 252, 252, 24},
    {"Text13", ReadOut{OutputField::Text13}, text::kPlaceholder, 3240, 3000, 550, 264, 25},
}};

// The table is the one place that ties the calculation's fields to controls: each field must
// sit on exactly one row, or this gives null.
template <typename Kind>
constexpr const ControlRow* RowOf(decltype(Kind::field) field) {
    const ControlRow* found = nullptr;
    for (const ControlRow& row : kMainWindowControls) {
        const auto* kind = std::get_if<Kind>(&row.kind);
        if (kind == nullptr || kind->field != field) continue;
        if (found != nullptr) return nullptr;
        found = &row;
    }
    return found;
}

constexpr bool EachFieldOnOneRow() {
    for (std::size_t i = 0; i < kInputFieldCount; ++i)
        if (RowOf<Input>(static_cast<InputField>(i)) == nullptr) return false;
    for (std::size_t i = 0; i < kOutputFieldCount; ++i)
        if (RowOf<ReadOut>(static_cast<OutputField>(i)) == nullptr) return false;
    return true;
}

static_assert(EachFieldOnOneRow());

QWidget* CreateControl(const ControlRow& row, QWidget* surface) {
    const QString text = QString::fromUtf8(row.text);
    struct Create {
        const QString& text;
        QWidget* surface;
        QWidget* operator()(const Label&) const { return new QLabel(text, surface); }
        QWidget* operator()(const Input&) const {
            return new NumberField(text, NumberField::Role::Input, surface);
        }
        QWidget* operator()(const ReadOut&) const {
            return new NumberField(text, NumberField::Role::ReadOut, surface);
        }
        QWidget* operator()(const Button&) const {
            auto* button = new QPushButton(text, surface);
            button->setStyle(new CaptionRoomStyle(button));
            return button;
        }
    };
    return std::visit(Create{text, surface}, row.kind);
}

}  // namespace

std::span<const ControlRow> MainWindowControls() {
    return kMainWindowControls;
}

const char* ControlName(InputField field) {
    return RowOf<Input>(field)->name;
}

const char* ControlName(OutputField field) {
    return RowOf<ReadOut>(field)->name;
}

void BuildControls(QWidget* surface, std::span<const ControlRow> rows) {
    std::vector<std::pair<int, QWidget*>> focus_chain;
    for (const ControlRow& row : rows) {
        QWidget* control = CreateControl(row, surface);
        control->setObjectName(QString::fromUtf8(row.name));
        control->setGeometry(TwipsToPixels(row.left, row.top, row.width, row.height));
        if (std::holds_alternative<Label>(row.kind))
            control->setFocusPolicy(Qt::NoFocus);
        else
            focus_chain.emplace_back(row.tab_index, control);
    }
    // A caption is its field's buddy, and its text the field's accessible name, so that a
    // screen reader announces "墙顶宽" rather than "edit", and an error can name the field.
    for (const ControlRow& row : rows) {
        const auto* caption = std::get_if<Label>(&row.kind);
        if (caption == nullptr || caption->buddy == nullptr) continue;
        auto* label = surface->findChild<QLabel*>(QString::fromUtf8(row.name));
        auto* field = surface->findChild<QWidget*>(QString::fromUtf8(caption->buddy));
        label->setBuddy(field);
        field->setAccessibleName(label->text());
    }
    std::ranges::sort(focus_chain, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < focus_chain.size(); ++i)
        QWidget::setTabOrder(focus_chain[i - 1].second, focus_chain[i].second);
}

}  // namespace quorvel
