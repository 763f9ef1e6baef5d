// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <iterator>
#include <span>
#include <variant>

#include "calculation.h"
#include "program_texts.h"

class QWidget;

namespace quorvel {

/// What a control is, with what it holds for the calculation: a caption label names its field
/// (Qt's buddy), an input is the field the calculation reads, a read-out the one it writes.
namespace control {
struct Label {
    const char* buddy = nullptr;
};
struct Input {
    InputField field;
};
struct ReadOut {
    OutputField field;
};
struct Button {};
}  // namespace control

using ControlKind = std::variant<control::Label, control::Input, control::ReadOut, control::Button>;

/// One control of a form: its name (also its Qt object name), kind, initial text and place.
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* text;
    int left, top, width, height;  // twips
    int tab_index;
};

/// The main window's controls, listed by row as they read on screen.
std::span<const ControlRow> MainWindowControls();

/// The results in the order of a calculation sheet: the two lengths, then the auxiliary values
/// in the order they are worked out.
inline constexpr OutputField kResultsInSheetOrder[] = {
    OutputField::Text7,  OutputField::Text9,  OutputField::Text10, OutputField::Text11,
    OutputField::Text12, OutputField::Text13, OutputField::Text14,
};
static_assert(std::size(kResultsInSheetOrder) == kOutputFieldCount);

/// The main window's name for an input or read-out field ("Text1", "Text10", ...).
const char* ControlName(InputField field);
const char* ControlName(OutputField field);

/// Creates the controls of `rows` on `surface`, places them, makes each caption its field's buddy
/// (and the field's accessible name) and chains the focusable ones in ascending tab index.
void BuildControls(QWidget* surface, std::span<const ControlRow> rows);

}  // namespace quorvel
