// SPDX-License-Identifier: GPL-3.0-or-later
// Stroking one segment of the tree, straight or winding.
#include "tree/extended.h"
#include "tree/extended_math.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

int64_t TreeDrawing::StrokeThickness(int32_t TW, int32_t Level) {
    // The product TW x 0.85 comes first; the trunk (level 0) is thus one level thicker than
    // the first fork, about 1.15 x TW.
    constexpr Extended kFirstFork = ExtendedRatio(85, 100), kPerLevel = ExtendedRatio(74, 100);
    const int64_t w = Round(TW * kFirstFork * Power(kPerLevel, Level - 1));
    return w <= 0 ? 1 : w;
}

int64_t TreeDrawing::Thickness(int32_t Level) {
    if (Level < 0 || Level >= kCachedLevels) return StrokeThickness(P.TW, Level);
    if (thickness[Level] == 0) thickness[Level] = StrokeThickness(P.TW, Level);
    return thickness[Level];
}

namespace {

/// The angle offset of a control point: 0.15 to 0.59 radians on the side given by sign.
Extended ControlOffset(int sign) { return Extended(sign * (Random(45) + 15)) / 100.0f; }

}  // namespace

void TreeDrawing::DrawWindingBranch(const RectF& R, int32_t Level, int32_t parent) {
    path.elements.clear();  // one path for the whole pass: no allocation per stroke
    const PointF start{R.Left, R.Top};
    const PointF end{R.Right, R.Bottom};
    if (!P.WB) {
        path.MoveTo(start);
        path.LineTo(end);
    } else {
        const Extended dx = Extended(R.Right) - R.Left;
        const Extended dy = Extended(R.Bottom) - R.Top;
        const Extended L = Sqrt(dx * dx + dy * dy);
        const Extended A = ArcTan2(dy, dx);
        const Extended D1 = L * (Random(50) + 20) / 100.0f;
        const Extended D2 = L * (Random(50) + 30) / 100.0f;

        // Both control points are measured from the start point, each coordinate with an
        // offset of its own: P2 (nearer the start) first, then P1.
        const int s1 = Random(100) % 2 == 0 ? 1 : -1;
        PointF P2;
        P2.X = static_cast<float>(Extended(R.Left) + Round(D1 * Cos(A + ControlOffset(s1))));
        P2.Y = static_cast<float>(Extended(R.Top) + Round(D1 * Sin(A + ControlOffset(s1))));
        const int s2 = Random(100) % 2 == 0 ? 1 : -1;
        PointF P1;
        P1.X = static_cast<float>(Extended(R.Left) + Round(D2 * Cos(A + ControlOffset(s2))));
        P1.Y = static_cast<float>(Extended(R.Top) + Round(D2 * Sin(A + ControlOffset(s2))));

        path.MoveTo(start);
        path.CurveTo(P1, P2, end);
    }

    canvas.BeginScene();
    canvas.depth = Level;
    canvas.branch = static_cast<int32_t>(operation++);
    canvas.parent = parent;
    canvas.stroke.color = depthColour(S.TrColor, S.ChgColor, Level);
    canvas.stroke.thickness = static_cast<float>(Thickness(Level));
    canvas.stroke.cap = StrokeCap::Round;
    canvas.DrawPath(path, 1.0f);
    canvas.EndScene();
}
