// SPDX-License-Identifier: GPL-3.0-or-later
// Painting: one pass per paint, no paint asked for from inside a paint, a new tree per repaint
// when something random is on.
#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "app/tree_image.h"
#include "app_fixture.h"

namespace {

using DrawingTest = AppTest;

TEST_F(DrawingTest, AHandlerDrawsAtOnceAndThePaintDrawsOnceMore) {
    auto form = OpenShown();
    // The first paint is done before counting starts, however late a busy machine brings it.
    QTRY_VERIFY(form->Passes()->counts.inPaint >= 1);
    QCoreApplication::processEvents();
    form->Passes()->counts = {};
    form->CornerButtonRedraw->click();
    // Finished when the handler returns, as the image export needs it.
    EXPECT_EQ(form->Passes()->counts.all, 1);
    QTRY_COMPARE(form->Passes()->counts.inPaint, 1);
    // And nothing feeds itself: the window stays quiet.
    QTest::qWait(200);
    EXPECT_EQ(form->Passes()->counts.inPaint, 1);
    EXPECT_EQ(form->Passes()->counts.all, 2);
}

TEST_F(DrawingTest, EveryRepaintIsANewTreeWithARandomOptionOn) {
    auto form = OpenShown();
    form->CheckBoxBLV->click();
    form->Image1->repaint();
    const QImage first = form->TreeBitmap().copy();
    form->Image1->repaint();
    EXPECT_NE(form->TreeBitmap(), first);

    // Without one, the same tree again.
    form->CheckBoxBLV->click();
    form->Image1->repaint();
    const QImage fixed = form->TreeBitmap().copy();
    form->Image1->repaint();
    EXPECT_EQ(form->TreeBitmap(), fixed);
}

TEST_F(DrawingTest, TheImageShowsTheBitmapUnscaledFromItsCorner) {
    auto form = OpenShown();
    const QImage shown = form->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage bitmap = form->TreeBitmap().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.copy(QRect(QPoint(0, 0), bitmap.size())), bitmap);
}

}  // namespace
