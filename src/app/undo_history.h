// SPDX-License-Identifier: GPL-3.0-or-later
// Taking changes of the tree back and doing them again, and deciding what one change is. A step
// keeps the parameters and the recipe of the picture that was shown before a change, not the
// picture itself: the recipe draws the very same picture again at a fraction of the memory.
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

    /// While one lives, the program is moving the controls to the parameters (putting them into
    /// the panel, taking a step back, opening a recipe): what their handlers change is no step
    /// of its own. Guards nest.
    class ProgramChange {
    public:
        explicit ProgramChange(UndoHistory& history) : history(history) { ++history.programDepth; }
        ~ProgramChange() { --history.programDepth; }
        ProgramChange(const ProgramChange&) = delete;
        ProgramChange& operator=(const ProgramChange&) = delete;

    private:
        UndoHistory& history;
    };

    /// What the panel holds now is where the next step starts: at start-up, and after a step was
    /// put back. Nothing is a step until the user changes something.
    void Baseline(const TreeParameters& now) { committed = now; }
    /// A track bar is held down, or let go: a drag is one step however many positions it passes.
    void DragStarted();
    void DragEnded() { dragging = false; }

    /// The one rule for what is a step, asked before every pass: a change of the parameters
    /// since the last step, made by the user (not inside a ProgramChange), is one, and all the
    /// positions of one drag are one. `seen` is the recipe of the picture the user sees now,
    /// which Undo brings back.
    void NoteChange(const TreeParameters& now, const PassRecipe& seen);

    /// Keeps `before` as the step Undo returns to; what was undone can no longer be redone.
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
    TreeParameters committed;  ///< the parameters of the last step's end
    int programDepth = 0;      ///< ProgramChange guards alive
    bool dragging = false;
    bool dragRecorded = false;  ///< the drag under way is a step already
};
