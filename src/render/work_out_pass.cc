// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/work_out_pass.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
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

bool WorkOutPass(const PassRecipe& recipe, PictureRecorder& recorder, const std::atomic<bool>* stop,
                 std::atomic<int64_t>* strokes, size_t* drawnWhilePlanning) {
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
    recorder.fillColor = recipe.fillColor;
    StartCanvas start;
    StartPicture(start, recipe.window);

    // Planning is what the pass cannot share out, so pieces are drawn while it goes on: those
    // that fit in the lists as the pass before left them (a window's passes are much alike in
    // length), written over in place; the rest once the plan knows the pass's length and the
    // lists are made that long. The plan's own lists never move meanwhile.
    const size_t mostForks = static_cast<size_t>(BranchStepBound(recipe.params)) + 1;
    plan.forks.reserve(mostForks);
    plan.pieces.reserve(mostForks / kForksPerPiece + 2);
    PassPicture* picture =
        &recorder.Reuse(start.width, start.height, start.cleared, start.background);
    const uint64_t fitOperations = picture->operations.size();
    const uint64_t fitElements = picture->elements.size();

    std::mutex mutex;
    std::condition_variable changed;
    size_t finished = 0;  // pieces planned
    size_t next = 0;      // the next piece to draw
    size_t early = 0;     // pieces drawn while the plan was still being made
    int drawing = 0;      // pieces being drawn
    bool planning = true, sized = false, planStarted = false, ended = false;
    bool stopped = false, outOfMemory = false, mismatch = false;
    auto fits = [&](const PassPiece& p) {
        return p.firstOperation + p.operations <= fitOperations &&
               p.firstElement + p.elements <= fitElements;
    };
    plan.finished = [&](size_t pieces) {
        if (stop && stop->load(std::memory_order_relaxed)) throw PassStopped{};
        {
            std::lock_guard<std::mutex> lock(mutex);
            finished = pieces;
        }
        changed.notify_all();
    };

    ParallelFor(threads, [&](int item) {
        PieceRecorder piece;
        piece.stop = stop;
        auto fail = [&](bool& why) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                why = true;
                ended = true;
            }
            changed.notify_all();
        };
        try {
            if (item == 0) {
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    planStarted = true;
                }
                PlanPass(recipe, kForksPerPiece, plan);
                // Once no piece is being drawn into them, the lists become as long as the pass.
                std::unique_lock<std::mutex> lock(mutex);
                planning = false;
                changed.wait(lock, [&] { return drawing == 0 || ended; });
                if (!ended) {
                    picture = &recorder.MakeRoom(start.width, start.height, start.cleared,
                                                 start.background, plan.operations, plan.elements);
                    sized = true;
                }
                lock.unlock();
                changed.notify_all();
            }
            PieceDrawing drawer(recipe, piece);
            for (;;) {
                std::unique_lock<std::mutex> lock(mutex);
                // The planner's item waits for a thread: it draws the pieces once it has
                // planned them, so this one need not wait.
                if (item != 0 && !planStarted) break;
                changed.wait(lock, [&] {
                    return ended ||
                           (next < finished && (sized || (planning && fits(plan.pieces[next])))) ||
                           (sized && next >= finished);
                });
                if (ended || next >= finished) break;
                const PassPiece& p = plan.pieces[next++];
                if (!sized) ++early;
                ++drawing;
                PassPicture& into = *picture;
                lock.unlock();
                piece.Target(into, p.firstOperation, p.operations, p.firstElement, p.elements);
                drawer.Draw(plan, p);
                const bool filled = piece.Filled();
                if (strokes)
                    strokes->fetch_add(static_cast<int64_t>(p.elements) /
                                       TreeDrawing::kStrokeElements);
                lock.lock();
                --drawing;
                mismatch = mismatch || !filled;
                lock.unlock();
                changed.notify_all();
            }
        } catch (const PassStopped&) {
            fail(stopped);
        } catch (const std::bad_alloc&) {
            fail(outOfMemory);
        }
    });
    plan.finished = nullptr;
    if (drawnWhilePlanning) *drawnWhilePlanning = early;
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
    const std::vector<DrawOperation>& ops = picture->operations;
    if (!ops.empty()) {
        recorder.branch = ops.back().branch;
        recorder.parent = ops.back().parent;
    }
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
