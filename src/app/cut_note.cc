// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cut_note.h"

#include <optional>

#include "tree/tree_drawing.h"

CutNote::CutNote(QWidget* panel) : QLabel(panel->parentWidget()), panel(panel) {
    setObjectName(QStringLiteral("CutNote"));
    // Opaque, so that showing it or changing its text repaints nothing beneath.
    setAutoFillBackground(true);
    setMargin(2);
    hide();
}

void CutNote::Follow(const TreeParameters& params) {
    const std::optional<int32_t> cut = CutLevel(params);
    setVisible(cut.has_value());
    if (!cut) return;
    // A state, not work under way: the tree shown has these levels.
    setText(tr("%1 段のうち %2 段を描きました").arg(params.NB).arg(*cut));
    adjustSize();
    Place();
    raise();
}

void CutNote::Place() {
    const QRect beside = panel->geometry();
    const int room = parentWidget()->width() - beside.right() - 1;
    constexpr int kGap = 6;
    if (room >= width() + 2 * kGap)
        move(beside.right() + 1 + kGap, beside.bottom() + 1 - height());
    else if (beside.left() >= width() + 2 * kGap)
        move(beside.left() - kGap - width(), beside.bottom() + 1 - height());
    else
        move(beside.left(), beside.top() - height());
}
