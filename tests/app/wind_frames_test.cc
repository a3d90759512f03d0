// SPDX-License-Identifier: GPL-3.0-or-later
// The wind's frames, made on a thread of their own: one at a time, the newest shown, and each
// the very frame the picture swaying at that moment rasterises to.
#include "app/wind_frames.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QThread>
#include <atomic>

#include "render/sway_frame.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

std::shared_ptr<PassPicture> Picture(char preset) {
    PictureRecorder recorder;
    const uint32_t kept = RandomState();
    SetRandomState(99);
    DrawWholeTree(Preset(preset), ApplicationSettings{}, recorder,
                  WindowGeometry::AtCreation(800, 600));
    SetRandomState(kept);
    return std::make_shared<PassPicture>(recorder.TakePicture());
}

/// The frame as the window drew it on its own thread, into an image of its own.
QImage Alone(const PassPicture& still, double ratio, double strength, double phase) {
    PassPicture frame;
    SwayFrame(still, strength, phase, frame);
    RasterOptions options;
    options.scale = ratio;
    options.moving = true;
    return Rasterise(frame, options);
}

bool WaitFor(const std::atomic<int>& finished, int count) {
    QElapsedTimer clock;
    clock.start();
    while (finished < count && clock.elapsed() < 20000) QThread::msleep(1);
    return finished >= count;
}

TEST(WindFrames, OneAtATimeTheNewestShownEachTheFrameOfItsMoment) {
    std::atomic<int> finished{0};
    WindFrames frames([&] { ++finished; });
    const std::shared_ptr<PassPicture> d = Picture('D'), b = Picture('B');
    EXPECT_EQ(frames.Newest(1, 1), nullptr);

    ASSERT_TRUE(frames.Make({d, 1, 1, 1, 0.25}));
    // A tick while it is made asks for nothing: that frame is dropped, not queued.
    EXPECT_FALSE(frames.Make({d, 1, 1, 1, 0.5}));
    ASSERT_TRUE(WaitFor(finished, 1));
    ASSERT_TRUE(frames.TakeFinished());
    EXPECT_FALSE(frames.TakeFinished());
    ASSERT_NE(frames.Newest(1, 1), nullptr);
    EXPECT_EQ(*frames.Newest(1, 1), Alone(*d, 1, 1, 0.25));
    EXPECT_EQ(frames.Newest(2, 1), nullptr) << "a frame of another picture";
    EXPECT_EQ(frames.Newest(1, 2), nullptr) << "a frame at another pixel ratio";

    // Frame after frame into the same images, each clearing only what the one before drew:
    // still each the frame of its moment, whatever came before it.
    const double phases[] = {0.5, 0.75, 0.8};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(frames.Make({i == 1 ? b : d, 1, 1.5, 2, phases[i]}));
        ASSERT_TRUE(WaitFor(finished, 2 + i));
        // A frame not yet taken when the next is asked for becomes the newest first.
    }
    ASSERT_TRUE(frames.TakeFinished());
    ASSERT_NE(frames.Newest(1, 1.5), nullptr);
    EXPECT_EQ(*frames.Newest(1, 1.5), Alone(*d, 1.5, 2, 0.8));
    // The frame thread holds no picture once its frame is made.
    EXPECT_EQ(d.use_count(), 1);
    EXPECT_EQ(b.use_count(), 1);
}

}  // namespace
