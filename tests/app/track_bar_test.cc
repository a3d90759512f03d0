// SPDX-License-Identifier: GPL-3.0-or-later
// Track bars hold real positions: the program reads back what it put in, a drag moves in whole
// steps, and a bar signals only when its position really changes.
#include "app/track_bar.h"

#include <QSignalSpy>
#include <QTest>

#include "app_fixture.h"

namespace {

TEST(TrackBar, HoldsTheExactValueItWasSetToWithinItsRange) {
    TrackBar bar;
    bar.setRange(500, 1500);
    QSignalSpy changed(&bar, &TrackBar::positionChanged);
    const Extended rate = 0.8734f;  // a rate as the store keeps it
    bar.setPosition(rate * 1000);
    EXPECT_EQ(bar.position() / 1000, rate);
    EXPECT_EQ(bar.value(), 873);  // the handle shows it rounded
    EXPECT_EQ(changed.count(), 1);
    bar.setPosition(rate * 1000);
    EXPECT_EQ(changed.count(), 1);  // no change, no signal

    bar.setPosition(99999);
    EXPECT_EQ(bar.position(), 1500);
    bar.setPosition(-5);
    EXPECT_EQ(bar.position(), 500);
    bar.setPosition(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar.position(), 500);
    EXPECT_EQ(changed.count(), 3);
}

TEST(TrackBar, AWholeStepMakesThePositionThatWholeNumber) {
    TrackBar bar;
    bar.setRange(1, 60);
    bar.setPosition(20.5);
    QSignalSpy changed(&bar, &TrackBar::positionChanged);
    bar.setValue(22);  // what a drag or a key does
    EXPECT_EQ(bar.position(), 22);
    EXPECT_EQ(changed.count(), 1);
}

using StoredValuesTest = AppTest;

TEST_F(StoredValuesTest, AStoredTreeStartsWithNothingToUndoAndCloseKeepsItsValues) {
    {
        SettingsStore store;
        store.setFloat(0.8734f, "Sylvanor.GRate");
        store.setInteger(7, "Sylvanor.NumOfBranch");
        store.setBool(true, "Option.Leaf");
        store.synchronize();
    }
    QFile file(storePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArrayList before = file.readAll().split('\n');
    file.close();
    const auto rate = std::find_if(before.begin(), before.end(),
                                   [](const QByteArray& l) { return l.contains("GRate="); });
    ASSERT_NE(rate, before.end());
    const QByteArray rateLine = *rate;

    {
        auto form = OpenShown();
        EXPECT_EQ(form->params.GR, 0.8734f);
        EXPECT_EQ(form->EditGR->text(), "87.3");
        EXPECT_FALSE(form->CanUndo());
        QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);  // takes nothing back
        EXPECT_EQ(form->params.NB, 7);
        EXPECT_FALSE(IsBlank(ShownPicture(*form)));
        form->close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().split('\n').contains(rateLine)) << rateLine.toStdString();
    SettingsStore store;
    EXPECT_EQ(store.floatForKey("Sylvanor.GRate"), 0.8734f);
}

}  // namespace
