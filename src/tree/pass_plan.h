// SPDX-License-Identifier: GPL-3.0-or-later
// A pass cut into pieces that can be worked out apart, in any order and on any thread, and that
// joined in order are the very operations of the pass.
//
// Every fork inside the drawing range draws the same count of random numbers for its strokes
// and leaves, whatever they come out as; only where a fork's children end decides which forks
// below it are drawn. So a walk that works out where the children end, and moves the generator
// over everything else at once, knows the generator's state where each piece begins, and how
// many operations and path elements each piece draws before it draws any. The plan knows no
// threads: whoever works the pieces out decides where and when.
#pragma once

#include <cstdint>
#include <vector>

#include "tree/geometry.h"
#include "tree/pass_recipe.h"

/// One piece: the trunk, one fork above the split level (its strokes and leaves only), or a fork
/// on the split level with every fork below it.
struct PassPiece {
    enum class Kind : uint8_t { Trunk, Fork, Subtree };
    Kind kind = Kind::Trunk;
    bool dirLeft = true;
    int32_t num = 0;     ///< levels still to grow below the fork
    int32_t level = 0;   ///< the fork's level; 0 for the trunk
    RectF branch;        ///< the branch the fork grows from; the trunk
    uint32_t state = 0;  ///< the generator's state where the piece begins
    /// Where its operations (strokes, discs, rings) and path elements go among the pass's, and
    /// how many there are.
    uint64_t firstOperation = 0, operations = 0;
    uint64_t firstElement = 0, elements = 0;
};

struct PassPlan {
    int32_t splitLevel = 1;                 ///< the level whose forks begin the pieces below them
    std::vector<PassPiece> pieces;          ///< in drawing order
    uint64_t operations = 0, elements = 0;  ///< of the whole pass
    uint32_t endState = 0;                  ///< the generator's state where the pass leaves it
};

/// Plans the recipe's pass with forks of splitLevel (at least 1) beginning the pieces below them.
/// Uses the calling thread's generator and leaves it at the pass's end state; the plan's memory
/// is reused. A pass that draws no tree (no levels) has no pieces.
void PlanPass(const PassRecipe& recipe, int32_t splitLevel, PassPlan& plan);

/// Draws pieces of the recipe's pass on a canvas: each exactly the operations the pass draws
/// there, in order. Sets the calling thread's generator.
class PieceDrawing {
public:
    PieceDrawing(const PassRecipe& recipe, Canvas& canvas);
    /// The canvas starts the piece holding what it would hold as the pass begins: the pass
    /// sets the stroke before every stroke, and the fill before every disc unless the leaf kind
    /// is none of the panel's three, whose discs take the fill the pass began with.
    void Draw(const PassPiece& piece);

private:
    const PassRecipe& recipe;
    Canvas& canvas;
    TreeParameters drawn;
    TreeDrawing drawing;
};
