// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/pass_picture.h"

#include <gtest/gtest.h>

#include "render/qt/image_raster.h"
#include "render/svg_canvas.h"
#include "tree/presets.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

struct Scene {
    const char* name;
    TreeParameters params;
    WindowGeometry window;
};

std::vector<Scene> Scenes() {
    TreeParameters leafy;
    leafy.NB = 8;
    leafy.LFOn = true;
    leafy.LT = 3;
    leafy.WB = true;
    leafy.RandDiv = true;
    TreeParameters odd;
    odd.LT = 7;  // a leaf kind the panel does not offer keeps the canvas's fill
    odd.LFOn = true;
    return {{"Default", {}, WindowGeometry::AtCreation(800, 600)},
            {"PresetD", Preset('D'), WindowGeometry::AtCreation(801, 650)},
            {"Leafy", leafy, WindowGeometry::AtCreation(1000, 700)},
            {"OddLeafKind", odd, WindowGeometry::AtCreation(800, 600)}};
}

class PassPictureScenes : public ::testing::TestWithParam<Scene> {};

// Two passes in a row on each canvas, so what a canvas carries from one pass to the next is
// carried by the recorder too.
TEST_P(PassPictureScenes, ReplayedItDrawsWhatDrawingDirectlyDraws) {
    const Scene& s = GetParam();
    ApplicationSettings settings;
    SvgCanvas svgDirect;
    PictureRecorder recorder;
    for (int pass = 0; pass < 2; ++pass) {
        SetRandomState(77 + pass);
        DrawWholeTree(s.params, settings, svgDirect, s.window);
        SetRandomState(77 + pass);
        DrawWholeTree(s.params, settings, recorder, s.window);
    }
    SvgCanvas svgReplayed;
    Replay(recorder.picture(), svgReplayed);
    EXPECT_EQ(svgReplayed.Document(), svgDirect.Document());
}

INSTANTIATE_TEST_SUITE_P(Scenes, PassPictureScenes, ::testing::ValuesIn(Scenes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rasterise, ScaleDrawsLargerAndBackgroundReplacesTheClearColour) {
    PictureRecorder recorder;
    SetRandomState(5);
    DrawWholeTree(Preset('B'), ApplicationSettings{}, recorder,
                  WindowGeometry::AtCreation(800, 600));
    const QImage one = Rasterise(recorder.picture());
    const QImage two = Rasterise(recorder.picture(), {2.0, std::nullopt});
    EXPECT_EQ(two.size(), one.size() * 2);
    EXPECT_EQ(one.pixel(0, 0), 0xFFFFFFFFu);
    const QImage clear = Rasterise(recorder.picture(), {1.0, 0u});
    EXPECT_EQ(clear.pixel(0, 0), 0u);
    // The trunk's middle is opaque in both.
    EXPECT_EQ(qAlpha(clear.pixel(398, 390)), 255);
}

TEST(Rasterise, AnEmptyPictureGivesANullImage) { EXPECT_TRUE(Rasterise(PassPicture{}).isNull()); }

}  // namespace
