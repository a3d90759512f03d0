// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pass_runner.h"

#include <new>

#include "render/rasterise.h"
#include "render/work_out_pass.h"
#include "tree/random.h"

struct PassRunner::Job {
    uint64_t number = 0;
    PassRecipe recipe;
    double ratio = 1;
    std::shared_ptr<std::atomic<bool>> stop;
    PassPicture memory;  ///< lists to record into: those of a picture no longer shown
};

struct PassRunner::Result {
    uint64_t number = 0;
    PassRecipe recipe;
    PassPicture picture;
    uint32_t endState = 0;  ///< the generator's state where the pass left it
    uint32_t endFill = 0;   ///< the canvas's fill where the pass left it
    QImage image;           ///< rasterised at `ratio`; null when it could not be
    double ratio = 1;
    bool failed = false;  ///< the memory would not hold the pass: nothing to show
};

PassRunner::PassRunner(QObject* parent) : QObject(parent) {}

PassRunner::~PassRunner() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quitting = true;
        if (stopRunning) *stopRunning = true;
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

bool PassRunner::RunsAside(const TreeParameters& params) {
    return BranchStepBound(params) > kLargestPassAtOnce;
}

bool PassRunner::Run(const TreeParameters& params, const ApplicationSettings& settings,
                     const WindowGeometry& window, double devicePixelRatio) {
    showing = false;
    if (steadyState) SetRandomState(*steadyState);
    return Start(PassRecipe{params, settings, window, RandomState(), canvas.fillColor},
                 devicePixelRatio);
}

void PassRunner::Show(PassRecipe recipe) {
    SetRandomState(recipe.startState);
    Start(recipe, lastRatio);
    showing = true;
}

bool PassRunner::TakeShowing() {
    const bool was = showing;
    showing = false;
    return was;
}

bool PassRunner::Start(const PassRecipe& recipe, double devicePixelRatio) {
    lastRatio = devicePixelRatio;
    const uint64_t number = ++lastAsked;
    if (pending != 0) {
        // Nobody will see the pass under way: stop it, and drop one still waiting.
        std::lock_guard<std::mutex> lock(mutex);
        if (stopRunning) *stopRunning = true;
        queued.reset();
        pending = 0;
    }
    if (!RunsAside(recipe.params)) {
        WorkOutPass(recipe, canvas);
        PassPicture drawn;
        canvas.SwapPicture(drawn);
        // The recorder keeps the older list's memory for the next pass.
        PassPicture older = std::move(shown.picture);
        older.operations.clear();
        older.elements.clear();
        canvas.SwapPicture(older);
        Adopt(recipe, std::move(drawn));
        return true;
    }

    auto job = std::make_unique<Job>();
    job->number = number;
    job->recipe = recipe;
    job->ratio = devicePixelRatio;
    job->stop = std::make_shared<std::atomic<bool>>(false);
    job->memory = std::move(spare);
    {
        std::lock_guard<std::mutex> lock(mutex);
        queued = std::move(job);
        if (!worker.joinable()) worker = std::thread([this] { Serve(); });
    }
    wake.notify_all();
    pending = number;
    return false;
}

void PassRunner::Serve() {
    PictureRecorder recorder;  // keeps its lists' memory from pass to pass
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex);
            wake.wait(lock, [&] { return quitting || queued; });
            if (quitting) return;
            job = std::move(queued);
            stopRunning = job->stop;
        }
        auto result = std::make_unique<Result>();
        result->number = job->number;
        result->recipe = job->recipe;
        result->ratio = job->ratio;
        recorder.Recycle(std::move(job->memory));
        try {
            if (!WorkOutPass(job->recipe, recorder, job->stop.get())) continue;
            result->endState = RandomState();
            result->endFill = recorder.fillColor;
            recorder.SwapPicture(result->picture);
            RasterOptions options;
            options.scale = job->ratio;
            options.stop = job->stop.get();
            if (!RasteriseInto(result->picture, options, result->image)) {
                if (job->stop->load()) continue;
                result->image = QImage();
            }
        } catch (const std::bad_alloc&) {
            // Too large for the memory at hand: the window keeps the picture it shows.
            result->failed = true;
            result->picture = PassPicture();
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (job->stop->load()) continue;
            delivered = std::move(result);
        }
        done.notify_all();
        QMetaObject::invokeMethod(
            this,
            [this] {
                std::unique_ptr<Result> taken;
                {
                    std::lock_guard<std::mutex> lock(mutex);
                    taken = std::move(delivered);
                }
                if (taken) Take(std::move(taken));
            },
            Qt::QueuedConnection);
    }
}

void PassRunner::Finish() {
    if (pending == 0) return;
    std::unique_ptr<Result> taken;
    {
        std::unique_lock<std::mutex> lock(mutex);
        done.wait(lock, [&] { return delivered && delivered->number == pending; });
        taken = std::move(delivered);
    }
    Take(std::move(taken));
}

void PassRunner::Take(std::unique_ptr<Result> result) {
    if (result->number != pending) return;  // overtaken meanwhile
    pending = 0;
    if (result->failed) return;
    spare = std::move(shown.picture);
    // The generator goes on from where the pass left it, as if it had run here.
    SetRandomState(result->endState);
    canvas.fillColor = result->endFill;
    Adopt(result->recipe, std::move(result->picture));
    if (!result->image.isNull()) {
        Cached& slot = SlotFor(result->ratio);
        slot.image = std::move(result->image);
        slot.image.setDevicePixelRatio(result->ratio);
        slot.generation = shown.generation;
        slot.ratio = result->ratio;
        if (counts) ++counts->rasterised;
    }
    emit finished();
}

void PassRunner::Adopt(PassRecipe recipe, PassPicture picture) {
    shown.recipe = recipe;
    shown.picture = std::move(picture);
    shown.generation = nextGeneration++;
}

PassRunner::Cached& PassRunner::SlotFor(double ratio) {
    // One slot for the screen's ratio, one for the plain bitmap that export reads.
    return ratio == 1 ? cache[0] : cache[1];
}

const QImage& PassRunner::ShownImage(double devicePixelRatio) {
    seen = shown.recipe;
    return Image(devicePixelRatio);
}

const QImage& PassRunner::Image(double devicePixelRatio) {
    Cached& slot = SlotFor(devicePixelRatio);
    if (slot.generation != shown.generation || slot.ratio != devicePixelRatio) {
        RasterOptions options;
        options.scale = devicePixelRatio;
        if (!RasteriseInto(shown.picture, options, slot.image)) slot.image = QImage();
        slot.image.setDevicePixelRatio(devicePixelRatio);
        slot.generation = shown.generation;
        slot.ratio = devicePixelRatio;
        if (counts) ++counts->rasterised;
    }
    return slot.image;
}
