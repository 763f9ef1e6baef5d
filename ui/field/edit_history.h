// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace quorvel {

/// A field's text with its cursor and selection: `anchor` is where the selection starts from,
/// and equals `cursor` when nothing is selected.
struct EditState {
    QString text;
    int cursor = 0;
    int anchor = 0;

    bool hasSelection() const { return anchor != cursor; }
    friend bool operator==(const EditState&, const EditState&) = default;
};

/// The undo and redo of one field: whole states, one step for what a user calls one edit.
/// Undo gives back exactly the state before a step, redo exactly the state after it.
class EditHistory {
  public:
    /// What made a step; it decides which steps join into one.
    enum class Kind {
        Typing,     // typed characters: a run of them is one step
        Composing,  // an input method's edit that leaves a composition open
        Committed,  // an input method's edit that closes it
        Other,      // a paste, cut, delete, drop: a step of its own
    };

    /// Records an edit from `before` to `after`. Typing joins the typing step just before it
    /// when nothing came between and it goes on where that one ended; an input method's edit
    /// joins the step of the composition it closes or goes on with.
    void record(const EditState& before, const EditState& after, Kind kind);
    /// Ends the run of typing or the composition: the next edit is a step of its own.
    void endRun() { run_open_ = false; }
    /// Forgets every step, as for a new text.
    void clear();

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    /// The state to go back to, or nothing when there is no step to undo.
    std::optional<EditState> undo();
    /// The state to go forward to, or nothing when there is no step to redo.
    std::optional<EditState> redo();

    /// The most steps kept; the oldest go first.
    static constexpr std::size_t kMostSteps = 1000;
    /// The most characters the kept states hold together (8 MB, less where a step's state is
    /// the next one's, which they share); the oldest go first.
    static constexpr qsizetype kMostCharacters = 4 * 1024 * 1024;

  private:
    struct Step {
        EditState before;
        EditState after;
        Kind kind;
    };
    void keepWithinBounds();

    std::vector<Step> steps_;
    std::size_t done_ = 0;  // the steps before this one are done; the rest can be redone
    bool run_open_ = false;
};

}  // namespace quorvel
