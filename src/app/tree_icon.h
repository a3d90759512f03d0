// The panel's icon: a small tree drawn by the same engine as the big one.
#pragma once

#include <QPixmap>

/// A 32 x 32 picture of a small leafy tree on white. Draws no random numbers, so it leaves the
/// program's one random sequence untouched.
QPixmap TreeIcon();
