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

namespace {

/// A side child breaks off (grows one more fork and no further) when its draw of 200 hits this
/// number less the levels still to grow below it; the middle child never breaks.
constexpr int32_t kLeftBreaksAt = 41;
constexpr int32_t kRightBreaksAt = 150;

}  // namespace

int32_t TreeDrawing::SideChildNum(int32_t breaksAt, int32_t n) {
    return P.RandDiv && Random(200) == breaksAt - n ? 0 : n;
}

std::optional<TreeDrawing::LeafColours> TreeDrawing::TakeLeafColours() {
    switch (P.LT) {
        case 1:
            return LeafColours{S.LfColor, S.CLfColor};
        case 2:
            return LeafColours{S.FlColor, S.CFlColor};
        case 3: {
            // Four kinds of autumn leaf, in 35, 27, 23 and 15 of a hundred forks.
            const int32_t v = Random(100);
            if (v < 35) return LeafColours{S.Lf2aColor, S.CLf2aColor};
            if (v < 62) return LeafColours{S.Lf2bColor, S.CLf2bColor};
            if (v < 85) return LeafColours{S.Lf2cColor, S.CLf2cColor};
            return LeafColours{S.Lf2dColor, S.CLf2dColor};
        }
        default:
            return std::nullopt;
    }
}

template <TreeDrawing::Walk kWalk>
void TreeDrawing::Grow(const RectF& R, int32_t Num, bool DirLeft, int32_t Level, int32_t stroke,
                       PassPlan* plan) {
    if (!WithinForm(R)) return;
    const ForkChildren fork = Children(R, Num, DirLeft, Level);
    const PlanMark mark = Mark<kWalk>();
    const ForkStrokes strokes = Fork<kWalk>(R, fork, Num, Level, stroke);
    if constexpr (kWalk == Walk::Plan) {
        PlannedFork planned;
        planned.branch = R;
        planned.children = fork;
        planned.num = Num;
        planned.level = Level;
        planned.stroke = stroke;
        AddToPlan(*plan, planned, mark);
    }

    // A tree cut by the level limit ends here with branches still to grow: no leaves, no more.
    if (Num <= 0 || Level >= lastLevel) return;
    const int32_t n = Num - 1;
    if (fork.hasMiddle)
        Grow<kWalk>(Segment(R, fork.middle), n, !DirLeft, Level + 1, strokes.middle, plan);
    if (fork.hasLeft)
        Grow<kWalk>(Segment(R, fork.left), SideChildNum(kLeftBreaksAt, n), !DirLeft, Level + 1,
                    strokes.left, plan);
    if (fork.hasRight)
        Grow<kWalk>(Segment(R, fork.right), SideChildNum(kRightBreaksAt, n), !DirLeft, Level + 1,
                    strokes.right, plan);
}

template <TreeDrawing::Walk kWalk>
ForkStrokes TreeDrawing::Fork(const RectF& R, const ForkChildren& fork, int32_t Num, int32_t Level,
                              int32_t stroke) {
    constexpr bool draws = kWalk == Walk::Draw;
    if constexpr (draws) {
        canvas.BeginScene();
        canvas.stroke.color = depthColour(S.TrColor, S.ChgColor, Level);
        canvas.stroke.thickness = static_cast<float>(Thickness(Level));
        canvas.stroke.cap = StrokeCap::Round;
    }
    ForkStrokes strokes;
    auto child = [&](PointF tip) {
        const int32_t branch = static_cast<int32_t>(operation);
        Stroke<kWalk>(Segment(R, tip), Level, stroke);
        return branch;
    };
    if (fork.hasLeft) strokes.left = child(fork.left);
    if (fork.hasRight) strokes.right = child(fork.right);
    if (fork.hasMiddle) strokes.middle = child(fork.middle);

    if (Num == 0 && P.LFOn) {
        // One pair of colours for the whole fork; any other kind keeps whatever the canvas
        // holds.
        const std::optional<LeafColours> colours = TakeLeafColours();
        int64_t r = 0;
        if constexpr (draws) {
            r = Round(Extended(canvas.stroke.thickness) / 3);
            if (colours) {
                canvas.stroke.color = argbOf(colours->outline);
                canvas.fillColor = argbOf(colours->disc);
            }
        }
        // A leaf sits on its branch's tip and moves with it: a disc, and a ring over it.
        auto leaf = [&](PointF c, int32_t branch) {
            if constexpr (draws) {
                canvas.branch = branch;
                canvas.parent = stroke;
                canvas.FillEllipse(Square(c, static_cast<int64_t>(S.LeafSize) + r), 1.0f);
                canvas.DrawEllipse(Square(c, S.LeafSize), 1.0f);
            }
            operation += 2;
        };
        // With left-right alternation the middle tips stay bare.
        if (P.ND == 3) leaf(fork.middle, strokes.middle);
        if (fork.hasLeft) leaf(fork.left, strokes.left);
        if (fork.hasRight) leaf(fork.right, strokes.right);
    }
    if constexpr (draws) canvas.EndScene();
    return strokes;
}

template <TreeDrawing::Walk kWalk>
TreeDrawing::PlanMark TreeDrawing::Mark() const {
    if constexpr (kWalk == Walk::Plan) return {RandomState(), operation, element};
    return {};
}

void TreeDrawing::AddToPlan(PassPlan& plan, PlannedFork fork, const PlanMark& mark) const {
    fork.state = mark.state;
    plan.Add(fork, static_cast<uint64_t>(operation - mark.operation),
             static_cast<uint64_t>(element - mark.element));
}

template <TreeDrawing::Walk kWalk>
void TreeDrawing::Trunk(const RectF& trunk, PassPlan* plan) {
    const PlanMark mark = Mark<kWalk>();
    if constexpr (kWalk == Walk::Draw) canvas.BeginScene();
    Stroke<kWalk>(trunk, 0, -1);
    if constexpr (kWalk == Walk::Draw) canvas.EndScene();
    if constexpr (kWalk == Walk::Plan) {
        PlannedFork planned;
        planned.trunk = true;
        planned.branch = trunk;
        AddToPlan(*plan, planned, mark);
    }
}

template <TreeDrawing::Walk kWalk>
void TreeDrawing::Tree(PassPlan* plan) {
    Trunk<kWalk>(TrunkOf(P, window), plan);
    bool dirLeft = true;
    if (P.BWVar || P.BLVar) dirLeft = Random(100) % 2 == 0;
    // The first fork grows from the trunk, the pass's first stroke.
    Grow<kWalk>(FirstForkOf(P, window), P.NB - 1, dirLeft, 1, 0, plan);
}

void TreeDrawing::DrawBranch(const RectF& R, int32_t Num, bool DirLeft, int32_t Level,
                             int32_t stroke) {
    Grow<Walk::Draw>(R, Num, DirLeft, Level, stroke, nullptr);
}

ForkStrokes TreeDrawing::DrawFork(const RectF& R, const ForkChildren& fork, int32_t Num,
                                  int32_t Level, int32_t stroke) {
    return Fork<Walk::Draw>(R, fork, Num, Level, stroke);
}

void TreeDrawing::DrawTrunk(const RectF& trunk) { Trunk<Walk::Draw>(trunk, nullptr); }

void TreeDrawing::DrawTree() { Tree<Walk::Draw>(nullptr); }

void TreeDrawing::PlanTree(PassPlan& plan) { Tree<Walk::Plan>(&plan); }
