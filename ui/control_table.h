// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <span>

#include "calculation.h"

class QWidget;

namespace quorvel {

/// The text a read-out shows until a calculation writes it.
inline constexpr char kPlaceholderText[] = "******";

enum class ControlKind { Label, Input, ReadOut, Button };

/// One control of a form: its name (also its Qt object name), kind, initial text and place.
struct ControlRow {
    const char* name;
    ControlKind kind;
    const char* text;
    int left, top, width, height;  // twips
    int tab_index;
    const char* captions = nullptr;       // for a caption label, the field it names
    std::optional<InputField> input{};    // for an input, the field the calculation reads
    std::optional<OutputField> output{};  // for a read-out, the field the calculation writes
};

/// The main window's controls, listed by row as they read on screen.
std::span<const ControlRow> MainWindowControls();

/// The main window's name for an input or read-out field ("Text1", "Text10", ...).
const char* ControlName(InputField field);
const char* ControlName(OutputField field);

/// Creates the controls of `rows` on `surface`, places them, ties each caption to its field
/// (whose accessible name it becomes) and chains the focusable ones in ascending tab index.
void BuildControls(QWidget* surface, std::span<const ControlRow> rows);

}  // namespace quorvel
