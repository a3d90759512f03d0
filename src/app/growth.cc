// SPDX-License-Identifier: GPL-3.0-or-later
// Growing, shrinking and redrawing the tree, the wheel, and the layout on resizing.
#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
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
    // Scrolling content changes its size with the scroll bars, not with the window.
    if (watched == Client && event->type() == QEvent::Resize && ContentScrolls()) LayOut();
    // The control under the pointer gets the wheel first; taking it there means it reaches
    // neither that control nor, through it, the window a second time.
    // The scroll bars of a content too large for the screen scroll, and a turn they pass on at
    // the end of their way grows nothing.
    if (event->type() == QEvent::Wheel && watched->isWidgetType() && watched != Client &&
        !Client->isAncestorOf(static_cast<QWidget*>(watched))) {
        return ClientScroll->isAncestorOf(static_cast<QWidget*>(watched)) &&
               !qobject_cast<QScrollBar*>(watched);
    }
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        FormMouseWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormResize() {
    FitContentToScreen();
    LayOut();

    // Spring back to the smallest outer size the panel and a tree fit in (or the screen's area,
    // where that is smaller: the content scrolls then).
    const QSize smallest = SmallestOuterSize();
    const int w = std::max(OuterWidth(), smallest.width());
    const int h = std::max(OuterHeight(), smallest.height());
    if (w != OuterWidth() || h != OuterHeight()) {
        SetOuterSize(w, h);
        // The resize event this raises is lost when it comes while the window is being shown;
        // lay out for the new size now. When the event does come, it finds the same layout.
        LayOut();
    }
}

void TForm1::LayOut() {
    // The content is the window's client area, unless it scrolls.
    const QSize area = ContentScrolls() ? Client->size() : size();
    const int ph = Panel2->height();
    Panel2->move(static_cast<int>(Round(Extended(area.width() - Panel2->width()) / 2)),
                 area.height() - ph - 4);
    Image1->resize(area.width(), area.height() - ph - 8);
    busyBar->setGeometry(0, Image1->height(), area.width(), 3);
    cutNote->Place();
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize();
    AdjustForFrame();
}
