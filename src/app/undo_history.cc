// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/undo_history.h"

void UndoHistory::DragStarted() {
    dragging = true;
    dragRecorded = false;
}

// A drag from A through B to C records A only once, since dragRecorded skips the later positions,
// while committed still follows every position. Inside a ProgramChange, or with no change since
// committed, nothing is recorded and committed stays as it was.
void UndoHistory::NoteChange(const TreeParameters& now, const PassRecipe& seen) {
    if (programDepth > 0 || now == committed) return;
    if (!(dragging && dragRecorded)) Record({committed, seen});
    if (dragging) dragRecorded = true;
    committed = now;
}

// The deque never holds more than 200 steps: the 201st push drops the oldest step.
void UndoHistory::Record(const HistoryStep& before) {
    undo.push_back(before);
    if (undo.size() > kKeptSteps) undo.pop_front();
    redo.clear();
}

// Only redo gains current here; committed is untouched, so the caller sets it again with Baseline.
std::optional<HistoryStep> UndoHistory::Undo(const HistoryStep& current) {
    if (undo.empty()) return std::nullopt;
    HistoryStep step = undo.back();
    undo.pop_back();
    redo.push_back(current);
    return step;
}

std::optional<HistoryStep> UndoHistory::Redo(const HistoryStep& current) {
    if (redo.empty()) return std::nullopt;
    HistoryStep step = redo.back();
    redo.pop_back();
    undo.push_back(current);
    return step;
}
