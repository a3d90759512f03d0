#include "tree/presets.h"

namespace {

TreeParameters Make(int32_t TW, int32_t TL, int32_t BL, int32_t BW, long double GR, int32_t CBL,
                    bool LFOn, int32_t LT, bool WB, int32_t ND, int32_t BDir, int32_t NB) {
    TreeParameters p;
    p.TW = TW;
    p.TL = TL;
    p.BL = BL;
    p.BW = BW;
    p.GR = GR;
    p.CBL = CBL;
    p.LFOn = LFOn;
    p.LT = LT;
    p.BLVar = true;  // every preset fluctuates in length and spread, and none breaks
    p.BWVar = true;
    p.RandDiv = false;
    p.WB = WB;
    p.ND = ND;
    p.BDir = BDir;
    p.NB = NB;
    return p;
}

}  // namespace

TreeParameters Preset(char letter) {
    switch (letter) {
        case 'A':
            return Make(20, 135, 75, 36, 0.87L, 100, false, 1, false, 2, 0, 11);
        case 'B':
            return Make(10, 109, 71, 41, 0.851L, 125, true, 1, false, 3, 0, 7);
        case 'C':
            return Make(20, 45, 50, 56, 0.919L, 206, true, 2, false, 1, 0, 12);
        case 'D':
            return Make(11, 109, 59, 69, 0.813L, 152, true, 3, true, 3, 1, 7);
        default:
            return TreeParameters{};
    }
}
