// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/work_out_pass.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>
#include <vector>

#include "render/raster_threads.h"
#include "tree/pass_plan.h"
#include "tree/random.h"

namespace {

/// Passes of fewer branch steps are drawn on one thread: planning them and handing them out
/// costs more than a second core saves.
constexpr int64_t kFewestStepsInPieces = 1000;

/// Pieces per thread that work out in parallel: enough that a thread finishing its last piece
/// early waits little for the others (the pieces of one pass differ much in size, as whole
/// branches leave the drawing range).
constexpr int kPiecesPerThread = 24;

/// The level whose forks begin pieces: the shallowest with enough of them.
int32_t SplitLevel(const TreeParameters& drawn, int threads) {
    const int64_t forks = drawn.ND == 3 ? 3 : 2;
    int64_t width = 1;
    int32_t level = 1;
    while (width < int64_t{kPiecesPerThread} * threads && level < drawn.NB) {
        width *= forks;
        ++level;
    }
    return level;
}

}  // namespace

bool WorkedOutInPieces(const TreeParameters& params) {
    return RasterThreadCount() > 1 && BranchStepBound(params) >= kFewestStepsInPieces;
}

bool WorkOutPass(const PassRecipe& recipe, PictureRecorder& recorder,
                 const std::atomic<bool>* stop) {
    recorder.stop = stop;
    struct Unset {
        PictureRecorder& r;
        ~Unset() { r.stop = nullptr; }
    } unset{recorder};
    if (!WorkedOutInPieces(recipe.params)) {
        try {
            DrawPass(recipe, recorder);
        } catch (const PassStopped&) {
            return false;
        }
        return true;
    }

    const int threads = RasterThreadCount();
    PassPlan plan;
    PlanPass(recipe, SplitLevel(DrawnParameters(recipe.params), threads), plan);
    recorder.fillColor = recipe.fillColor;
    StartPicture(recorder, recipe.window);
    PassPicture& picture = recorder.MakeRoom(plan.operations, plan.elements);

    // Each thread draws the pieces it takes with a recorder and an engine of its own.
    std::atomic<size_t> next{0};
    std::atomic<bool> stopped{false}, outOfMemory{false}, mismatch{false};
    const size_t count = plan.pieces.size();
    ParallelFor(threads, [&](int) {
        PieceRecorder piece;
        piece.stop = stop;
        try {
            PieceDrawing drawing(recipe, piece);
            for (size_t i = next++; i < count; i = next++) {
                const PassPiece& p = plan.pieces[i];
                piece.Target(picture, p.firstOperation, p.operations, p.firstElement, p.elements);
                drawing.Draw(p);
                if (!piece.Filled()) mismatch = true;
            }
        } catch (const PassStopped&) {
            stopped = true;
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        // Whatever ended a thread's work ends the others' soon: nothing is taken after this.
        if (stopped || outOfMemory) next = count;
    });
    if (stopped) return false;
    if (outOfMemory) throw std::bad_alloc();
    if (mismatch) {
        // The plan and the engine disagree: a fault, which the tests catch. Draw the pass
        // the plain way rather than show a wrong one.
        try {
            DrawPass(recipe, recorder);
        } catch (const PassStopped&) {
            return false;
        }
        return true;
    }

    // The engine sets the stroke and the depth right before it draws with them, and the fill
    // right before a disc (for the panel's three leaf kinds; any other keeps the fill the pass
    // began with): so the recorder ends holding what the pass's last stroke or ring and its last
    // disc were drawn with.
    const std::vector<DrawOperation>& ops = picture.operations;
    for (size_t i = ops.size(); i-- > 0;)
        if (ops[i].kind != DrawOperation::Kind::FillEllipse) {
            recorder.stroke = Stroke{ops[i].color, ops[i].thickness, ops[i].cap};
            recorder.depth = ops[i].depth;
            break;
        }
    if (recipe.params.LFOn && recipe.params.LT >= 1 && recipe.params.LT <= 3)
        for (size_t i = ops.size(); i-- > 0;)
            if (ops[i].kind == DrawOperation::Kind::FillEllipse) {
                recorder.fillColor = ops[i].color;
                break;
            }
    SetRandomState(plan.endState);
    return true;
}
