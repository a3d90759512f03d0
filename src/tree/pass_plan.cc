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

void PlanPass(const PassRecipe& recipe, int32_t splitLevel, PassPlan& plan) {
    plan.splitLevel = splitLevel < 1 ? 1 : splitLevel;
    plan.pieces.clear();
    plan.operations = 0;
    plan.elements = 0;
    SetRandomState(recipe.startState);
    // As Sylvanor1: the trunk, the first fork's side, then the branch steps.
    if (recipe.params.NB >= 1) {
        const TreeParameters drawn = DrawnParameters(recipe.params);
        PassPiece trunk;
        trunk.kind = PassPiece::Kind::Trunk;
        trunk.branch = TrunkOf(drawn, recipe.window);
        trunk.state = RandomState();
        trunk.operations = 1;
        trunk.elements = TreeDrawing::kStrokeElements;
        plan.pieces.push_back(trunk);
        plan.operations = trunk.operations;
        plan.elements = trunk.elements;
        SkipRandom(static_cast<uint32_t>(TreeDrawing::StrokeDraws(drawn)));

        bool dirLeft = true;
        if (drawn.BWVar || drawn.BLVar) dirLeft = Random(100) % 2 == 0;
        NoCanvas none;
        TreeDrawing drawing(drawn, recipe.settings, none, recipe.window);
        drawing.PlanBranch(FirstForkOf(drawn, recipe.window), drawn.NB - 1, dirLeft, 1, plan);
    }
    plan.endState = RandomState();
}

PieceDrawing::PieceDrawing(const PassRecipe& recipe, Canvas& canvas)
    : recipe(recipe),
      canvas(canvas),
      drawn(DrawnParameters(recipe.params)),
      drawing(drawn, recipe.settings, canvas, recipe.window) {}

void PieceDrawing::Draw(const PassPiece& piece) {
    canvas.stroke = Stroke{};
    canvas.fillColor = recipe.fillColor;
    canvas.depth = 0;
    drawing.DrawPiece(piece);
}
