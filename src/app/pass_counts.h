// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's drawing has cost, for tests and for looking at what a change costs.
#pragma once

/// How many drawing passes the window has run and how many pictures it has rasterised. A pass
/// with NB below 1 only clears the picture; a pass is rasterised only when someone looks at it.
struct PassCounts {
    int all = 0;         ///< every pass
    int withTree = 0;    ///< passes that drew a tree (NB at least 1)
    int inPaint = 0;     ///< passes run by the image's paint handler
    int rasterised = 0;  ///< pictures turned into pixels
    int windFrames = 0;  ///< frames of the wind made aside: pictures moved and rasterised, no pass
    /// Pieces of passes worked out on every core that were drawn while the pass was still
    /// being planned, into the lists the pass before left.
    int piecesWhilePlanning = 0;
};
