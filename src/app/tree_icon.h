// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's icon: a small tree drawn by the same engine as the big one. The window and the
// desktop show the same tree, drawn afresh at each size they ask for (strokes and leaves scaled
// with it, never an enlarged small picture).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string>

/// A side x side picture (32 by default, as the panel shows it) of a small leafy tree on white.
/// Draws no random numbers, so it leaves the program's one random sequence untouched.
QPixmap TreeIcon(int side = 32);

/// The same tree, whole and centred, at side x side pixels on a transparent background, for the
/// window and the desktop's icons.
QImage TreeIconImage(int side);

/// The same tree as an SVG document, transparent, shown at 256 x 256: the desktop's scalable
/// icon.
std::string TreeIconSvg();

/// The window's icon: TreeIconImage at the sizes window managers and task bars use.
QIcon TreeWindowIcon();
