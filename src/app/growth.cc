// SPDX-License-Identifier: GPL-3.0-or-later
// Growing, shrinking and redrawing the tree, the wheel, and the layout on resizing.
#include <QFrame>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>

#include "app/busy_bar.h"
#include "app/cut_note.h"
#include "app/main_window.h"
#include "app/restored_geometry.h"
#include "app/tree_image.h"
#include "tree/extended.h"

void TForm1::CornerButtonDrawClick() {
    // Three branches grow as 3^levels and have a lower limit. A count above the limit (from a
    // preset or a slot) drops to it.
    int64_t limit = settings.MaxNB;
    if (params.ND == 3) limit -= 5;
    params.NB = params.NB < limit ? params.NB + 1
                                  : static_cast<int32_t>(std::max<int64_t>(limit, INT32_MIN));
    EditNB->setText(QString::number(params.NB));
    Sylvanor1();
}

void TForm1::CornerButtonBackClick() {
    if (params.NB <= 0) return;  // nothing to take away: no redraw either
    --params.NB;
    EditNB->setText(QString::number(params.NB));
    Sylvanor1();
}

void TForm1::CornerButtonRedrawClick() { Sylvanor1(); }

void TForm1::FormMouseWheel(int WheelDelta) {
    // One level per event, however many notches it reports.
    if (WheelDelta > 0) CornerButtonDrawClick();
    if (WheelDelta < 0) CornerButtonBackClick();
}

void TForm1::wheelEvent(QWheelEvent* event) { FormMouseWheel(event->angleDelta().y()); }

void TForm1::RouteWheelToGrowth() {
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The control under the pointer gets the wheel first; taking it there means it reaches
    // neither that control nor, through it, the window a second time.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize() {
    LayOut();

    // Spring back to the smallest outer size the panel and a tree fit in.
    const int w = OuterWidth() < kSmallestOuterWidth ? kSmallestOuterWidth : OuterWidth();
    const int h = OuterHeight() < kSmallestOuterHeight ? kSmallestOuterHeight : OuterHeight();
    if (w != OuterWidth() || h != OuterHeight()) {
        SetOuterSize(w, h);
        // The resize event this raises is lost when it comes while the window is being shown;
        // lay out for the new size now. When the event does come, it finds the same layout.
        LayOut();
    }
}

void TForm1::LayOut() {
    const int ph = Panel2->height();
    Panel2->move(static_cast<int>(Round(Extended(width() - Panel2->width()) / 2)),
                 height() - ph - 4);
    Image1->resize(width(), height() - ph - 8);
    busyBar->setGeometry(0, Image1->height(), width(), 3);
    cutNote->Place();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
    AdjustForFrame();
}
