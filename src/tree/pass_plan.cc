// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/pass_plan.h"

#include "tree/random.h"
#include "tree/tree_drawing.h"

// A count of 0 becomes 1, so a piece always holds at least one fork; the totals restart so the
// pass's first fork begins at operation and element 0, while handOver is kept as it was set.
void PassPlan::Begin(size_t forks) {
    forksPerPiece = forks < 1 ? 1 : forks;
    pieces.clear();
    current = PassPiece{};
    operations = 0;
    elements = 0;
}

void PassPlan::Add(const PlannedFork& fork, uint64_t forkOperations, uint64_t forkElements) {
    // The full piece is finished before the new fork goes in, so the last piece stays open: with
    // forksPerPiece 2 and five forks, pieces 1–2 and 3–4 are finished here and fork 5 waits for
    // FinishPiece.
    if (current.forks.size() >= forksPerPiece) FinishPiece();
    if (current.forks.empty()) {
        // A piece begins where the pass's totals stand before its first fork: if the earlier forks
        // drew 10 and 7 operations, firstOperation is 17.
        current.firstOperation = operations;
        current.firstElement = elements;
    }
    current.forks.push_back(fork);
    current.operations += forkOperations;
    current.elements += forkElements;
    operations += forkOperations;
    elements += forkElements;
}

void PassPlan::FinishPiece() {
    if (current.forks.empty()) return;
    if (handOver)
        handOver(std::move(current));
    else
        pieces.push_back(std::move(current));
    // The moved-from piece is reset, so the next Add finds no forks and sets the new piece's
    // offsets.
    current = PassPiece{};
}

void PlanPass(const PassRecipe& recipe, size_t forksPerPiece, PassPlan& plan) {
    plan.Begin(forksPerPiece);
    // The walk takes the generator from the recipe's start state, as DrawPass does, so each fork's
    // recorded state is the one the drawing pass reaches there.
    SetRandomState(recipe.startState);
    if (recipe.params.NB >= 1) {
        NullCanvas none;
        TreeDrawing drawing(recipe.params, recipe.settings, none, recipe.window);
        drawing.PlanTree(plan);
    }
    plan.FinishPiece();
    plan.endState = RandomState();
}
PieceDrawing::PieceDrawing(const PassRecipe& recipe, Canvas& canvas)
    : recipe(recipe),
      canvas(canvas),
      drawing(recipe.params, recipe.settings, canvas, recipe.window) {}

void PieceDrawing::Draw(const PassPiece& piece) {
    canvas.stroke = Stroke{};
    canvas.fillColor = recipe.fillColor;
    canvas.depth = 0;
    // Branches are named by their operation index, so the piece numbers its strokes from where
    // they fall in the whole pass.
    drawing.operation = static_cast<int64_t>(piece.firstOperation);
    for (const PlannedFork& fork : piece.forks) {
        // Each fork restores its own recorded state, so the result does not depend on which pieces
        // or forks were drawn before on this thread.
        SetRandomState(fork.state);
        if (fork.trunk) {
            drawing.DrawTrunk(fork.branch);
        } else {
            drawing.DrawFork(fork.branch, fork.children, fork.num, fork.level, fork.stroke);
        }
    }
}
