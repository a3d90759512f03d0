// SPDX-License-Identifier: GPL-3.0-or-later
// The worker that works the window's costly passes out: how far it has come.
#include "app/aside_worker.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <vector>

#include "render/pass_cost.h"
#include "tree/tree_drawing.h"

namespace {

/// A tree of sixty-five thousand forks that stays inside the picture, so that the engine draws
/// every stroke the worker expects and its share reaches the whole before the picture is
/// rasterised; its engine takes a good part of a second.
AsideWorker::Job WholeTree(double ratio) {
    AsideWorker::Job job;
    job.recipe.params.ND = 2;
    job.recipe.params.NB = 16;
    job.recipe.params.TL = 60;
    job.recipe.params.BL = 70;
    job.recipe.window = WindowGeometry::AtCreation(800, 600);
    job.startState = 5;
    job.fillColor = 0xFFFFFFFF;
    job.ratio = ratio;
    job.work = ExpectedStrokes(job.recipe.params);
    return job;
}

// A pass whose strokes are all counted is still being rasterised when the next one is queued:
// the bar goes on from what is done of both, and the next pass's share does not start full.
TEST(AsideWorker, ProgressNeverRunsBackNorStartsFull) {
    bool caught = false;
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        AsideWorker worker([] {});
        worker.Queue(WholeTree(4));  // rasterised at four times the size: a while
        // Its engine has drawn every stroke, its picture is not yet rasterised.
        QElapsedTimer clock;
        clock.start();
        while (worker.Progress() < 1 && clock.elapsed() < 60000) QThread::usleep(200);
        ASSERT_EQ(worker.Progress(), 1);
        worker.Queue(WholeTree(1));
        // Half the queued work is done: the first pass's, and none of the second's yet.
        const double queued = worker.Progress();
        std::unique_ptr<AsideWorker::Result> first = worker.Take(true);
        std::vector<double> seen{worker.Progress()};
        std::unique_ptr<AsideWorker::Result> second;
        while (!(second = worker.Take(false))) {
            seen.push_back(worker.Progress());
            QThread::usleep(500);
        }
        seen.push_back(worker.Progress());
        caught = !first->shown;  // overtaken while rasterising: the case looked for
        EXPECT_GE(queued, 0.5) << "the bar ran back to nothing";
        EXPECT_LT(seen.front(), 1) << "the second pass's bar started full";
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the bar ran back";
        EXPECT_EQ(seen.back(), 1);
        EXPECT_TRUE(second->last);
        EXPECT_FALSE(first->last);
    }
    EXPECT_TRUE(caught) << "the first pass was never caught rasterising";
}

}  // namespace
