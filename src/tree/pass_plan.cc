// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/pass_plan.h"

#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

/// The plan draws nothing; the engine only needs a canvas to hold.
class NoCanvas : public Canvas {
public:
    void SetSize(int, int) override {}
    void Clear(uint32_t) override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path&, float) override {}
    void FillEllipse(const RectF&, float) override {}
    void DrawEllipse(const RectF&, float) override {}
};

}  // namespace

void PassPlan::Add(const PlannedFork& fork, uint64_t forkOperations, uint64_t forkElements) {
    if (!pieces.empty() && pieces.back().forks == forksPerPiece && finished)
        finished(pieces.size());
    if (pieces.empty() || pieces.back().forks == forksPerPiece) {
        PassPiece piece;
        piece.firstFork = forks.size();
        piece.firstOperation = operations;
        piece.firstElement = elements;
        pieces.push_back(piece);
    }
    forks.push_back(fork);
    PassPiece& piece = pieces.back();
    ++piece.forks;
    piece.operations += forkOperations;
    piece.elements += forkElements;
    operations += forkOperations;
    elements += forkElements;
}

void PlanPass(const PassRecipe& recipe, size_t forksPerPiece, PassPlan& plan) {
    plan.forksPerPiece = forksPerPiece < 1 ? 1 : forksPerPiece;
    plan.forks.clear();
    plan.pieces.clear();
    plan.operations = 0;
    plan.elements = 0;
    SetRandomState(recipe.startState);
    // As DrawWholeTree: the trunk, the first fork's side, then the branch steps.
    if (recipe.params.NB >= 1) {
        const TreeParameters& params = recipe.params;
        PlannedFork trunk;
        trunk.trunk = true;
        trunk.branch = TrunkOf(params, recipe.window);
        trunk.state = RandomState();
        plan.Add(trunk, 1, TreeDrawing::kStrokeElements);
        SkipRandom(static_cast<uint32_t>(TreeDrawing::StrokeDraws(params)));

        bool dirLeft = true;
        if (params.BWVar || params.BLVar) dirLeft = Random(100) % 2 == 0;
        NoCanvas none;
        TreeDrawing drawing(params, recipe.settings, none, recipe.window);
        drawing.PlanBranch(FirstForkOf(params, recipe.window), params.NB - 1, dirLeft, 1, plan, 0);
    }
    plan.endState = RandomState();
    if (plan.finished) plan.finished(plan.pieces.size());
}
PieceDrawing::PieceDrawing(const PassRecipe& recipe, Canvas& canvas)
    : recipe(recipe),
      canvas(canvas),
      drawing(recipe.params, recipe.settings, canvas, recipe.window) {}

void PieceDrawing::Draw(const PassPlan& plan, const PassPiece& piece) {
    canvas.stroke = Stroke{};
    canvas.fillColor = recipe.fillColor;
    canvas.depth = 0;
    drawing.operation = static_cast<int64_t>(piece.firstOperation);
    for (size_t i = piece.firstFork; i < piece.firstFork + piece.forks; ++i) {
        const PlannedFork& fork = plan.forks[i];
        SetRandomState(fork.state);
        if (fork.trunk) {
            canvas.BeginScene();
            drawing.DrawWindingBranch(fork.branch, 0);
            canvas.EndScene();
        } else {
            drawing.DrawFork(fork.branch, fork.children, fork.num, fork.level, fork.stroke);
        }
    }
}
