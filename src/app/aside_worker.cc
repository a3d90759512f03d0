// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aside_worker.h"

#include <new>

#include "render/qt/image_raster.h"
#include "render/work_out_pass.h"
#include "tree/random.h"

namespace {

/// Thrown out of a pass that no later pass depends on any more. The engine holds nothing that
/// needs releasing, so unwinding it midway is safe.
struct PassDropped {};

using Mode = AsideWorker::Mode;

const std::atomic<Mode> kEngineOnlyMode{Mode::EngineOnly};

}  // namespace

/// Records while the pass may still be shown, goes on without recording once it is overtaken,
/// stops it when it is dropped, and tells how far it has come.
class AsideWorker::Recorder : public PictureRecorder {
public:
    Recorder(const std::atomic<Mode>& mode, std::atomic<int64_t>& done) : mode(mode), done(done) {}
    ~Recorder() override { done.fetch_add(strokes % kPublishEvery); }

    void DrawPath(const Path& path, float opacity) override {
        if (Recording()) PictureRecorder::DrawPath(path, opacity);
        if (++strokes % kPublishEvery == 0) done.fetch_add(kPublishEvery);
    }
    void FillEllipse(const RectF& rect, float opacity) override {
        if (Recording()) PictureRecorder::FillEllipse(rect, opacity);
    }
    void DrawEllipse(const RectF& rect, float opacity) override {
        if (Recording()) PictureRecorder::DrawEllipse(rect, opacity);
    }
    bool recordedWhole = true;

private:
    static constexpr int64_t kPublishEvery = 1024;
    bool Recording() {
        const Mode m = mode.load(std::memory_order_relaxed);
        if (m == Mode::Drop) throw PassDropped{};
        if (m != Mode::Record) recordedWhole = false;
        return recordedWhole;
    }
    const std::atomic<Mode>& mode;
    std::atomic<int64_t>& done;
    int64_t strokes = 0;
};

AsideWorker::AsideWorker(std::function<void()> delivered) : delivered(std::move(delivered)) {}

void AsideWorker::Control::Raise(Mode to) {
    if (mode.load() < to) mode = to;
    if (to != Mode::Record) overtaken = true;
}

AsideWorker::~AsideWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        for (Entry& e : queue) e.control->Raise(Mode::Drop);
        if (running) running->Raise(Mode::Drop);
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void AsideWorker::Queue(Job job) {
    const bool ownStart = job.startState && job.fillColor;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Everything queued before is overtaken: never shown. A job that brings its own start
        // leaves nothing depending on the ones before it.
        const Mode overtaken = ownStart ? Mode::Drop : Mode::EngineOnly;
        for (Entry& e : queue) e.control->Raise(overtaken);
        if (running) running->Raise(overtaken);
        if (queue.empty() && !running && results.empty()) workDone = workQueued = 0;
        workQueued += job.work;
        queue.push_back({std::move(job), std::make_shared<Control>()});
        if (!thread.joinable()) thread = std::thread([this] { Serve(); });
    }
    wake.notify_all();
}

void AsideWorker::Recycle(PassPicture&& used) {
    std::lock_guard<std::mutex> lock(mutex);
    if (used.operations.capacity() + used.elements.capacity() >
        spare.operations.capacity() + spare.elements.capacity())
        std::swap(spare, used);
    used = PassPicture();
}

double AsideWorker::Progress() const {
    const int64_t all = workQueued.load(), done = workDone.load();
    return all > 0 ? std::min(1.0, static_cast<double>(done) / all) : 1.0;
}

std::unique_ptr<AsideWorker::Result> AsideWorker::Take(bool wait) {
    std::unique_lock<std::mutex> lock(mutex);
    if (wait) done.wait(lock, [&] { return !results.empty(); });
    if (results.empty()) return nullptr;
    std::unique_ptr<Result> result = std::move(results.front());
    results.pop_front();
    result->last = results.empty() && queue.empty() && !running;
    return result;
}

void AsideWorker::Serve() {
    for (;;) {
        Entry entry;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return quitting || !queue.empty(); });
            if (quitting) return;
            entry = std::move(queue.front());
            queue.pop_front();
            running = entry.control;
        }
        std::unique_ptr<Result> result = Work(entry);
        {
            std::lock_guard<std::mutex> lock(mutex);
            running.reset();
            results.push_back(std::move(result));
        }
        done.notify_all();
        delivered();
    }
}

std::unique_ptr<AsideWorker::Result> AsideWorker::Work(Entry& entry) {
    auto result = std::make_unique<Result>();
    Job& job = entry.job;
    result->number = job.number;
    result->ratio = job.ratio;
    result->recipe = job.recipe;
    result->recipe.startState = job.startState.value_or(chainedState);
    result->recipe.fillColor = job.fillColor.value_or(chainedFill);
    const int64_t before = workDone.load();
    const Control& control = *entry.control;
    try {
        Recorder recorder(control.mode, workDone);
        recorder.Recycle(TakeSpare());
        RunEngine(result->recipe, recorder, control);
        result->endState = RandomState();
        result->endFill = recorder.fillColor;
        chainedState = result->endState;
        chainedFill = result->endFill;
        if (recorder.recordedWhole && control.mode == Mode::Record)
            Rasterise(*result, recorder, control);
        // What this pass recorded and nobody will see is memory for the next one.
        PassPicture left;
        recorder.SwapPicture(left);
        Recycle(std::move(left));
    } catch (const PassDropped&) {
        result->dropped = true;
    }
    if (!result->shown) {
        Recycle(std::move(result->picture));
        result->image = QImage();
    }
    // Whatever it did not count (dropped early, fewer strokes than thought) is done now.
    workDone = std::max(workDone.load(), before + job.work);
    return result;
}

PassPicture AsideWorker::TakeSpare() {
    std::lock_guard<std::mutex> lock(mutex);
    return std::move(spare);
}

void AsideWorker::RunEngine(const PassRecipe& recipe, Recorder& recorder, const Control& control) {
    try {
        // A large pass is worked out on every core, unless it is overtaken meanwhile: then its
        // engine runs on here alone without recording, for where it leaves the generator.
        if (control.mode != Mode::Record || !WorkedOutInPieces(recipe.params) ||
            !WorkOutPass(recipe, recorder, &control.overtaken, &workDone))
            DrawPass(recipe, recorder);
    } catch (const std::bad_alloc&) {
        // Too large for the memory at hand: nothing to show, but the passes after it go on from
        // where it leaves the generator, so its engine runs again without recording.
        recorder.recordedWhole = false;
        PassPicture freed;
        recorder.SwapPicture(freed);
        Recorder engineOnly(kEngineOnlyMode, workDone);
        DrawPass(recipe, engineOnly);
        recorder.fillColor = engineOnly.fillColor;
    }
}

void AsideWorker::Rasterise(Result& result, Recorder& recorder, const Control& control) {
    recorder.SwapPicture(result.picture);
    RasterOptions options;
    options.scale = result.ratio;
    options.stop = &control.overtaken;  // a newer pass overtook it meanwhile
    if (!RasteriseInto(result.picture, options, result.image)) result.image = QImage();
    result.shown = control.mode == Mode::Record;
}
