// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/presets.h"

namespace {

// Each value is set by its member's name, so a member added to the parameters cannot shift
// them. Every preset fluctuates in length and spread, and none breaks.

// clang-format off
constexpr TreeParameters kPresetA = [] {
    TreeParameters p;
    p.TW = 20;  p.TL = 135; p.BL = 75;  p.BW = 36;  p.CBL = 100; p.NB = 11;
    p.GR = ExtendedRatio(87, 100);
    p.LFOn = false; p.LT = 1;  // green leaves, not drawn
    p.BLVar = true; p.BWVar = true; p.RandDiv = false; p.WB = false;
    p.ND = 2;  // two branches
    p.BDir = 0;
    return p;
}();

constexpr TreeParameters kPresetB = [] {
    TreeParameters p;
    p.TW = 10;  p.TL = 109; p.BL = 71;  p.BW = 41;  p.CBL = 125; p.NB = 7;
    p.GR = ExtendedRatio(851, 1000);
    p.LFOn = true;  p.LT = 1;  // green leaves
    p.BLVar = true; p.BWVar = true; p.RandDiv = false; p.WB = false;
    p.ND = 3;  // three branches
    p.BDir = 0;
    return p;
}();

constexpr TreeParameters kPresetC = [] {
    TreeParameters p;
    p.TW = 20;  p.TL = 45;  p.BL = 50;  p.BW = 56;  p.CBL = 206; p.NB = 12;
    p.GR = ExtendedRatio(919, 1000);
    p.LFOn = true;  p.LT = 2;  // flowers
    p.BLVar = true; p.BWVar = true; p.RandDiv = false; p.WB = false;
    p.ND = 1;  // left and right alternating
    p.BDir = 0;
    return p;
}();

constexpr TreeParameters kPresetD = [] {
    TreeParameters p;
    p.TW = 11;  p.TL = 109; p.BL = 59;  p.BW = 69;  p.CBL = 152; p.NB = 7;
    p.GR = ExtendedRatio(813, 1000);
    p.LFOn = true;  p.LT = 3;  // autumn leaves
    p.BLVar = true; p.BWVar = true; p.RandDiv = false; p.WB = true;
    p.ND = 3;  // three branches
    p.BDir = 1;  // bending up
    return p;
}();
// clang-format on

}  // namespace

TreeParameters Preset(char letter) {
    switch (letter) {
        case 'A':
            return kPresetA;
        case 'B':
            return kPresetB;
        case 'C':
            return kPresetC;
        case 'D':
            return kPresetD;
        default:
            return TreeParameters{};
    }
}
