// SPDX-License-Identifier: GPL-3.0-or-later
// The shape parameters and options the user edits in the panel, that the presets set,
// that are saved on close and that every saved-tree slot keeps.
#pragma once

#include <cstdint>

#include "tree/extended.h"

struct TreeParameters {
    int32_t TW = 20;   ///< trunk thickness in pixels; the base of every stroke width
    int32_t TL = 115;  ///< trunk length in pixels
    int32_t BL = 75;   ///< side branch length, percent of the branch it grows from
    int32_t BW = 36;   ///< spread angle of the side branches in degrees
    Extended GR = ExtendedRatio(87, 100);  ///< per-level factor on the spread angle (87 %)
    int32_t CBL = 100;     ///< middle branch length, percent of the side branch of its fork
    int32_t NB = 5;        ///< levels drawn above the trunk; 0 leaves the picture blank
    bool LFOn = false;     ///< leaves or flowers are drawn on the last level
    int32_t LT = 1;        ///< 1 green leaves, 2 flowers, 3 autumn leaves
    bool BLVar = false;    ///< length fluctuation
    bool BWVar = false;    ///< spread fluctuation
    bool RandDiv = false;  ///< branches sometimes break off
    bool WB = false;       ///< branches wind (cubic curves instead of lines)
    int32_t ND = 2;        ///< 1 left and right alternating, 2 two branches, 3 three branches
    int32_t BDir = 0;      ///< 0 normal, 1 branches bend up, 2 branches bend down
};

/// Whether every one of the fifteen members is the same (tree/member_table.cc, which lists them).
bool operator==(const TreeParameters& a, const TreeParameters& b);
inline bool operator!=(const TreeParameters& a, const TreeParameters& b) { return !(a == b); }
