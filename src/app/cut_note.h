// SPDX-License-Identifier: GPL-3.0-or-later
// The short note beside the panel while the tree drawn is a taller one cut: a level count above
// what a pass draws (from the store, a slot or a preset with a raised level limit) is kept, and
// the note says how many of its levels are drawn ("12 of 19 levels drawn"). It stands beside
// the panel where the window leaves room there, otherwise on the panel's upper edge at its left
// end, in the strip between the picture and the panel.
#pragma once

#include <QLabel>

#include "tree/tree_parameters.h"

class CutNote : public QLabel {
    Q_OBJECT
public:
    /// A hidden note beside `panel`, a sibling of it.
    explicit CutNote(QWidget* panel);
    /// Shows the note for a tree of these parameters, or hides it for a tree drawn whole.
    void Follow(const TreeParameters& params);
    /// Keeps the note beside the panel after the panel moved.
    void Place();

private:
    QWidget* panel;
};
