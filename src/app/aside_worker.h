// SPDX-License-Identifier: GPL-3.0-or-later
// A thread of its own that works the window's costly passes out one after another, in the order
// they were asked for, so that the window goes on answering meanwhile.
//
// The generator runs through these passes exactly as if they ran on the window's thread: each
// starts from the state and fill colour the pass before it left, unless it brings its own. A pass
// that a newer one has overtaken is never shown, so it stops recording and rasterising, but its
// engine still runs to the end, since the passes after it start where it leaves the generator. A
// pass that brings both its own state and fill does not depend on the ones before it, which are
// then dropped at once.
#pragma once

#include <QImage>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "render/pass_picture.h"
#include "tree/pass_recipe.h"

class AsideWorker {
public:
    struct Job {
        uint64_t number = 0;
        PassRecipe recipe;  ///< its startState and fillColor count only where given below
        std::optional<uint32_t> startState;  ///< empty: where the pass before it left the generator
        std::optional<uint32_t> fillColor;   ///< empty: the fill the pass before it left
        double ratio = 1;                    ///< device pixels per picture pixel
        int64_t work = 1;                    ///< its share of the progress, in strokes
    };
    struct Result {
        uint64_t number = 0;
        PassRecipe recipe;  ///< with the state and fill it really started from
        PassPicture picture;
        QImage image;  ///< rasterised at ratio; null when overtaken, dropped or out of memory
        double ratio = 1;
        uint32_t endState = 0;  ///< where the pass left the generator
        uint32_t endFill = 0;   ///< where it left the fill colour
        bool shown = false;     ///< recorded whole and not overtaken: a picture to show
        bool dropped = false;   ///< never ran to the end: its end state means nothing
        /// Nothing was queued, under way or waiting behind it when it was taken: the window's
        /// generator goes on from where it left the sequence.
        bool last = false;
    };

    /// What the thread may still do with a job. Only ever raised, and only by the window's
    /// thread: a job overtaken by a newer one goes on without recording, for where it leaves
    /// the generator; one that nothing depends on any more is dropped.
    enum class Mode { Record, EngineOnly, Drop };

    /// `delivered` is called on the worker's thread once for every job, in order.
    explicit AsideWorker(std::function<void()> delivered);
    /// Drops every job and waits for the thread to end.
    ~AsideWorker();

    /// Queues a job behind the others, which it overtakes.
    void Queue(Job job);
    /// The next finished job's result, if one is waiting; with `wait`, waits for one.
    std::unique_ptr<Result> Take(bool wait);

    /// The share of the work queued since the worker was last idle that is done, from 0 to 1.
    /// It never runs back while that work goes on.
    double Progress() const;

    /// Hands back a picture nobody needs any more: the next pass records into its memory
    /// instead of growing new lists (the larger lists of those handed back are kept).
    void Recycle(PassPicture&& used);

private:
    struct Control {
        std::atomic<Mode> mode{Mode::Record};
        std::atomic<bool> overtaken{false};  ///< mode is past Record: stop rasterising
        void Raise(Mode to);
    };
    struct Entry {
        Job job;
        std::shared_ptr<Control> control;
    };
    /// Records a pass while it may still be shown, and counts its strokes as work done.
    class Recorder;
    void Serve();
    std::unique_ptr<Result> Work(Entry& entry);
    /// The memory kept for the next pass's lists.
    PassPicture TakeSpare();
    /// Runs the pass's engine, recording while it may be shown; leaves the generator where the
    /// pass leaves it, whatever happens to its picture.
    void RunEngine(const PassRecipe& recipe, Recorder& recorder, const Control& control);
    /// Rasterises a pass recorded whole, unless a newer pass overtakes it meanwhile.
    void Rasterise(Result& result, Recorder& recorder, const Control& control);

    std::function<void()> delivered;
    mutable std::mutex mutex;
    std::condition_variable wake, done;
    std::deque<Entry> queue;           ///< waiting for the thread
    std::shared_ptr<Control> running;  ///< the job under way
    std::deque<std::unique_ptr<Result>> results;
    bool quitting = false;
    uint32_t chainedState = 0, chainedFill = 0xFFFFFFFF;  ///< where the last job left them
    PassPicture spare;  ///< memory for the next pass (guarded by mutex)
    /// In strokes, since the worker was last idle: counted afresh only when nothing is queued,
    /// under way or waiting to be taken, or a pass still rasterising would add its share to the
    /// next pass's.
    std::atomic<int64_t> workQueued{0}, workDone{0};
    std::thread thread;
};
