// SPDX-License-Identifier: GPL-3.0-or-later
// The short note at the tree's lower left corner while the tree drawn is a taller one cut: a
// level count above what a pass draws (from the store, a slot or a preset with a raised level
// limit) is kept, and the note says how many of its levels are drawn.
#pragma once

#include <QLabel>

#include "tree/tree_parameters.h"

class CutNote : public QLabel {
    Q_OBJECT
public:
    /// A hidden note over `image`, a sibling of it.
    explicit CutNote(QWidget* image);
    /// Shows the note for a tree of these parameters, or hides it for a tree drawn whole.
    void Follow(const TreeParameters& params);
    /// Keeps the note at the image's lower left corner after the image was resized.
    void Place();

private:
    QWidget* image;
};
