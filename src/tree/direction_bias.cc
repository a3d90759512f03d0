// SPDX-License-Identifier: GPL-3.0-or-later
// Bending a branch's direction towards straight up or straight down, the more the deeper it
// lies: the first fork keeps its direction, the last level is bent by 10 / (NB + 9).
#include "tree/extended_math.h"
#include "tree/tree_drawing.h"

Extended TreeDrawing::GoUpAngle(Extended A, int32_t Cnt) const {
    const Extended d = ArcTan2(Sin(A + kHalfPi), Cos(A + kHalfPi));
    return d * (Cnt + 10) / (P.NB + 9) - kHalfPi;
}

Extended TreeDrawing::GoDownAngle(Extended A, int32_t Cnt) const {
    const Extended d = ArcTan2(Sin(A - kHalfPi), Cos(A - kHalfPi));
    return d * (Cnt + 10) / (P.NB + 9) + kHalfPi;
}
