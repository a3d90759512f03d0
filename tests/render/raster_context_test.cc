// SPDX-License-Identifier: GPL-3.0-or-later
// The raster context: what it keeps stays within its budget, and no picture's pixels depend on
// what it held before.
#include "render/raster_context.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/qt/image_raster.h"
#include "render/sway_frame.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

PassPicture Tree(TreeParameters p, int levels, uint32_t seed, int width = 800, int height = 600) {
    p.NB = levels;
    p.LFOn = true;
    PictureRecorder recorder;
    SetRandomState(seed);
    DrawWholeTree(p, ApplicationSettings{}, recorder, WindowGeometry::AtCreation(width, height));
    return recorder.TakePicture();
}

QImage In(RasterContext& context, const PassPicture& picture, double scale, bool moving = false) {
    RasterOptions options;
    options.scale = scale;
    options.moving = moving;
    options.context = &context;
    return Rasterise(picture, options);
}

// A window drawing tree after tree for a day, or a long batch, reaches a context whose stores
// are full and have evicted much. The scene is drawn as it is in a fresh context, whether its
// stamps are kept, made anew or, beyond what one picture may make, worked out where they are
// painted.
TEST(RasterContext, APicturesPixelsDoNotDependOnWhatWasDrawnBefore) {
    const PassPicture scene = Tree(Preset('D'), 7, 12);
    RasterContext roomy;
    const QImage fresh = In(roomy, scene, 1.5);

    constexpr size_t kSmall = 256 << 10;  // far less than the scene's stamps take
    RasterContext small(kSmall);
    EXPECT_EQ(In(small, scene, 1.5), fresh) << "a picture making more stamps than it may keep";
    for (uint32_t seed = 1; seed <= 6; ++seed)
        for (const char preset : {'B', 'C', 'D'}) {
            const PassPicture other = Tree(Preset(preset), preset == 'C' ? 8 : 6, seed);
            In(small, other, seed % 2 ? 1.5 : 1);
            PassPicture frame;
            SwayFrame(other, 2, seed / 7.0, frame, &small);
            In(small, frame, 1, /*moving=*/true);
            EXPECT_LE(small.StampBytes(), kSmall) << preset << seed;
        }
    EXPECT_EQ(In(small, scene, 1.5), fresh) << "once the stores are full of other trees";
    EXPECT_EQ(In(roomy, scene, 1.5), fresh) << "the same scene again, every stamp kept";
}

/// A stamp of a given size, made by hand.
struct Block {
    size_t bytes = 0;
    size_t Bytes() const { return bytes; }
};
struct Number {
    uint64_t value;
};

TEST(StampStore, KeepsWhatWasUsedLastAndDropsTheRestAtItsBudget) {
    StampStore<Number, Block> store;
    store.SetBudget(100);
    auto use = [&](std::vector<uint64_t> keys, int worker = 0) {
        int made = 0;
        for (uint64_t k : keys)
            store.Get(Number{k}, worker, [&](Block& b) {
                b.bytes = 10;
                ++made;
            });
        return made;
    };
    store.BeginPicture(2);
    EXPECT_EQ(use({1, 2, 3, 4, 5, 6, 7, 8}), 8);
    EXPECT_EQ(use({1, 2}, 1), 2) << "each worker makes what it misses";
    store.EndPicture();
    EXPECT_EQ(store.Count(), 8u) << "made twice, kept once";

    store.BeginPicture(1);
    EXPECT_EQ(use({1, 9, 10, 11, 12}), 4);
    store.EndPicture();
    // 120 bytes: down to three quarters of the budget, the last picture's stamps first.
    EXPECT_LE(store.Bytes(), 75u);
    store.BeginPicture(1);
    EXPECT_EQ(use({1, 9, 10, 11, 12}), 0);
    store.EndPicture();

    // A picture makes at most a budget's worth; past it, nothing is found or kept.
    store.BeginPicture(1);
    std::vector<uint64_t> many;
    for (uint64_t k = 100; k < 130; ++k) many.push_back(k);
    EXPECT_EQ(use(many), 10);
    EXPECT_EQ(store.Get(Number{200}, 0, [](Block& b) { b.bytes = 10; }), nullptr);
    store.EndPicture();
    EXPECT_LE(store.Bytes(), 100u);
}

}  // namespace
