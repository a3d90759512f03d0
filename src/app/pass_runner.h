// SPDX-License-Identifier: GPL-3.0-or-later
// Running the window's drawing passes: when a pass is worked out, on which thread, and which
// picture the window shows. Nothing else in the window knows about threads.
//
// A pass is worked out (the engine runs and yields the picture's operations) separately from
// being rasterised, which happens only when someone looks: the paint that shows it, or a read of
// the tree bitmap. A pass of ordinary cost is worked out at once on the calling thread. A costly
// one goes to the AsideWorker while the window keeps showing the last finished picture; every
// pass asked for after it goes there too, behind it, so the generator runs through the passes
// in exactly the order they were asked for, and the window's generator takes up the sequence
// where the last of them leaves it. The picture shown is always the whole of one pass from a
// known generator state: its recipe.
#pragma once

#include <QImage>
#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/aside_worker.h"
#include "app/pass_counts.h"
#include "app/shown_state.h"
#include "app/wind_frames.h"
#include "render/pass_picture.h"
#include "render/qt/image_raster.h"
#include "tree/pass_recipe.h"

class PassRunner : public QObject {
    Q_OBJECT
public:
    explicit PassRunner(QObject* parent = nullptr);

    /// Whether a pass of this recipe goes to the worker: its estimated cost (PassCost) is more
    /// than a frame's worth of work.
    static bool RunsAside(const PassRecipe& recipe);

    /// A pass asked for by a change (a handler, growth, a preset, a slot, a redraw), from the
    /// generator's state now: worked out at once, or aside.
    void Run(const TreeParameters& params, const ApplicationSettings& settings,
             const WindowGeometry& window, double devicePixelRatio);
    /// The image is about to be painted: runs the paint's pass, or only lets the paint show the
    /// picture there is (see ShownState). Returns whether it ran a pass.
    bool Paint(const TreeParameters& params, const ApplicationSettings& settings,
               const WindowGeometry& window, double devicePixelRatio);
    /// Works out the pass a recipe describes, from its own generator state and fill, and lets the
    /// next paint show that very picture instead of drawing a new one: for taking a change back
    /// and for opening a recipe. The generator goes on from where that pass leaves it.
    void Show(const PassRecipe& recipe);

    /// While set, every pass starts from this generator state, so a change of thickness,
    /// length or colour keeps the tree's fluctuations. Off (empty) draws as the generator runs.
    std::optional<uint32_t> steadyState;

    const ShownState& state() const { return state_; }
    /// True while passes are under way aside.
    bool Busy() const { return state_.Busy(); }
    /// While Busy, the share of their work done, from 0 to 1.
    double Progress() const { return worker.Progress(); }
    /// Waits until every pass aside has arrived and been taken, as if the window had waited for
    /// them: for tests that look at what a pass aside left.
    void Finish();

    /// The recipe and the picture of the last finished pass: what the window shows.
    const PassRecipe& recipe() const { return shown.recipe; }
    const PassPicture& picture() const { return *shown.picture; }
    /// The recipe of the picture last rasterised for the screen: what the user has seen. Until
    /// something was shown, the last finished pass's.
    const PassRecipe& seenRecipe() const { return seen ? *seen : shown.recipe; }

    /// The last finished pass rasterised at a device pixel ratio. Rasterised once per pass and
    /// ratio; a pass of the same size reuses the pixels of the one before.
    const QImage& Image(double devicePixelRatio);
    /// What the screen shows: the same, or while the wind blows the newest finished frame of
    /// it swaying. Its recipe becomes the one the user has seen.
    const QImage& ShownImage(double devicePixelRatio);

    /// While on, the picture shown sways in the wind: each tick of the wind's clock has a frame
    /// of it made aside (see WindFrames), and the window shows the newest one. Works nothing
    /// out and draws no random number. Off, the still picture comes back without a pass.
    void SetWind(bool on);
    bool Wind() const { return windOn; }
    /// The wind's clock ticked: the frame of the picture shown at this strength and share of the
    /// loop (see render/sway_frame.h), unless a frame is still being made or a paint is owed.
    void WindTick(double strength, double phase, double devicePixelRatio);

    /// What the passes have cost; tests read and reset it.
    PassCounts counts;
    /// When set, the recipe of every pass Run asks for is added to it, in order (for tests that
    /// replay the sequence; a queued pass's start state is not known yet and left 0).
    std::vector<PassRecipe>* asked = nullptr;

signals:
    /// The last pass aside arrived: the window should show it (its paint runs no pass).
    void finished();
    /// A frame of the wind is ready, or the still picture is back: the window should show it
    /// (its paint runs no pass).
    void windFrame();
    /// Passes went aside, or the last of them arrived.
    void busyChanged(bool busy);

private:
    struct Finished {
        PassRecipe recipe;
        /// Shared with the wind's frame under way, which moves it.
        std::shared_ptr<PassPicture> picture = std::make_shared<PassPicture>();
        uint64_t generation = 0;  ///< changes with every finished pass
    };
    struct Cached {
        QImage image;
        uint64_t generation = 0;  ///< the finished pass it shows
        double ratio = 0;
    };
    Cached& SlotFor(double ratio) { return ratio == 1 ? cache[0] : cache[1]; }

    /// Whether the next paint runs a pass of its own or shows the picture this pass makes as it
    /// is (see ShownState).
    enum class Showing { ItsPaint, AsItIs };
    /// Works the recipe's pass out here, or queues it. A queued pass takes the given start
    /// (state and fill), or chains on the passes before it where they are empty.
    void Start(const PassRecipe& recipe, std::optional<uint32_t> state,
               std::optional<uint32_t> fill, double devicePixelRatio, Showing showing);
    /// Takes the worker's finished passes on this thread, in order.
    void TakeArrived(bool wait);
    void Adopt(const PassRecipe& recipe, PassPicture picture);
    /// The memory of the picture shown, for the next pass to record into, when nothing else
    /// holds it (a frame of the wind may be moving it); otherwise nothing.
    PassPicture Memory();
    /// A frame of the wind arrived from its thread.
    void TakeWindFrame();

    PictureRecorder canvas;  ///< the window's canvas: its fill carries from pass to pass
    Finished shown;
    uint64_t nextGeneration = 1;
    Cached cache[2];
    std::optional<PassRecipe> seen;
    ShownState state_;
    double lastRatio = 1;  ///< the screen's pixel ratio at the last pass
    bool windOn = false;
    double windRatio = 1;  ///< the screen's pixel ratio at the last tick of the wind
    AsideWorker worker;
    WindFrames frames;  ///< last: its thread ends before anything it was handed
};
