// SPDX-License-Identifier: GPL-3.0-or-later
// Running the window's drawing passes: when a pass is worked out, on which thread, and which
// picture the window shows. Nothing else in the window knows about threads.
//
// A pass is worked out (the engine runs and yields the picture's operations) separately from
// being rasterised, which happens only when someone looks: the paint that shows it, or a read
// of the tree bitmap. A tree of ordinary size is worked out at once on the calling thread, so
// the generator advances exactly as the pass draws. A tree too large to work out within a frame
// goes to a worker thread instead, from the generator's state at that moment, while the window
// keeps showing the last finished picture; a newer pass overtakes it before it is seen, and
// then it consumes no random numbers at all. Either way the picture shown is always the whole
// of one pass from a known generator state: its recipe.
#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "app/pass_counts.h"
#include "render/pass_picture.h"
#include "tree/pass_recipe.h"

class PassRunner : public QObject {
    Q_OBJECT
public:
    /// Trees of more branch steps than this are worked out on the worker thread. Fourteen levels
    /// of two branches or nine of three stay here: some ten to forty milliseconds of engine work,
    /// depending on winding and leaves.
    static constexpr int64_t kLargestPassAtOnce = 16383;

    explicit PassRunner(QObject* parent = nullptr);
    /// Stops a pass under way on the worker and waits for the worker to end.
    ~PassRunner() override;

    /// Works out a pass of these parameters from the generator's state now. Returns true when it
    /// ran here and is finished (the generator has advanced as the pass drew); false when it went
    /// to the worker, overtaking any pass still under way there.
    bool Run(const TreeParameters& params, const ApplicationSettings& settings,
             const WindowGeometry& window, double devicePixelRatio);

    /// Works out the pass a recipe describes, from its own generator state, and lets the next
    /// paint show that very picture instead of drawing a new one: for taking a change back and
    /// for opening a recipe. The generator goes on from where that pass leaves it.
    void Show(PassRecipe recipe);
    /// True once after Show: the paint that shows the recipe's picture runs no pass of its own.
    bool TakeShowing();

    /// While set, every pass starts from this generator state, so a change of thickness,
    /// length or colour keeps the tree's fluctuations. Off (empty) draws as the generator runs.
    std::optional<uint32_t> steadyState;

    /// Whether a pass of these parameters is worked out on the worker.
    static bool RunsAside(const TreeParameters& params);

    /// The recipe and the picture of the last finished pass: what the window shows next.
    const PassRecipe& recipe() const { return shown.recipe; }
    const PassPicture& picture() const { return shown.picture; }
    /// The recipe of the picture last rasterised for the screen: what the user has seen. Until
    /// something was shown, the last finished pass's.
    const PassRecipe& seenRecipe() const { return seen ? *seen : shown.recipe; }

    /// The last finished pass rasterised at a device pixel ratio. Rasterised once per pass and
    /// ratio; a pass of the same size reuses the pixels of the one before.
    const QImage& Image(double devicePixelRatio);
    /// The same, for the screen: its recipe becomes the one the user has seen.
    const QImage& ShownImage(double devicePixelRatio);

    /// True while a pass is under way on the worker.
    bool Busy() const { return pending != 0; }
    /// Waits for the pass under way on the worker, if any, and makes it the last finished one.
    void Finish();

    /// Where rasterisations are counted; none when null.
    PassCounts* counts = nullptr;

signals:
    /// A pass worked out on the worker became the last finished one: the window should show it.
    void finished();

private:
    struct Finished {
        PassRecipe recipe;
        PassPicture picture;
        uint64_t generation = 0;  ///< changes with every finished pass
    };
    struct Job;
    struct Result;
    struct Cached {
        QImage image;
        uint64_t generation = 0;  ///< the finished pass it shows
        double ratio = 0;
    };
    Cached& SlotFor(double ratio);

    /// Works the recipe's pass out, here or on the worker; true when it finished here.
    bool Start(const PassRecipe& recipe, double devicePixelRatio);
    void Serve();
    /// Takes the worker's result on this thread, if it is the pass last asked for.
    void Take(std::unique_ptr<Result> result);
    void Adopt(PassRecipe recipe, PassPicture picture);

    PictureRecorder canvas;  ///< the window's canvas: its fill carries from pass to pass
    Finished shown;
    PassPicture spare;  ///< the picture shown before the last pass aside: memory for the next
    uint64_t nextGeneration = 1;
    Cached cache[2];
    std::optional<PassRecipe> seen;
    bool showing = false;  ///< the next paint shows the picture Show asked for
    double lastRatio = 1;  ///< the screen's pixel ratio at the last pass

    uint64_t lastAsked = 0;  ///< the number of the last pass asked for
    uint64_t pending = 0;    ///< the number of the pass under way on the worker, 0: none

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::unique_ptr<Job> queued;                     ///< waiting for the worker
    std::shared_ptr<std::atomic<bool>> stopRunning;  ///< tells the worker's pass to stop
    std::unique_ptr<Result> delivered;               ///< finished on the worker, not yet taken
    bool quitting = false;
    std::thread worker;
};
