// SPDX-License-Identifier: GPL-3.0-or-later
// Taking changes back and doing them again, and the steady shape.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/pass_runner.h"
#include "app_fixture.h"

namespace {

using UndoTest = AppTest;

// Every pass draws a new tree here, so undo can only show the first grow again by rebuilding it
// from that step's recipe; the pictures are copied after each grow and compared with what undo and
// redo show.
TEST_F(UndoTest, UndoAfterTwoGrowsShowsTheFirstGrowAndRedoComesBack) {
    {
        auto form = OpenShown();
        form->CheckBoxBLV->click();  // every pass a new tree: only the recipe can bring one back
        ShownPicture(*form);
        form->CornerButtonDraw->click();
        const QImage first = ShownPicture(*form);
        form->CornerButtonDraw->click();
        const QImage second = ShownPicture(*form);
        ASSERT_NE(first, second);
        // Each Draw click adds one branch, so two clicks reach 7 and one undo must land on 6.
        ASSERT_EQ(form->params.NB, 7);

        form->Undo();
        EXPECT_EQ(form->params.NB, 6);
        // Undo moves the edit field as well as the parameter, so the control and the value agree.
        EXPECT_EQ(form->EditNB->text(), "6");
        EXPECT_EQ(ShownPicture(*form), first);
        form->Redo();
        EXPECT_EQ(form->params.NB, 7);
        EXPECT_EQ(ShownPicture(*form), second);

        // A repaint afterwards draws anew, as every repaint does.
        EXPECT_NE(ShownPicture(*form), second);
        form->close();
    }
    // The store is read only after the form is closed and out of scope: it holds the redone 7, not
    // the 6 that undo showed for a while.
    SettingsStore store;
    EXPECT_EQ(store.integerForKey("Sylvanor.NumOfBranch"), 7);
}

// Expects a redraw to add no step, a whole drag to be one step and a preset to be one more: two
// undos empty the history.
TEST_F(UndoTest, ADragIsOneStepARedrawIsNoneAndAControlsSwitchIsOne) {
    auto form = Open();
    EXPECT_FALSE(form->CanUndo());
    form->CornerButtonRedraw->click();
    EXPECT_FALSE(form->CanUndo());

    form->TrackBarTW->setSliderDown(true);
    // The four values set while the slider is held down count as one step, so undoing it goes
    // straight from 33 back to the starting 20.
    for (int v : {21, 25, 30, 33}) form->TrackBarTW->setValue(v);
    form->TrackBarTW->setSliderDown(false);
    form->Button2->click();  // preset B moves every control: one step
    ASSERT_EQ(form->params.ND, 3);

    form->Undo();
    // Undoing preset B brings back every control it moved: TW from the end of the drag and the old
    // ND.
    EXPECT_EQ(form->params.TW, 33);
    EXPECT_EQ(form->params.ND, 2);
    EXPECT_EQ(form->TrackBarTW->value(), 33);
    form->Undo();
    EXPECT_EQ(form->params.TW, 20);
    EXPECT_EQ(form->EditTW->text(), "20");
    EXPECT_FALSE(form->CanUndo());
    form->Redo();
    form->Redo();
    EXPECT_EQ(form->params.ND, 3);
    EXPECT_FALSE(form->CanRedo());

    // A new change after an undo forgets what was undone.
    form->Undo();
    // Any change after an undo clears the redo side, even one that is not a slider.
    form->CheckBoxWB->click();
    EXPECT_FALSE(form->CanRedo());
}

TEST_F(UndoTest, AtLeastAHundredStepsAreKept) {
    auto form = Open();
    // The slider is never held down here, so each of the 120 values is a step of its own; at least
    // 100 of them must be undoable.
    for (int i = 0; i < 120; ++i) form->TrackBarTL->setValue(100 + i);
    int steps = 0;
    while (form->CanUndo()) {
        form->Undo();
        ++steps;
    }
    EXPECT_GE(steps, 100);
}

TEST_F(UndoTest, WithTheSteadyShapeAThicknessChangeKeepsEveryPoint) {
    auto form = OpenShown();
    form->CheckBoxBLV->click();
    form->CheckBoxBWV->click();
    form->CheckBoxWB->click();
    ShownPicture(*form);
    form->SetSteadyShape(true);
    ShownPicture(*form);
    const PassPicture before = form->Passes()->picture();
    form->TrackBarTW->setValue(35);
    ShownPicture(*form);
    const PassPicture after = form->Passes()->picture();

    // The operations are compared index by index, so the counts must match first; the ASSERT stops
    // the loop from reading past the shorter list.
    ASSERT_EQ(before.operations.size(), after.operations.size());
    EXPECT_EQ(before.elements.size(), after.elements.size());
    bool widthsDiffer = false;
    for (size_t i = 0; i < before.operations.size(); ++i) {
        const DrawOperation &a = before.operations[i], &b = after.operations[i];
        EXPECT_EQ(a.rect.Left, b.rect.Left);
        EXPECT_EQ(a.rect.Top, b.rect.Top);
        // At least one thickness has to change, or the test would pass without the slider doing
        // anything.
        widthsDiffer |= a.thickness != b.thickness;
    }
    for (size_t i = 0; i < before.elements.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(before.elements[i].points[k].X, after.elements[i].points[k].X);
            EXPECT_EQ(before.elements[i].points[k].Y, after.elements[i].points[k].Y);
        }
    EXPECT_TRUE(widthsDiffer);

    // Off again, the fluctuations come back.
    form->SetSteadyShape(false);
    ShownPicture(*form);
    // With the steady shape off, the next picture must differ from the one taken while it was on.
    EXPECT_FALSE(form->Passes()->picture() == after);
}

}  // namespace
