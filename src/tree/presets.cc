// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/presets.h"

namespace {

// clang-format off
// Every preset fluctuates in length and spread, and none breaks. In declaration order:
// trunk     side spread rate  middle levels leaves kind fluctuations breaks winds division bend
const TreeParameters kPresetA{20, 135, 75, 36, 0.87L,  100, 11, false, 1, true, true, false, false, 2, 0};
const TreeParameters kPresetB{10, 109, 71, 41, 0.851L, 125, 7,  true,  1, true, true, false, false, 3, 0};
const TreeParameters kPresetC{20, 45,  50, 56, 0.919L, 206, 12, true,  2, true, true, false, false, 1, 0};
const TreeParameters kPresetD{11, 109, 59, 69, 0.813L, 152, 7,  true,  3, true, true, false, true,  3, 1};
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
