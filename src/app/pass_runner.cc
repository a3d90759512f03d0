// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/pass_runner.h"

#include "render/pass_cost.h"
#include "render/qt/image_raster.h"
#include "render/work_out_pass.h"
#include "tree/random.h"

PassRunner::PassRunner(QObject* parent)
    : QObject(parent),
      worker([this] {
          QMetaObject::invokeMethod(
              this, [this] { TakeArrived(false); }, Qt::QueuedConnection);
      }),
      frames([this] {
          QMetaObject::invokeMethod(
              this, [this] { TakeWindFrame(); }, Qt::QueuedConnection);
      }) {}

bool PassRunner::RunsAside(const PassRecipe& recipe) { return PassCost(recipe) > kFrameOfWork; }

void PassRunner::Run(const TreeParameters& params, const ApplicationSettings& settings,
                     const WindowGeometry& window, double devicePixelRatio) {
    ++counts.all;
    if (params.NB >= 1) ++counts.withTree;
    // Behind passes aside, the generator's state now is not yet known: the pass takes it up
    // from the one before it.
    std::optional<uint32_t> state = steadyState;
    if (!state && !Busy()) state = RandomState();
    std::optional<uint32_t> fill;
    if (!Busy()) fill = canvas.fillColor;
    const PassRecipe recipe{params, settings, window, state.value_or(0), fill.value_or(0)};
    if (asked) asked->push_back(recipe);
    Start(recipe, state, fill, devicePixelRatio, Showing::ItsPaint);
}

bool PassRunner::Paint(const TreeParameters& params, const ApplicationSettings& settings,
                       const WindowGeometry& window, double devicePixelRatio) {
    if (!state_.Paint()) {
        state_.Painted();
        return false;
    }
    ++counts.inPaint;
    Run(params, settings, window, devicePixelRatio);
    state_.Painted();
    return true;
}

void PassRunner::Show(const PassRecipe& recipe) {
    Start(recipe, recipe.startState, recipe.fillColor, lastRatio, Showing::AsItIs);
}

void PassRunner::Start(const PassRecipe& recipe, std::optional<uint32_t> state,
                       std::optional<uint32_t> fill, double devicePixelRatio, Showing showing) {
    lastRatio = devicePixelRatio;
    if (!Busy() && !RunsAside(recipe)) {
        size_t early = 0;
        WorkOutPass(recipe, canvas, nullptr, nullptr, &early);
        counts.piecesWhilePlanning += static_cast<int>(early);
        PassPicture drawn;
        canvas.SwapPicture(drawn);
        // The recorder keeps the older lists' memory for the next pass, at their length: a pass
        // worked out in pieces draws into them while it is still being planned.
        PassPicture older = Memory();
        canvas.SwapPicture(older);
        Adopt(recipe, std::move(drawn));
        if (showing == Showing::AsItIs)
            state_.PresentDone();
        else
            state_.PassDone();
        return;
    }
    AsideWorker::Job job;
    job.recipe = recipe;
    job.startState = state;
    job.fillColor = fill;
    job.ratio = devicePixelRatio;
    job.work = ExpectedStrokes(recipe.params);
    const bool wasBusy = Busy();
    worker.Queue(std::move(job));
    if (showing == Showing::AsItIs)
        state_.PresentAside();
    else
        state_.PassAside();
    if (!wasBusy) emit busyChanged(true);
}

void PassRunner::Finish() {
    while (Busy()) TakeArrived(true);
}

void PassRunner::TakeArrived(bool wait) {
    while (Busy()) {
        std::unique_ptr<AsideWorker::Result> result = worker.Take(wait);
        if (!result) return;
        wait = false;
        if (!result->last) continue;  // overtaken: only its end state mattered, to the worker
        // The last of them: the window's generator goes on from where it left the sequence.
        SetRandomState(result->endState);
        canvas.fillColor = result->endFill;
        if (result->shown) {
            worker.Recycle(Memory());  // memory for the worker's next pass
            Adopt(result->recipe, std::move(result->picture));
            if (!result->image.isNull()) {
                Cached& slot = SlotFor(result->ratio);
                slot.image = std::move(result->image);
                slot.image.setDevicePixelRatio(result->ratio);
                slot.generation = shown.generation;
                slot.ratio = result->ratio;
                ++counts.rasterised;
            }
        }
        state_.Arrived();
        emit busyChanged(false);
        emit finished();
    }
}

void PassRunner::Adopt(const PassRecipe& recipe, PassPicture picture) {
    shown.recipe = recipe;
    shown.picture = std::make_shared<PassPicture>(std::move(picture));
    shown.generation = nextGeneration++;
    frames.GiveUp();  // a frame of the picture before is nothing to show any more
}

PassPicture PassRunner::Memory() {
    if (shown.picture.use_count() != 1) return PassPicture();
    // Nobody else holds it: its lists are given to the next pass, and nothing is shown until
    // Adopt puts that pass in their place.
    PassPicture memory = std::move(*shown.picture);
    shown.picture = std::make_shared<PassPicture>();
    return memory;
}

const QImage& PassRunner::ShownImage(double devicePixelRatio) {
    seen = shown.recipe;
    if (windOn)
        if (const QImage* frame = frames.Newest(shown.generation, devicePixelRatio)) return *frame;
    return Image(devicePixelRatio);
}

const QImage& PassRunner::Image(double devicePixelRatio) {
    Cached& slot = SlotFor(devicePixelRatio);
    if (slot.generation != shown.generation || slot.ratio != devicePixelRatio) {
        RasterOptions options;
        options.scale = devicePixelRatio;
        if (!RasteriseInto(*shown.picture, options, slot.image)) slot.image = QImage();
        slot.image.setDevicePixelRatio(devicePixelRatio);
        slot.generation = shown.generation;
        slot.ratio = devicePixelRatio;
        ++counts.rasterised;
    }
    return slot.image;
}

void PassRunner::SetWind(bool on) {
    if (on == windOn) return;
    windOn = on;
    if (!on) frames.GiveUp();
    // The still picture comes back as a frame would: the tree is not drawn again.
    if (!on && state_.WindTick()) emit windFrame();
}

void PassRunner::WindTick(double strength, double phase, double devicePixelRatio) {
    // A paint owed to a change runs its pass first; a frame of the picture before it would
    // only be thrown away.
    if (!windOn || !state_.NothingOwed()) return;
    windRatio = devicePixelRatio;
    frames.Make({shown.picture, shown.generation, devicePixelRatio, strength, phase});
}

void PassRunner::TakeWindFrame() {
    if (!frames.TakeFinished()) return;
    ++counts.windFrames;
    if (windOn && frames.Newest(shown.generation, windRatio) && state_.WindTick()) emit windFrame();
}
