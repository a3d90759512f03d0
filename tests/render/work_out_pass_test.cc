// SPDX-License-Identifier: GPL-3.0-or-later
// A pass worked out in pieces on every core is the pass the engine draws on one thread.
#include "render/work_out_pass.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "render/raster_threads.h"
#include "tree/pass_plan.h"
#include "tree/presets.h"
#include "tree/random.h"

namespace {

struct Tree {
    const char* name;
    TreeParameters params;
    WindowGeometry window;
    uint32_t fill = 0xFFFFFFFF;
};

TreeParameters With(TreeParameters p, void (*change)(TreeParameters&)) {
    change(p);
    return p;
}

std::vector<Tree> Trees() {
    const WindowGeometry small = WindowGeometry::AtCreation(800, 600);
    const WindowGeometry wide = WindowGeometry::AtCreation(1283, 918);
    return {
        {"PresetA", Preset('A'), small},
        {"PresetC", Preset('C'), wide},
        {"PresetDNineLevels", With(Preset('D'), [](TreeParameters& p) { p.NB = 9; }), small},
        {"Breaking",
         With(Preset('A'),
              [](TreeParameters& p) {
                  p.RandDiv = true;
                  p.NB = 13;
              }),
         wide},
        {"WindingFlowersBendingDown",
         With(Preset('B'),
              [](TreeParameters& p) {
                  p.NB = 8;
                  p.LT = 2;
                  p.WB = true;
                  p.BDir = 2;
              }),
         small},
        // A leaf kind the panel does not offer draws its discs in the fill the pass began with.
        {"OddLeafKindKeepsTheFill",
         With(Preset('A'),
              [](TreeParameters& p) {
                  p.LFOn = true;
                  p.LT = 7;
              }),
         small, 0xFF123456},
        {"LeftAndRightAlternating",
         With(Preset('C'),
              [](TreeParameters& p) {
                  p.ND = 1;
                  p.NB = 14;
                  p.LFOn = true;
                  p.LT = 3;
              }),
         wide},
        {"MostlyOutOfRange",
         With(Preset('A'),
              [](TreeParameters& p) {
                  p.TL = 400;
                  p.BL = 95;
              }),
         small},
        // A pass that fits in a sliver of the lists the pass before left.
        {"NineteenLevelsMostlyOutOfRange",
         With(Preset('A'),
              [](TreeParameters& p) {
                  p.NB = 19;
                  p.TL = 600;
                  p.BL = 99;
                  p.LFOn = true;
              }),
         small},
        // Above the level cap the tree is cut after its last level: no leaves, no more forks.
        {"CutAfterTheLevelCap",
         With(Preset('A'),
              [](TreeParameters& p) {
                  p.ND = 3;
                  p.NB = 14;
                  p.BL = 40;
                  p.LFOn = true;
              }),
         small},
    };
}

class PassInPieces : public ::testing::TestWithParam<Tree> {};

TEST_P(PassInPieces, IsThePassTheEngineDrawsOnOneThread) {
    const Tree& t = GetParam();
    ASSERT_TRUE(WorkedOutInPieces(t.params) || RasterThreadCount() == 1);
    const PassRecipe recipe{t.params, ApplicationSettings{}, t.window, 4242, t.fill};
    PictureRecorder one;
    DrawPass(recipe, one);
    const uint32_t oneEnd = RandomState();

    PictureRecorder pieces;
    // Another pass first, so the recorder carries a stroke, a fill and lists of its own.
    ASSERT_TRUE(WorkOutPass(PassRecipe{Preset('B'), {}, t.window, 7, 0xFF00FF00}, pieces));
    ASSERT_TRUE(WorkOutPass(recipe, pieces));
    EXPECT_EQ(RandomState(), oneEnd);
    EXPECT_TRUE(pieces.picture() == one.picture());
    EXPECT_EQ(pieces.fillColor, one.fillColor);
    EXPECT_EQ(pieces.stroke.color, one.stroke.color);
    EXPECT_EQ(pieces.stroke.thickness, one.stroke.thickness);
    EXPECT_EQ(pieces.stroke.cap, one.stroke.cap);
    EXPECT_EQ(pieces.depth, one.depth);

    // Each piece, drawn alone into its place, fills exactly the room the plan gave it with what
    // the engine drew there.
    for (size_t forks : {1, 7, 100}) {
        PassPlan plan;
        PlanPass(recipe, forks, plan);
        PassPicture redrawn = one.picture();
        std::fill(redrawn.operations.begin(), redrawn.operations.end(), DrawOperation{});
        std::fill(redrawn.elements.begin(), redrawn.elements.end(), Path::Element{});
        PieceRecorder piece;
        PieceDrawing drawing(recipe, piece);
        for (const PassPiece& p : plan.pieces) {
            piece.Target(redrawn, p.firstOperation, p.operations, p.firstElement, p.elements);
            drawing.Draw(p);
            EXPECT_TRUE(piece.Filled()) << forks << " forks a piece, at " << p.firstOperation;
        }
        EXPECT_TRUE(redrawn == one.picture()) << forks << " forks a piece";
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, PassInPieces, ::testing::ValuesIn(Trees()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkOutPass, ATreeAboveTheLevelLimitIsCutWhereTheEngineCutsIt) {
    // The tree of 21 levels (bent by 21), cut after the limit with branches still to grow.
    TreeParameters p = Preset('D');
    p.ND = 2;
    p.NB = 21;
    p.TL = 100;
    p.BL = 50;
    p.BDir = 1;
    p.LFOn = true;
    ASSERT_TRUE(CutLevel(p).has_value());
    const PassRecipe recipe{p, ApplicationSettings{}, WindowGeometry::AtCreation(800, 600), 99};
    PictureRecorder one, pieces;
    DrawPass(recipe, one);
    const uint32_t oneEnd = RandomState();
    ASSERT_TRUE(WorkOutPass(recipe, pieces));
    EXPECT_EQ(RandomState(), oneEnd);
    EXPECT_TRUE(pieces.picture() == one.picture());
}

TEST(WorkOutPass, AStoppedPassSaysSo) {
    const std::atomic<bool> stop{true};
    PictureRecorder recorder;
    TreeParameters big = Preset('D');
    big.NB = 9;
    EXPECT_FALSE(
        WorkOutPass(PassRecipe{big, {}, WindowGeometry::AtCreation(800, 600), 1}, recorder, &stop));
    EXPECT_FALSE(
        WorkOutPass(PassRecipe{{}, {}, WindowGeometry::AtCreation(800, 600), 1}, recorder, &stop));
    // Told nothing, the same recorder works the next pass out.
    EXPECT_TRUE(
        WorkOutPass(PassRecipe{big, {}, WindowGeometry::AtCreation(800, 600), 1}, recorder));
    EXPECT_FALSE(recorder.picture().operations.empty());
}

TEST(PassPlan, CountsWhatThePassDraws) {
    TreeParameters p = Preset('D');
    p.NB = 8;
    const PassRecipe recipe{p, {}, WindowGeometry::AtCreation(900, 700), 99};
    PassPlan plan;
    PlanPass(recipe, 50, plan);
    PictureRecorder recorder;
    DrawPass(recipe, recorder);
    EXPECT_EQ(plan.operations, recorder.picture().operations.size());
    EXPECT_EQ(plan.elements, recorder.picture().elements.size());
    EXPECT_EQ(plan.endState, RandomState());
    size_t forks = 0;
    for (const PassPiece& piece : plan.pieces) forks += piece.forks.size();
    EXPECT_LE(forks, static_cast<size_t>(BranchStepBound(p)) + 1);
    // The pieces follow one another without a gap.
    uint64_t next = 0;
    for (const PassPiece& piece : plan.pieces) {
        EXPECT_EQ(piece.firstOperation, next);
        next += piece.operations;
    }
    EXPECT_EQ(next, plan.operations);
}

TEST(PictureRecorder, RecordsTheNextPassIntoTheMemoryHandedBack) {
    PictureRecorder recorder;
    const PassRecipe recipe{Preset('A'), {}, WindowGeometry::AtCreation(800, 600), 5};
    DrawPass(recipe, recorder);
    PassPicture first = recorder.TakePicture();
    const DrawOperation* memory = first.operations.data();
    recorder.Recycle(std::move(first));
    DrawPass(recipe, recorder);
    EXPECT_EQ(recorder.picture().operations.data(), memory);
}

}  // namespace
