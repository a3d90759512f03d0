// SPDX-License-Identifier: GPL-3.0-or-later
#include "drawing_fixture.h"

void MakeNextDraw(int32_t n, int32_t v) {
    // The smallest state whose draw gives v, then stepped back once through the generator.
    const uint64_t wanted = ((static_cast<uint64_t>(v) << 32) + n - 1) / n;
    uint32_t inverse = 1;  // 134775813^-1 modulo 2^32 by Newton's iteration
    for (int i = 0; i < 5; ++i) inverse *= 2 - 134775813u * inverse;
    SetRandomState((static_cast<uint32_t>(wanted) - 1u) * inverse);
}

PointF EndOf(const CanvasOperation& op) {
    const Path::Element& last = op.path.elements.back();
    return last.kind == Path::Kind::CurveTo ? last.points[2] : last.points[0];
}

PointF StartOf(const CanvasOperation& op) { return op.path.elements.front().points[0]; }
