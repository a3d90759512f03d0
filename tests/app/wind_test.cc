// SPDX-License-Identifier: GPL-3.0-or-later
// The tree in the wind in the window: frames move the picture there is and run no pass, a change
// runs its passes as ever and sways on, and the clock stops while the window cannot be seen.
#include <QMenu>
#include <QTest>

#include "app/sway_clock.h"
#include "app/tree_menu.h"
#include "app_fixture.h"
#include "render/qt/image_raster.h"
#include "tree/random.h"

namespace {

using WindTest = AppTest;

// A paint that nothing asked for (an expose, a grab) draws the tree anew, wind or not; what is
// counted here are the frames the wind asks for.
TEST_F(WindTest, FramesRunNoPassAndDrawNoRandomNumber) {
    auto form = OpenShown();
    QTest::qWait(50);
    const QImage still = form->TreeBitmap().copy();
    form->Passes()->counts = {};
    const uint32_t state = RandomState();

    form->SetWind(true);
    ASSERT_TRUE(form->Wind()->Running());
    QTRY_VERIFY_WITH_TIMEOUT(form->Passes()->counts.windFrames >= 5, 10000);
    EXPECT_EQ(form->Passes()->counts.all, 0);
    EXPECT_EQ(RandomState(), state);
    EXPECT_NE(form->Passes()->ShownImage(1), still);

    // The still picture comes back, the same tree, without a pass.
    form->SetWind(false);
    EXPECT_FALSE(form->Wind()->Running());
    QTest::qWait(100);
    const int frames = form->Passes()->counts.windFrames;
    QTest::qWait(100);
    EXPECT_EQ(form->Passes()->counts.windFrames, frames);
    EXPECT_EQ(form->Passes()->counts.all, 0);
    EXPECT_EQ(RandomState(), state);
    EXPECT_EQ(form->TreeBitmap(), still);
}

TEST_F(WindTest, AChangeRunsItsPassesAndTheNewTreeSways) {
    auto form = OpenShown();
    form->SetWind(true);
    QTRY_VERIFY_WITH_TIMEOUT(form->Passes()->counts.windFrames >= 2, 10000);
    form->Passes()->counts = {};
    const PassRecipe before = form->Passes()->recipe();
    form->TrackBarTW->setValue(form->TrackBarTW->value() + 5);
    // The change's own pass and its paint's, as without wind.
    QTRY_COMPARE_WITH_TIMEOUT(form->Passes()->counts.inPaint, 1, 10000);
    EXPECT_EQ(form->Passes()->counts.all, 2);
    EXPECT_NE(form->Passes()->recipe().params.TW, before.params.TW);
    const int frames = form->Passes()->counts.windFrames;
    QTRY_VERIFY_WITH_TIMEOUT(form->Passes()->counts.windFrames >= frames + 3, 10000);
    EXPECT_EQ(form->Passes()->counts.all, 2);
    EXPECT_EQ(form->Passes()->seenRecipe().params.TW, form->params.TW);
}

TEST_F(WindTest, TheClockStopsWhileTheWindowIsHidden) {
    auto form = OpenShown();
    form->SetWind(true);
    EXPECT_TRUE(form->Wind()->Running());
    form->hide();
    EXPECT_FALSE(form->Wind()->Running());
    const double phase = form->Wind()->Phase();
    QTest::qWait(100);
    EXPECT_EQ(form->Wind()->Phase(), phase);
    form->show();
    EXPECT_TRUE(form->Wind()->Running());
    form->SetWind(false);
    EXPECT_FALSE(form->Wind()->Running());
}

TEST_F(WindTest, TheMenuStartsAndStopsTheWindAndSetsItsStrength) {
    auto form = OpenShown();
    auto* menu = form->findChild<TreeMenu*>();
    ASSERT_NE(menu, nullptr);
    menu->windStrength[2]->trigger();  // 強い starts a strong wind
    EXPECT_TRUE(form->Wind()->On());
    EXPECT_EQ(form->Wind()->strength(), SwayClock::Strength::Strong);
    EXPECT_EQ(form->Wind()->WindStrength(), 2);
    menu->wind->trigger();
    EXPECT_FALSE(form->Wind()->On());
    emit menu->menu->aboutToShow();
    EXPECT_FALSE(menu->wind->isChecked());
    EXPECT_TRUE(menu->windStrength[2]->isChecked());
    menu->wind->trigger();
    EXPECT_TRUE(form->Wind()->On());
    form->SetWind(false);
}

}  // namespace
