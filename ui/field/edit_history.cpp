// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit_history.h"

#include <algorithm>

namespace quorvel {

void EditHistory::record(const EditState& before, const EditState& after, Kind kind) {
    if (before.text == after.text) return;
    // A new edit after an undo: what was undone can no longer be redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
    const bool joins = [&] {
        if (!run_open_ || steps_.empty()) return false;
        const Step& last = steps_.back();
        if (kind == Kind::Typing)
            return last.kind == Kind::Typing && !before.hasSelection() && before == last.after;
        return (kind == Kind::Composing || kind == Kind::Committed) && last.kind == Kind::Composing;
    }();
    if (joins) {
        steps_.back().after = after;
        steps_.back().kind = kind;
    } else {
        steps_.push_back({before, after, kind});
    }
    done_ = steps_.size();
    run_open_ = kind == Kind::Typing || kind == Kind::Composing;
    keepWithinBounds();
}

void EditHistory::keepWithinBounds() {
    qsizetype characters = 0;
    std::size_t keep = 0;
    // From the newest step back, as many as the bounds allow; the newest is always kept.
    for (auto step = steps_.rbegin(); step != steps_.rend(); ++step) {
        characters += step->before.text.size() + step->after.text.size();
        if (keep > 0 && (keep >= kMostSteps || characters > kMostCharacters)) break;
        ++keep;
    }
    const std::size_t dropped = steps_.size() - keep;
    if (dropped == 0) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(dropped));
    done_ -= std::min(done_, dropped);
}

void EditHistory::clear() {
    steps_.clear();
    done_ = 0;
    run_open_ = false;
}

std::optional<EditState> EditHistory::undo() {
    run_open_ = false;
    if (!canUndo()) return std::nullopt;
    return steps_[--done_].before;
}

std::optional<EditState> EditHistory::redo() {
    run_open_ = false;
    if (!canRedo()) return std::nullopt;
    return steps_[done_++].after;
}

}  // namespace quorvel
