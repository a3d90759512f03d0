// SPDX-License-Identifier: GPL-3.0-or-later
// Taking changes of the tree back and doing them again. A step keeps the parameters and the
// recipe of the picture that was shown before a change, not the picture itself: the recipe
// draws the very same picture again at a fraction of the memory.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "tree/pass_recipe.h"
#include "tree/tree_parameters.h"

struct HistoryStep {
    TreeParameters params;  ///< the parameters the panel showed
    PassRecipe picture;     ///< the recipe of the picture the window showed
};

class UndoHistory {
public:
    /// The most steps kept; the oldest go first.
    static constexpr size_t kKeptSteps = 200;

    /// A change is about to replace `before`: it becomes the step Undo returns to, and what
    /// was undone can no longer be redone.
    void Record(const HistoryStep& before);

    /// The step to go back to, `current` being kept for Redo; empty when there is none.
    std::optional<HistoryStep> Undo(const HistoryStep& current);
    /// The step Undo left, `current` being kept for Undo; empty when there is none.
    std::optional<HistoryStep> Redo(const HistoryStep& current);

    bool CanUndo() const { return !undo.empty(); }
    bool CanRedo() const { return !redo.empty(); }

private:
    std::deque<HistoryStep> undo;
    std::deque<HistoryStep> redo;
};
