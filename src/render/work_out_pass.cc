// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/work_out_pass.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "render/raster_context.h"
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
class StartCanvas : public NullCanvas {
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

    int width = 0, height = 0;
    bool cleared = false;
    uint32_t background = 0;
};

/// Why a pass worked out in pieces ended before its last piece.
enum class Ending { None, Stopped, OutOfMemory };

/// The hand-over between the stages: the plan hands each piece over whole as soon as it is
/// planned, and the drawers take them in order. While the pass is being planned its length is
/// not known, so a piece is drawn at once only where the picture's lists, as the pass before left
/// them, already reach (a window's passes are much alike in length), written over in place. Once
/// it is planned and no piece is being drawn, the lists are made as long as the pass (they may
/// move then), and the rest follow.
class PieceHandOver {
public:
    PieceHandOver(PictureRecorder& recorder, const StartCanvas& start)
        : recorder(recorder), start(start) {
        picture = &recorder.Reuse(start.width, start.height, start.cleared, start.background);
        fitOperations = picture->operations.size();
        fitElements = picture->elements.size();
    }

    /// The plan's stage: a piece is planned.
    void Hand(PassPiece&& piece) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            waiting.push_back(std::move(piece));
        }
        changed.notify_all();
    }

    /// The plan's stage: the pass is planned, `operations` and `elements` long.
    void Planned(uint64_t operations, uint64_t elements) {
        std::unique_lock<std::mutex> lock(mutex);
        planning = false;
        changed.wait(lock, [&] { return drawing == 0 || ending != Ending::None; });
        if (ending == Ending::None) {
            picture = &recorder.MakeRoom(start.width, start.height, start.cleared, start.background,
                                         operations, elements);
            sized = true;
        }
        lock.unlock();
        changed.notify_all();
    }

    /// The pieces' stage: waits for the next piece that can be drawn, and takes it with the
    /// picture to draw it into; false when none is left to draw or the pass ended.
    bool Take(PassPiece& piece, PassPicture*& into) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] {
            return ending != Ending::None || (sized && waiting.empty()) ||
                   (!waiting.empty() && (sized || (planning && Fits(waiting.front()))));
        });
        if (ending != Ending::None || waiting.empty()) return false;
        piece = std::move(waiting.front());
        waiting.pop_front();
        if (!sized) ++early;
        ++drawing;
        into = picture;
        return true;
    }

    /// The pieces' stage: a piece is drawn; `filled`: with exactly what the plan said.
    void Drawn(bool filled) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            --drawing;
            mismatch = mismatch || !filled;
        }
        changed.notify_all();
    }

    /// Any stage: the pass ends now, for this reason (the first one given holds).
    void End(Ending why) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (ending == Ending::None) ending = why;
        }
        changed.notify_all();
    }

    /// Once every stage has returned.
    Ending ended() const { return ending; }
    bool Mismatched() const { return mismatch; }
    size_t DrawnWhilePlanning() const { return early; }
    const PassPicture& Picture() const { return *picture; }

private:
    bool Fits(const PassPiece& p) const {
        return p.firstOperation + p.operations <= fitOperations &&
               p.firstElement + p.elements <= fitElements;
    }

    PictureRecorder& recorder;
    const StartCanvas& start;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PassPiece> waiting;  ///< planned, not yet taken
    PassPicture* picture = nullptr;
    uint64_t fitOperations = 0, fitElements = 0;
    int drawing = 0;   ///< pieces taken and not yet drawn
    size_t early = 0;  ///< pieces taken before the lists were made as long as the pass
    bool planning = true, sized = false, mismatch = false;
    Ending ending = Ending::None;
};

/// The plan's stage: plans the pass, handing each piece over as it is planned.
void PlanPieces(const PassRecipe& recipe, const std::atomic<bool>* stop, PassPlan& plan,
                PieceHandOver& handOver) {
    plan.handOver = [&](PassPiece&& piece) {
        if (stop && stop->load(std::memory_order_relaxed)) throw PassStopped{};
        handOver.Hand(std::move(piece));
    };
    PlanPass(recipe, kForksPerPiece, plan);
    plan.handOver = nullptr;
    handOver.Planned(plan.operations, plan.elements);
}

/// The pieces' stage: draws pieces into their places until none is left.
void DrawPieces(const PassRecipe& recipe, const std::atomic<bool>* stop,
                std::atomic<int64_t>* strokes, PieceHandOver& handOver) {
    PieceRecorder recorder;
    recorder.stop = stop;
    PieceDrawing drawing(recipe, recorder);
    PassPiece piece;
    PassPicture* into = nullptr;
    while (handOver.Take(piece, into)) {
        recorder.Target(*into, piece.firstOperation, piece.operations, piece.firstElement,
                        piece.elements);
        drawing.Draw(piece);
        if (strokes)
            strokes->fetch_add(static_cast<int64_t>(piece.elements) / TreeDrawing::kStrokeElements);
        handOver.Drawn(recorder.Filled());
    }
}

/// The assembly's last step: the recorder ends holding what the pass's last stroke or ring and
/// its last disc were drawn with. The engine sets the stroke and the depth right before it
/// draws with them, and the fill right before a disc (for the panel's three leaf kinds; any
/// other keeps the fill the pass began with).
void LeaveRecorderAsThePassDoes(const PassRecipe& recipe, PictureRecorder& recorder) {
    const std::vector<DrawOperation>& ops = recorder.picture().operations;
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
}

/// The pass on the calling thread, as the engine draws it; false when it was stopped.
bool DrawWhole(const PassRecipe& recipe, PictureRecorder& recorder) {
    try {
        DrawPass(recipe, recorder);
    } catch (const PassStopped&) {
        return false;
    }
    return true;
}

/// Plans the pass on one thread while every thread, the planner's too once it is done, draws
/// the pieces planned so far. Returns how it ended; on a mismatch the picture is not the pass.
Ending WorkOutInPieces(const PassRecipe& recipe, PictureRecorder& recorder, PassPlan& plan,
                       const std::atomic<bool>* stop, std::atomic<int64_t>* strokes, bool& mismatch,
                       size_t& drawnWhilePlanning) {
    recorder.fillColor = recipe.fillColor;
    StartCanvas start;
    StartPicture(start, recipe.window);
    PieceHandOver handOver(recorder, start);
    ParallelFor(RasterThreadCount(), [&](int item) {
        try {
            if (item == 0) PlanPieces(recipe, stop, plan, handOver);
            DrawPieces(recipe, stop, strokes, handOver);
        } catch (const PassStopped&) {
            handOver.End(Ending::Stopped);
        } catch (const std::bad_alloc&) {
            handOver.End(Ending::OutOfMemory);
        }
    });
    plan.handOver = nullptr;
    mismatch = handOver.Mismatched();
    drawnWhilePlanning = handOver.DrawnWhilePlanning();
    return handOver.ended();
}

/// The plan of each pass, kept for the next.
struct KeptPlan {
    PassPlan plan;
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
    if (!WorkedOutInPieces(recipe.params)) return DrawWhole(recipe, recorder);

    PassPlan& plan = RasterContext::OfThisThread().Kept<KeptPlan>().plan;
    bool mismatch = false;
    size_t early = 0;
    const Ending ending = WorkOutInPieces(recipe, recorder, plan, stop, strokes, mismatch, early);
    if (drawnWhilePlanning) *drawnWhilePlanning = early;
    switch (ending) {
        case Ending::Stopped:
            return false;
        case Ending::OutOfMemory:
            throw std::bad_alloc();
        case Ending::None:
            break;
    }
    // The plan and the engine disagree: a fault, which the tests catch. Draw the pass the plain
    // way rather than show a wrong one.
    if (mismatch) return DrawWhole(recipe, recorder);
    LeaveRecorderAsThePassDoes(recipe, recorder);
    SetRandomState(plan.endState);
    return true;
}
