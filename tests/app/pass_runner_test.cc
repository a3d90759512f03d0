// SPDX-License-Identifier: GPL-3.0-or-later
// When the window's passes are worked out and rasterised: a change is rasterised only when it
// is shown, a large tree is worked out aside while the window goes on, and the picture shown is
// always the whole of one pass from a known generator state.
#include "app/pass_runner.h"

#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app_fixture.h"
#include "render/rasterise.h"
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
    form->passes = {};
    form->TrackBarBW->setValue(50);
    EXPECT_EQ(form->passes.all, 1);
    EXPECT_EQ(form->passes.rasterised, 0);  // nobody has looked at it yet
    form->Image1->repaint();
    EXPECT_EQ(form->passes.all, 2);
    EXPECT_EQ(form->passes.inPaint, 1);
    EXPECT_EQ(form->passes.rasterised, 1);

    // The bitmap export reads is the picture of the last pass, the paint's.
    const QImage bitmap = form->TreeBitmap().copy();
    EXPECT_EQ(bitmap, Redrawn(form->Passes()->recipe()));
    EXPECT_EQ(bitmap.size(), form->frameGeometry().size() - QSize(4, 198));
    // Reading it again rasterises nothing more.
    const int rasterised = form->passes.rasterised;
    form->TreeBitmap();
    EXPECT_EQ(form->passes.rasterised, rasterised);

    // Pass after pass at one size, the pixels go into the same bitmap: none is allocated anew.
    const uchar* pixels = form->TreeBitmap().constBits();
    for (int i = 0; i < 3; ++i) {
        form->Image1->repaint();
        EXPECT_EQ(form->TreeBitmap().constBits(), pixels);
    }
}

TEST_F(PassRunnerTest, ALargeTreeIsWorkedOutAsideAndANewerChangeOvertakesIt) {
    auto form = Open();
    TreeParameters large = Preset('D');
    large.NB = 10;  // about thirty thousand forks of three
    ASSERT_TRUE(PassRunner::RunsAside(large));
    ASSERT_FALSE(PassRunner::RunsAside(Preset('D')));

    form->params = large;
    SetRandomState(1234);
    form->Sylvanor1();
    EXPECT_TRUE(form->Passes()->Busy());
    EXPECT_EQ(RandomState(), 1234u);  // nothing drawn from the sequence yet
    // Overtaken before anyone saw it: the newer pass starts from the same state.
    form->params.BW = 40;
    form->Sylvanor1();
    const QImage shown = form->TreeBitmap().copy();  // waits for it
    const uint32_t after = RandomState();
    EXPECT_FALSE(form->Passes()->Busy());
    const PassRecipe& recipe = form->Passes()->recipe();
    EXPECT_EQ(recipe.startState, 1234u);
    EXPECT_EQ(recipe.params.BW, 40);
    EXPECT_EQ(shown, Redrawn(recipe));

    // The sequence goes on from where that pass left it, as if it had been drawn here.
    PictureRecorder again;
    DrawPass(recipe, again);
    EXPECT_EQ(RandomState(), after);
    EXPECT_NE(after, 1234u);
}

TEST_F(PassRunnerTest, AFinishedLargeTreeIsShownWithoutAnotherPass) {
    auto form = OpenShown();
    form->params = Preset('D');
    form->params.NB = 10;
    form->passes = {};
    form->Sylvanor1();
    QTRY_VERIFY_WITH_TIMEOUT(!form->Passes()->Busy(), 20000);
    QTRY_VERIFY(form->passes.rasterised >= 1);
    form->Image1->repaint();
    EXPECT_EQ(form->passes.all, 1);  // the paints only show it
    EXPECT_EQ(form->passes.inPaint, 0);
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
