// SPDX-License-Identifier: GPL-3.0-or-later
// When the window's passes are worked out and rasterised: a change is rasterised only when it
// is shown, a large tree is worked out aside while the window goes on, and the picture shown is
// always the whole of one pass from a known generator state.
#include "app/pass_runner.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app_fixture.h"
#include "render/qt/image_raster.h"
#include "render/raster_threads.h"
#include "render/work_out_pass.h"
#include "tree/presets.h"
#include "tree/random.h"

namespace {

using PassRunnerTest = AppTest;

/// Draws the recipe again, on a fresh canvas, and rasterises it.
QImage Redrawn(const PassRecipe& recipe) {
    PictureRecorder canvas;
    const uint32_t kept = RandomState();
    DrawPass(recipe, canvas);
    SetRandomState(kept);
    return Rasterise(canvas.picture());
}

TEST_F(PassRunnerTest, AHandlerAndThePaintAfterItRasteriseOnceAndExportSeesTheLastPass) {
    auto form = OpenShown();
    QTest::qWait(50);
    form->Passes()->counts = {};
    form->TrackBarBW->setValue(50);
    EXPECT_EQ(form->Passes()->counts.all, 1);
    EXPECT_EQ(form->Passes()->counts.rasterised, 0);  // nobody has looked at it yet
    form->Image1->repaint();
    EXPECT_EQ(form->Passes()->counts.all, 2);
    EXPECT_EQ(form->Passes()->counts.inPaint, 1);
    EXPECT_EQ(form->Passes()->counts.rasterised, 1);

    // The bitmap export reads is the picture of the last pass, the paint's.
    const QImage bitmap = form->TreeBitmap().copy();
    EXPECT_EQ(bitmap, Redrawn(form->Passes()->recipe()));
    EXPECT_EQ(bitmap.size(), form->frameGeometry().size() - QSize(4, 198));
    // Reading it again rasterises nothing more.
    const int rasterised = form->Passes()->counts.rasterised;
    form->TreeBitmap();
    EXPECT_EQ(form->Passes()->counts.rasterised, rasterised);

    // Pass after pass at one size, the pixels go into the same bitmap: none is allocated anew.
    const uchar* pixels = form->TreeBitmap().constBits();
    for (int i = 0; i < 3; ++i) {
        form->Image1->repaint();
        EXPECT_EQ(form->TreeBitmap().constBits(), pixels);
    }
}

/// Works the asked passes out one after another from `seed`, at once, as a window of ordinary
/// size would: the generator's state where the last one leaves it.
uint32_t ReplayedState(const std::vector<PassRecipe>& asked, uint32_t seed) {
    PictureRecorder canvas;
    SetRandomState(seed);
    for (PassRecipe recipe : asked) {
        recipe.startState = RandomState();
        recipe.fillColor = canvas.fillColor;
        DrawPass(recipe, canvas);
    }
    return RandomState();
}

TreeParameters LargeTree() {
    TreeParameters large = Preset('D');
    large.NB = 10;  // about thirty thousand forks of three
    return large;
}

TEST_F(PassRunnerTest, PassesAsideRunInTheOrderAskedAndTheGeneratorEndsWhereTheyLeaveIt) {
    auto form = Open();
    std::vector<PassRecipe> asked;
    form->Passes()->asked = &asked;
    form->params = LargeTree();
    ASSERT_TRUE(PassRunner::RunsAside({form->params, form->settings, {}, 0, 0}));
    ASSERT_FALSE(PassRunner::RunsAside({Preset('D'), form->settings, {}, 0, 0}));

    SetRandomState(1234);
    // A change and its paint, then another change and its paint: the first three are
    // overtaken before anyone sees them, and still each takes its share of the sequence.
    form->Sylvanor1();
    form->Image1->drawPass();
    EXPECT_TRUE(form->Passes()->Busy());
    form->params.BW = 40;
    form->Sylvanor1();
    form->Image1->drawPass();
    // A small tree asked for meanwhile waits its turn behind them.
    form->params.NB = 3;
    form->Sylvanor1();
    EXPECT_TRUE(form->Passes()->Busy());
    form->Passes()->Finish();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(RandomState(), ReplayedState(asked, 1234));

    const PassRecipe& recipe = form->Passes()->recipe();
    EXPECT_EQ(recipe.params.NB, 3);
    EXPECT_EQ(form->TreeBitmap(), Redrawn(recipe));
    // The next paint shows that picture; its pass ran when it was asked for.
    EXPECT_EQ(form->Passes()->state().kind(), ShownState::Kind::ToPresent);
    EXPECT_FALSE(form->Passes()->Paint(form->params, form->settings, {}, 1));
}

TEST_F(PassRunnerTest, ALargeTreeFollowsTheWindowsSizeAndItsSequenceIsAnOrdinaryWindows) {
    auto form = OpenShown();
    std::vector<PassRecipe> asked;
    QTest::qWait(50);
    TreeParameters p = LargeTree();
    p.NB = 9;
    form->params = p;
    form->settings.MaxNB = 17;  // so that three branches grow past nine levels
    form->Sylvanor1();
    QTRY_VERIFY_WITH_TIMEOUT(!form->Passes()->Busy(), 30000);
    const uint32_t seed = RandomState();
    form->Passes()->asked = &asked;

    form->CornerButtonDraw->click();  // past the threshold: its passes go aside
    EXPECT_TRUE(form->Passes()->Busy());
    form->resize(1200, 800);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Passes()->Busy(), 60000);
    QTest::qWait(50);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Passes()->Busy(), 60000);

    const QSize picture = form->frameGeometry().size() - QSize(4, 198);
    EXPECT_EQ(form->Passes()->recipe().window.width, form->frameGeometry().width());
    EXPECT_EQ(form->TreeBitmap().size(), picture);
    EXPECT_EQ(ShownPicture(*form).size(), picture);
    form->Passes()->Finish();
    ASSERT_GE(asked.size(), 3u);  // the click's two passes and at least one paint's at the new size
    form->Passes()->asked = nullptr;
    EXPECT_EQ(RandomState(), ReplayedState(asked, seed));
}

TEST_F(PassRunnerTest, AFinishedLargeTreeIsShownByAPaintWithoutAnotherPass) {
    auto form = OpenShown();
    QTest::qWait(50);
    form->params = LargeTree();
    form->Passes()->counts = {};
    form->Sylvanor1();
    form->Image1->repaint();  // the change's paint: its pass goes aside too
    EXPECT_EQ(form->Passes()->counts.all, 2);
    EXPECT_EQ(form->Passes()->counts.inPaint, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!form->Passes()->Busy(), 20000);
    QTRY_VERIFY(form->Passes()->counts.rasterised >= 1);
    QTest::qWait(50);
    EXPECT_EQ(form->Passes()->counts.all, 2);  // the paint that showed it ran none
}

TEST_F(PassRunnerTest, WhilePassesRunAsideCopyAndExportTakeThePictureShown) {
    auto form = OpenShown();
    QTest::qWait(50);
    const PassRecipe before = form->Passes()->recipe();
    form->params = LargeTree();
    form->params.NB = 12;  // seconds of work
    form->Sylvanor1();
    ASSERT_TRUE(form->Passes()->Busy());
    QElapsedTimer clock;
    clock.start();
    const QImage copied = form->TreeBitmap().copy();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(form->TreeRecipe().params, before.params);
    EXPECT_EQ(copied, Redrawn(before));
}

// A pass of thousands of forks but within a frame is worked out on every core on the window's
// thread; it draws pieces into the lists the pass before it left while it is still planning.
TEST_F(PassRunnerTest, APassInPiecesOnTheWindowsThreadDrawsWhilePlanning) {
    if (RasterThreadCount() == 1) GTEST_SKIP() << "one core: no pieces";
    auto form = Open();
    form->params.ND = 2;
    form->params.NB = 13;
    ASSERT_TRUE(WorkedOutInPieces(form->params));
    ASSERT_FALSE(PassRunner::RunsAside({form->params, form->settings, {}, 0, 0}));
    form->Passes()->counts = {};
    // Whether the other core comes in time depends on the machine's load; over passes enough,
    // it does.
    for (int i = 0; i < 40 && form->Passes()->counts.piecesWhilePlanning == 0; ++i)
        form->Sylvanor1();
    EXPECT_GT(form->Passes()->counts.piecesWhilePlanning, 0);
}

}  // namespace

namespace {

TEST_F(PassRunnerTest, AStoredLevelCountFarBeyondReachNeitherHoldsUpStartNorClose) {
    {
        SettingsStore store;
        store.setInteger(1000000000, "Sylvanor.NumOfBranch");
        store.setInteger(3, "Option.NumberOfDivision");
        store.setBool(true, "Option.WindingBranch");
        store.synchronize();
    }
    auto form = Open();
    // The first tree is worked out aside (at the most levels a pass draws): the window is
    // there at once, and closing it stops the pass.
    EXPECT_TRUE(form->Passes()->Busy());
    EXPECT_EQ(form->params.NB, 1000000000);
    form->close();
    form.reset();
}

}  // namespace
