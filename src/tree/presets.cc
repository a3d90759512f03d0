// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/presets.h"

namespace {

constexpr Extended kRateA = ExtendedRatio(87, 100), kRateB = ExtendedRatio(851, 1000),
                   kRateC = ExtendedRatio(919, 1000), kRateD = ExtendedRatio(813, 1000);

// clang-format off
// Every preset fluctuates in length and spread, and none breaks. In declaration order:
// trunk     side spread rate  middle levels leaves kind fluctuations breaks winds division bend
const TreeParameters kPresetA{20, 135, 75, 36, kRateA, 100, 11, false, 1, true, true, false, false, 2, 0};
const TreeParameters kPresetB{10, 109, 71, 41, kRateB, 125, 7,  true,  1, true, true, false, false, 3, 0};
const TreeParameters kPresetC{20, 45,  50, 56, kRateC, 206, 12, true,  2, true, true, false, false, 1, 0};
const TreeParameters kPresetD{11, 109, 59, 69, kRateD, 152, 7,  true,  3, true, true, false, true,  3, 1};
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
