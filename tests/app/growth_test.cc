// SPDX-License-Identifier: GPL-3.0-or-later
// Growing and shrinking by button and wheel, and the layout on resizing.
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include "app/tree_image.h"
#include "app_fixture.h"
#include "store/settings_store.h"
#include "tree/extended.h"

namespace {

using GrowthTest = AppTest;

TEST_F(GrowthTest, GrowStopsAtTheLimitAndStillDraws) {
    auto form = Open();
    struct Row {
        int32_t ND, MaxNB, before, after;
    };
    const Row rows[] = {
        {2, 12, 5, 6},   {2, 12, 0, 1}, {2, 12, 12, 12},  // at the limit: kept
        {1, 12, 15, 12},                                  // above it: drops to it
        {3, 12, 6, 7},   {3, 12, 7, 7}, {3, 12, 9, 7},
        {3, 5, 3, 0},    {3, 4, 0, -1},  // a limit of 0 or below is set as it is
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "ND " << r.ND << " MaxNB " << r.MaxNB << " NB " << r.before);
        form->params.ND = r.ND;
        form->settings.MaxNB = r.MaxNB;
        form->params.NB = r.before;
        form->Passes()->counts = {};
        form->CornerButtonDraw->click();
        EXPECT_EQ(form->params.NB, r.after);
        EXPECT_EQ(form->EditNB->text(), QString::number(r.after));
        EXPECT_EQ(form->Passes()->counts.all, 1);
    }
}

TEST_F(GrowthTest, ShrinkStopsAtNoLevelsWithoutDrawing) {
    auto form = Open();
    form->params.NB = 1;
    form->Passes()->counts = {};
    form->CornerButtonBack->click();
    EXPECT_EQ(form->params.NB, 0);
    EXPECT_EQ(form->EditNB->text(), "0");
    EXPECT_EQ(form->Passes()->counts.all, 1);
    EXPECT_TRUE(IsBlank(form->TreeBitmap()));

    form->EditNB->setText("marker");
    form->CornerButtonBack->click();
    EXPECT_EQ(form->params.NB, 0);
    EXPECT_EQ(form->EditNB->text(), "marker");  // not even the text is touched
    EXPECT_EQ(form->Passes()->counts.all, 1);

    form->params.NB = -3;  // a negative count from a slot: shrinking leaves it
    form->CornerButtonBack->click();
    EXPECT_EQ(form->params.NB, -3);
}

TEST_F(GrowthTest, AStoredCountAboveWhatIsDrawnIsKeptAndANoteSaysWhereTheTreeIsCut) {
    {
        SettingsStore store;
        store.setInteger(20, "Sylvanor.NumOfBranch");
        store.synchronize();
    }
    auto form = OpenShown();
    auto* note = form->findChild<QLabel*>("CutNote");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(form->EditNB->text(), "20");
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text().toStdString(), "20 段のうち 19 段を描きました");
    // The smallest window leaves no room beside the panel: the note stands on its upper edge,
    // below the picture.
    EXPECT_EQ(note->geometry().bottomLeft() + QPoint(0, 1), form->Panel2->geometry().topLeft());
    EXPECT_GE(note->geometry().top(), form->TreeBitmap().height());
    // A wider window has room beside it.
    form->resize(1200, 600);
    EXPECT_GT(note->geometry().left(), form->Panel2->geometry().right());
    EXPECT_EQ(note->geometry().bottom(), form->Panel2->geometry().bottom());
    EXPECT_LE(note->geometry().right(), form->Client->width());

    form->CornerButtonBack->click();  // 19 levels are drawn whole
    EXPECT_EQ(form->params.NB, 19);
    EXPECT_FALSE(note->isVisible());
    form->Undo();
    EXPECT_EQ(form->params.NB, 20);
    EXPECT_TRUE(note->isVisible());
}

TEST_F(GrowthTest, TheWheelMovesOneLevelPerEventWhateverItsSize) {
    auto form = Open();
    auto turn = [&](int delta) {
        QWheelEvent event(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.get(), &event);
    };
    ASSERT_EQ(form->params.NB, 5);
    turn(120 * 6);
    EXPECT_EQ(form->params.NB, 6);
    turn(-120 * 4);
    turn(-1);
    EXPECT_EQ(form->params.NB, 4);
    form->Passes()->counts = {};
    turn(0);
    EXPECT_EQ(form->params.NB, 4);
    EXPECT_EQ(form->Passes()->counts.all, 0);
    EXPECT_EQ(form->EditNB->text(), "4");
}

// The wheel grows the tree wherever over the window it turns: over a track bar, which would
// otherwise move, over the picture, over a button.
TEST_F(GrowthTest, TheWheelOverAnyControlGrowsTheTreeAndMovesNothing) {
    auto form = Open();
    form->show();
    auto turn = [](QWidget* over, int delta) {
        const QPointF middle(over->width() / 2.0, over->height() / 2.0);
        QWheelEvent event(middle, over->mapToGlobal(middle), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &event);
    };
    QWidget* controls[] = {form->TrackBarTW,         form->TrackBarGR, form->Image1,
                           form->CornerButtonRedraw, form->Panel2,     form->EditNB};
    for (QWidget* over : controls) {
        SCOPED_TRACE(over->objectName().toStdString());
        const int tw = form->TrackBarTW->value();
        const int gr = form->TrackBarGR->value();
        const int levels = form->params.NB;
        form->Passes()->counts = {};
        turn(over, 120);
        EXPECT_EQ(form->params.NB, levels + 1);
        EXPECT_EQ(form->Passes()->counts.all, 1);  // one step, taken once
        turn(over, -120);
        EXPECT_EQ(form->params.NB, levels);
        EXPECT_EQ(form->TrackBarTW->value(), tw);
        EXPECT_EQ(form->TrackBarGR->value(), gr);
        EXPECT_EQ(form->params.TW, 20);
    }
}

TEST_F(GrowthTest, ResizingLaysOutAndSpringsBackToTheMinimum) {
    auto form = OpenShown();
    // The outer size is what start-up asked for, whatever frame the platform draws.
    EXPECT_EQ(form->frameGeometry().size(), QSize(800, 600));
    // The layout follows the client size: the panel centred (halves to even) and 4 pixels
    // above the bottom, the image over the rest.
    auto expectLaidOut = [&] {
        const int cw = form->width();
        const int ch = form->height();
        EXPECT_EQ(form->Panel2->geometry(),
                  QRect(static_cast<int>(Round(Extended(cw - 737) / 2)), ch - 165, 737, 161));
        EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, cw, ch - 169));
    };
    expectLaidOut();

    form->resize(1001, 700);
    QTRY_COMPARE(form->size(), QSize(1001, 700));
    EXPECT_EQ(form->Panel2->geometry(), QRect(132, 535, 737, 161));
    EXPECT_EQ(form->Image1->geometry(), QRect(0, 0, 1001, 531));
    form->Image1->repaint();
    // The bitmap follows the outer size, frame included.
    EXPECT_EQ(form->TreeBitmap().size(), form->frameGeometry().size() - QSize(4, 198));

    form->resize(500, 400);
    QTRY_COMPARE(form->frameGeometry().size(), QSize(800, 600));
    QTRY_VERIFY(form->Image1->width() == form->width());
    expectLaidOut();

    form->resize(900, 590);
    QTRY_COMPARE(form->frameGeometry().height(), 600);
    EXPECT_EQ(form->width(), 900);
    QTRY_VERIFY(form->Image1->height() == form->height() - 169);
    expectLaidOut();
    EXPECT_EQ(form->Panel2->x(), 82);  // 81.5 goes to the even 82
}

}  // namespace
