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

/// Forks per piece: enough that handing a piece out costs little beside drawing it, few enough
/// that the threads finish close together.
constexpr size_t kForksPerPiece = 512;

/// Keeps what a pass draws first, its size and the colour it clears to, as a recorder would.
class StartCanvas : public Canvas {
public:
    void SetSize(int w, int h) override {
        width = w;
        height = h;
        cleared = false;
        background = 0;
    }
    void Clear(uint32_t argb) override {
        cleared = true;
        background = argb;
    }
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path&, float) override {}
    void FillEllipse(const RectF&, float) override {}
    void DrawEllipse(const RectF&, float) override {}

    int width = 0, height = 0;
    bool cleared = false;
    uint32_t background = 0;
};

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
    // The plan's memory is kept from one pass to the next on this thread.
    thread_local PassPlan kept;
    PassPlan& plan = kept;  // the pool's threads see this thread's plan
    PlanPass(recipe, kForksPerPiece, plan);
    recorder.fillColor = recipe.fillColor;
    StartCanvas start;
    StartPicture(start, recipe.window);
    PassPicture& picture = recorder.MakeRoom(start.width, start.height, start.cleared,
                                             start.background, plan.operations, plan.elements);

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
                drawing.Draw(plan, p);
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
