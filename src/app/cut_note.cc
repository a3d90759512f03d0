// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/cut_note.h"

#include <optional>

#include "tree/tree_drawing.h"

CutNote::CutNote(QWidget* image) : QLabel(image->parentWidget()), image(image) {
    setObjectName(QStringLiteral("CutNote"));
    // Opaque, so that showing it or changing its text repaints nothing of the tree beneath.
    setAutoFillBackground(true);
    setMargin(2);
    hide();
}

void CutNote::Follow(const TreeParameters& params) {
    const std::optional<int32_t> cut = CutLevel(params);
    setVisible(cut.has_value());
    if (!cut) return;
    setText(tr("%1 段のうち %2 段まで描いています").arg(params.NB).arg(*cut));
    adjustSize();
    Place();
    raise();
}

void CutNote::Place() { move(image->x(), image->y() + image->height() - height()); }
