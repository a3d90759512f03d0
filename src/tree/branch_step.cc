// SPDX-License-Identifier: GPL-3.0-or-later
// One step of the recursion above the trunk: the children of one branch, their strokes, the
// leaves or flowers of the last level, and the steps of the children.
#include "tree/extended.h"
#include "tree/extended_math.h"
#include "tree/pass_plan.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

/// A child's tip: the parent's end moved by whole-pixel offsets, stored as 32-bit floats.
PointF Tip(const RectF& parent, int64_t dx, int64_t dy) {
    return {static_cast<float>(Extended(parent.Right) + dx),
            static_cast<float>(Extended(parent.Bottom) + dy)};
}

RectF Segment(const RectF& parent, PointF tip) {
    return {parent.Right, parent.Bottom, tip.X, tip.Y};
}

/// The square around (cx, cy) reaching `radius` pixels to every side.
RectF Square(PointF c, int64_t radius) {
    return {static_cast<float>(Extended(c.X) - radius), static_cast<float>(Extended(c.Y) - radius),
            static_cast<float>(Extended(c.X) + radius), static_cast<float>(Extended(c.Y) + radius)};
}

}  // namespace

Extended TreeDrawing::SpreadFactor(int32_t Level) {
    if (Level < 0 || Level >= kCachedLevels) return Power(P.GR, Level);
    if (!spreadFactorKnown[Level]) {
        spreadFactor[Level] = Power(P.GR, Level);
        spreadFactorKnown[Level] = true;
    }
    return spreadFactor[Level];
}

ForkChildren TreeDrawing::Children(const RectF& R, int32_t Num, bool DirLeft, int32_t Level) {
    ForkChildren c;
    // Which children this fork has. Any division but 1 and 3 forks in two.
    c.hasLeft = P.ND != 1 || DirLeft;
    c.hasRight = P.ND != 1 || !DirLeft;
    c.hasMiddle = P.ND == 1 || P.ND == 3;

    const Extended x1 = R.Left, y1 = R.Top, x2 = R.Right, y2 = R.Bottom;
    const Extended len = Sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
    const Extended theta = ArcTan2(y2 - y1, x2 - x1);
    Extended L = len * P.BL / 100;
    if (P.BLVar) L = Round(L * (Random(60) + 970) / 1000);

    auto sideDirection = [&](int sign) {
        Extended s = SpreadFactor(Level) * P.BW * kPi / 180;
        if (P.BWVar) s = s * (Random(80) + 960) / 1000;
        Extended a = theta + sign * s;
        if (P.BDir == 1) a = GoUpAngle(a, Num);
        if (P.BDir == 2) a = GoDownAngle(a, Num);
        return a;
    };
    auto sideTip = [&](Extended a) { return Tip(R, Round(L * Cos(a)), Round(L * Sin(a))); };

    if (c.hasLeft) c.left = sideTip(sideDirection(-1));
    if (c.hasRight) c.right = sideTip(sideDirection(+1));
    if (c.hasMiddle) {
        // Only a bent middle branch varies, and then its absolute direction is scaled.
        Extended phi = theta;
        if (P.BDir == 1 || P.BDir == 2) {
            if (P.BWVar) phi = phi * (Random(80) + 960) / 1000;
            phi = P.BDir == 1 ? GoUpAngle(phi, Num) : GoDownAngle(phi, Num);
        }
        c.middle = Tip(R, Round(Cos(phi) * L * P.CBL / 100), Round(Sin(phi) * L * P.CBL / 100));
    }
    return c;
}

void TreeDrawing::DrawBranch(const RectF& R, int32_t Num, bool DirLeft, int32_t Level,
                             int32_t stroke) {
    if (!WithinForm(R)) return;
    const ForkChildren fork = Children(R, Num, DirLeft, Level);
    const ForkStrokes strokes = DrawFork(R, fork, Num, Level, stroke);

    // A tree cut by the level limit ends here with branches still to grow: no leaves, no more.
    if (Num <= 0 || Level >= lastLevel) return;
    const int32_t n = Num - 1;
    // A side child breaks (grows one more fork and no further) when its draw hits the number
    // for this depth; the middle child never breaks.
    if (fork.hasMiddle) DrawBranch(Segment(R, fork.middle), n, !DirLeft, Level + 1, strokes.middle);
    if (fork.hasLeft) {
        const bool breaks = P.RandDiv && Random(200) == 41 - n;
        DrawBranch(Segment(R, fork.left), breaks ? 0 : n, !DirLeft, Level + 1, strokes.left);
    }
    if (fork.hasRight) {
        const bool breaks = P.RandDiv && Random(200) == 150 - n;
        DrawBranch(Segment(R, fork.right), breaks ? 0 : n, !DirLeft, Level + 1, strokes.right);
    }
}

ForkStrokes TreeDrawing::DrawFork(const RectF& R, const ForkChildren& fork, int32_t Num,
                                  int32_t Level, int32_t stroke) {
    const bool hasLeft = fork.hasLeft, hasRight = fork.hasRight, hasMiddle = fork.hasMiddle;
    const PointF &left = fork.left, &right = fork.right, &middle = fork.middle;

    canvas.BeginScene();
    const int64_t w = Thickness(Level);
    canvas.stroke.color = depthColour(S.TrColor, S.ChgColor, Level);
    canvas.stroke.thickness = static_cast<float>(w);
    canvas.stroke.cap = StrokeCap::Round;
    ForkStrokes strokes;
    auto child = [&](PointF tip) {
        const int32_t branch = static_cast<int32_t>(operation);
        DrawWindingBranch(Segment(R, tip), Level, stroke);
        return branch;
    };
    if (hasLeft) strokes.left = child(left);
    if (hasRight) strokes.right = child(right);
    if (hasMiddle) strokes.middle = child(middle);

    if (Num == 0 && P.LFOn) {
        const int64_t r = Round(Extended(canvas.stroke.thickness) / 3);
        auto colours = [&](Colour outline, Colour disc) {
            canvas.stroke.color = argbOf(outline);
            canvas.fillColor = argbOf(disc);
        };
        // One pair of colours for the whole fork; any other kind keeps whatever the canvas
        // holds.
        if (P.LT == 1) colours(S.LfColor, S.CLfColor);
        if (P.LT == 2) colours(S.FlColor, S.CFlColor);
        if (P.LT == 3) {
            const int32_t v = Random(100);
            if (v < 35)
                colours(S.Lf2aColor, S.CLf2aColor);
            else if (v < 62)
                colours(S.Lf2bColor, S.CLf2bColor);
            else if (v < 85)
                colours(S.Lf2cColor, S.CLf2cColor);
            else
                colours(S.Lf2dColor, S.CLf2dColor);
        }
        // A leaf sits on its branch's tip and moves with it.
        auto leaf = [&](PointF c, int32_t branch) {
            canvas.branch = branch;
            canvas.parent = stroke;
            canvas.FillEllipse(Square(c, static_cast<int64_t>(S.LeafSize) + r), 1.0f);
            canvas.DrawEllipse(Square(c, S.LeafSize), 1.0f);
            operation += 2;
        };
        // With left-right alternation the middle tips stay bare.
        if (P.ND == 3) leaf(middle, strokes.middle);
        if (hasLeft) leaf(left, strokes.left);
        if (hasRight) leaf(right, strokes.right);
    }
    canvas.EndScene();
    return strokes;
}

// Keep this walk step for step with DrawBranch above: the same children, the same draws in the
// same order, the same operations counted.
void TreeDrawing::PlanBranch(const RectF& R, int32_t Num, bool DirLeft, int32_t Level,
                             PassPlan& plan, int32_t stroke) {
    if (!WithinForm(R)) return;
    PlannedFork planned;
    planned.branch = R;
    planned.children = Children(R, Num, DirLeft, Level);
    planned.num = Num;
    planned.level = Level;
    planned.state = RandomState();
    planned.stroke = stroke;
    const ForkChildren& fork = planned.children;
    const int32_t strokes = fork.hasLeft + fork.hasRight + fork.hasMiddle;
    // The children's strokes are the fork's first operations, left, right, middle.
    const auto first = static_cast<int32_t>(plan.operations);
    const int32_t leftStroke = first, rightStroke = first + fork.hasLeft,
                  middleStroke = first + fork.hasLeft + fork.hasRight;
    SkipRandom(static_cast<uint32_t>(strokes * StrokeDraws(P)));
    uint64_t operations = static_cast<uint64_t>(strokes);
    if (Num == 0 && P.LFOn) {
        if (P.LT == 3) SkipRandom(1);
        const int32_t leaves = (P.ND == 3) + fork.hasLeft + fork.hasRight;
        operations += static_cast<uint64_t>(2 * leaves);  // a disc and a ring each
    }
    plan.Add(planned, operations, static_cast<uint64_t>(strokes * kStrokeElements));

    if (Num <= 0 || Level >= lastLevel) return;
    const int32_t n = Num - 1;
    if (fork.hasMiddle)
        PlanBranch(Segment(R, fork.middle), n, !DirLeft, Level + 1, plan, middleStroke);
    if (fork.hasLeft) {
        const bool breaks = P.RandDiv && Random(200) == 41 - n;
        PlanBranch(Segment(R, fork.left), breaks ? 0 : n, !DirLeft, Level + 1, plan, leftStroke);
    }
    if (fork.hasRight) {
        const bool breaks = P.RandDiv && Random(200) == 150 - n;
        PlanBranch(Segment(R, fork.right), breaks ? 0 : n, !DirLeft, Level + 1, plan, rightStroke);
    }
}
