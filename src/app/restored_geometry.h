// SPDX-License-Identifier: GPL-3.0-or-later
// Where and how large the main window opens, from the geometry the store holds. The store is
// a text file a person may edit, and a window that opens out of reach, or at a size the
// window springs back from at once, is no use to anyone.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "store/startup_state.h"

/// The smallest outer size the parameter panel and a tree fit in; the window springs back to
/// it whenever it is made smaller.
inline constexpr int kSmallestOuterWidth = 800;
inline constexpr int kSmallestOuterHeight = 600;

/// A stored window side beyond this comes from a damaged store; opening at it would ask for
/// a tree bitmap of gigabytes.
inline constexpr int kLargestRestoredSide = 8192;

/// How much of the window stays on a screen at least, across and down: enough of the title
/// bar to take hold of it.
inline constexpr int kReachableMargin = 100;

struct RestoredGeometry {
    QRect frame;      ///< the outer rectangle, frame included, in screen coordinates
    QString warning;  ///< set when the stored size was beyond any screen, in words
};

/// The outer rectangle to open the window at. The size is held between the smallest outer
/// size and kLargestRestoredSide. The frame's top-left corner stays where it was stored as
/// long as the title bar lies on one of `screens` (their available areas) with at least
/// kReachableMargin pixels of the window beside it; otherwise it is moved the shortest way
/// onto the screen it is nearest to. Without screens it is only kept where the arithmetic of
/// a window at that place cannot overflow. Any stored values, INT_MAX included, are safe.
RestoredGeometry RestoredFrame(const WindowPlacement& stored, const std::vector<QRect>& screens);
