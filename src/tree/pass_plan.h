// SPDX-License-Identifier: GPL-3.0-or-later
// A pass cut into pieces that can be worked out apart, in any order and on any thread, and that
// joined in order are the very operations of the pass.
//
// Every fork inside the drawing range draws the same count of random numbers for its strokes
// and leaves, whatever they come out as; only where a fork's children end decides which forks
// below it are drawn. So a walk that works out where the children end, and moves the generator
// over everything else at once, knows for every fork where its children end, the generator's
// state where its strokes begin to draw, and how many operations and path elements it draws,
// before any is drawn. A run of forks, drawn from that, is a piece. The plan knows no threads:
// whoever works the pieces out decides where and when.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "tree/geometry.h"
#include "tree/pass_recipe.h"

/// One fork as the pass draws it, or the trunk.
struct PlannedFork {
    RectF branch;  ///< the branch it grows from; the trunk
    ForkChildren children;
    bool trunk = false;
    int32_t num = 0;      ///< levels still to grow below it
    int32_t level = 0;    ///< its level; 0 for the trunk
    uint32_t state = 0;   ///< the generator's state where its strokes begin to draw
    int32_t stroke = -1;  ///< the branch it grows from (see Canvas::branch); -1: the trunk's own
};

/// A run of forks, one after another in the pass, and where the operations (strokes, discs and
/// rings) and path elements they draw go among the pass's.
struct PassPiece {
    std::vector<PlannedFork> forks;  ///< in drawing order
    uint64_t firstOperation = 0, operations = 0;
    uint64_t firstElement = 0, elements = 0;
};

struct PassPlan {
    std::vector<PassPiece> pieces;  ///< in drawing order, unless handed over
    size_t forksPerPiece = 1024;
    uint64_t operations = 0, elements = 0;  ///< of the whole pass
    uint32_t endState = 0;                  ///< the generator's state where the pass leaves it

    /// When set, each piece is handed over whole as soon as it is planned (the last one when
    /// the whole pass is) instead of joining `pieces`: the plan keeps nothing of it, so whoever
    /// takes it may draw it at once, on any thread.
    std::function<void(PassPiece&&)> handOver;

    /// Starts planning a pass anew, its pieces forksPerPiece forks long (at least 1).
    void Begin(size_t forksPerPiece);
    /// Adds the next fork, drawing this many operations and path elements.
    void Add(const PlannedFork& fork, uint64_t forkOperations, uint64_t forkElements);
    /// Ends the piece being planned, if it has a fork.
    void FinishPiece();

private:
    PassPiece current;
};

/// Plans the recipe's pass, cut into pieces of forksPerPiece forks (at least 1). Uses the
/// calling thread's generator and leaves it at the pass's end state. A pass that draws no tree
/// (no levels) has no pieces.
void PlanPass(const PassRecipe& recipe, size_t forksPerPiece, PassPlan& plan);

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
    TreeDrawing drawing;
};
