// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/sway_frame.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "render/raster_context.h"
#include "render/raster_threads.h"
#include "tree/double_math.h"

namespace {

constexpr double kTwoPi = 6.283185307179586476925286766559;

/// The angle at the top of the wind's sum for one level of depth, at strength 1: the trunk
/// turns least, each level a little more, so the twigs move most.
constexpr double kAnglePerLevel = 0.0035;

/// A number in [0, 1) that looks unrelated for neighbouring branches (a 32-bit mixing hash):
/// the wind's phases must differ between branches without drawing from the generator.
double Scatter(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x / 4294967296.0;
}

/// Where a branch's points go: turned by the angle whose cosine and sine are c and s, then
/// moved by (tx, ty). The identity for a branch that does not move.
struct Placement {
    double c = 1, s = 0, tx = 0, ty = 0;
    PointF Apply(PointF p) const {
        return {static_cast<float>(c * p.X - s * p.Y + tx),
                static_cast<float>(s * p.X + c * p.Y + ty)};
    }
};

/// The slowest sine, the whole tree's lean, at one depth: the same for every branch there.
double Lean(double t, int32_t depth) { return DoubleSin(t - 0.35 * depth); }

/// The share of the loop as an angle.
double LoopAngle(double phase) { return kTwoPi * (phase - std::floor(phase)); }

/// What a branch's two quick sines start from, which its number alone decides: the sine and
/// cosine of each one's phase. A frame's sines of the sums then come from them and the frame's
/// own sines, with no sine worked out per branch.
struct Phases {
    double gustSin = 0, gustCos = 1, flutterSin = 0, flutterCos = 1;
};

Phases PhasesOf(int32_t branch) {
    const uint32_t b = static_cast<uint32_t>(branch);
    const double gust = kTwoPi * Scatter(2 * b), flutter = kTwoPi * Scatter(2 * b + 1);
    const DoubleSineAndCosine g = DoubleSinCos(gust), f = DoubleSinCos(flutter);
    return {g.sin, g.cos, f.sin, f.cos};
}

/// The quick sines' own turns at one moment of the loop.
struct Quick {
    double sin2t, cos2t, sin5t, cos5t;
    explicit Quick(double t)
        : sin2t(DoubleSin(2 * t)),
          cos2t(DoubleCos(2 * t)),
          sin5t(DoubleSin(5 * t)),
          cos5t(DoubleCos(5 * t)) {}
};

/// The angle of a branch from its lean.
double Angle(const Phases& p, int32_t depth, double strength, const Quick& q, double lean) {
    const double gust = q.sin2t * p.gustCos + q.cos2t * p.gustSin;           // sin(2t + phase)
    const double flutter = q.sin5t * p.flutterCos + q.cos5t * p.flutterSin;  // sin(5t + phase)
    return strength * kAnglePerLevel * (depth + 1) * (0.65 * lean + 0.25 * gust + 0.1 * flutter);
}

/// The cosine and sine of an angle; a small one (every branch's in any wind up to kMostWind on a
/// tree of ordinary depth) by their series, which is exact to the last bits there and quicker.
void CosSin(double a, double& c, double& s) {
    if (std::abs(a) < 0.125) {
        const double a2 = a * a;
        s = a * (1 - a2 / 6 * (1 - a2 / 20 * (1 - a2 / 42 * (1 - a2 / 72))));
        c = 1 - a2 / 2 * (1 - a2 / 12 * (1 - a2 / 30 * (1 - a2 / 56 * (1 - a2 / 90))));
        return;
    }
    const DoubleSineAndCosine r = DoubleSinCos(a);
    c = r.cos;
    s = r.sin;
}

/// Whether operation i is a branch's own stroke, which the wind turns (its children and leaves
/// go with it).
bool IsBranch(const DrawOperation& op, size_t i) {
    return op.kind == DrawOperation::Kind::Path && static_cast<size_t>(op.branch) == i &&
           op.elementCount > 0;
}

/// The depths whose lean is kept in a table; deeper branches work theirs out.
constexpr int32_t kLeanDepths = 64;

/// What a frame keeps for the next: each branch's place, and the phases of branch numbers up
/// to the largest picture's size.
struct SwayMemory {
    std::vector<Placement> placed;
    std::vector<Phases> phases;
};

/// The operations cut into runs for the cores to share: about four for each core, none much
/// shorter than a thousand operations.
class Runs {
public:
    explicit Runs(size_t count)
        : count(count),
          runs(static_cast<int>(
              std::min<size_t>(static_cast<size_t>(RasterThreadCount()) * 4, count / 1024 + 1))) {}
    int size() const { return runs; }
    /// The first operation of run k and the one after its last.
    std::pair<size_t, size_t> operator[](int k) const {
        return {count * static_cast<size_t>(k) / static_cast<size_t>(runs),
                count * static_cast<size_t>(k + 1) / static_cast<size_t>(runs)};
    }

private:
    size_t count;
    int runs;
};

/// The still picture's operations and points, which the frame then moves.
void CopyStill(const PassPicture& still, PassPicture& frame) {
    frame.width = still.width;
    frame.height = still.height;
    frame.cleared = still.cleared;
    frame.background = still.background;
    frame.operations.assign(still.operations.begin(), still.operations.end());
    frame.elements.assign(still.elements.begin(), still.elements.end());
}

/// Makes the phases of every branch number below `count` known.
void KnowPhases(size_t count, const Runs& runs, std::vector<Phases>& phases) {
    const size_t known = phases.size();
    if (known >= count) return;
    phases.resize(count);
    ParallelFor(runs.size(), [&](int k) {
        const auto [first, end] = runs[k];
        for (size_t i = std::max(first, known); i < end; ++i)
            phases[i] = PhasesOf(static_cast<int32_t>(i));
    });
}

/// Each branch's own turn about its base, on every core: the sines are most of the work.
void TurnBranches(const PassPicture& still, double strength, double phase, const Runs& runs,
                  const std::vector<Phases>& phases, std::vector<Placement>& placed) {
    const double t = LoopAngle(phase);
    const Quick quick(t);
    double leans[kLeanDepths];
    for (int32_t depth = 0; depth < kLeanDepths; ++depth) leans[depth] = Lean(t, depth);
    ParallelFor(runs.size(), [&](int k) {
        const auto [first, end] = runs[k];
        for (size_t i = first; i < end; ++i) {
            const DrawOperation& op = still.operations[i];
            if (!IsBranch(op, i)) continue;
            const double lean =
                op.depth >= 0 && op.depth < kLeanDepths ? leans[op.depth] : Lean(t, op.depth);
            CosSin(Angle(phases[i], op.depth, strength, quick, lean), placed[i].c, placed[i].s);
        }
    });
}

/// The place of the branch whose stroke is operation `branch`, for operation i: only an
/// operation drawn before i is placed for it; any other is taken to stay.
const Placement* PlacementOf(const std::vector<Placement>& placed, int32_t branch, size_t i) {
    return branch >= 0 && static_cast<size_t>(branch) < i ? &placed[static_cast<size_t>(branch)]
                                                          : nullptr;
}

/// Each branch turns about its base, then goes where its parent's turn takes it. A branch's
/// stroke comes before its children's and its leaves, so one walk in drawing order finds every
/// parent placed before its children.
void CarryBranches(const PassPicture& still, std::vector<Placement>& placed) {
    for (size_t i = 0; i < still.operations.size(); ++i) {
        const DrawOperation& op = still.operations[i];
        if (!IsBranch(op, i)) continue;
        const PointF base = still.elements[op.firstElement].points[0];
        const double c = placed[i].c, s = placed[i].s;
        Placement own{c, s, base.X - (c * base.X - s * base.Y), base.Y - (s * base.X + c * base.Y)};
        if (const Placement* parent = PlacementOf(placed, op.parent, i)) {
            const Placement& p = *parent;
            own = {p.c * c - p.s * s, p.s * c + p.c * s, p.c * own.tx - p.s * own.ty + p.tx,
                   p.s * own.tx + p.c * own.ty + p.ty};
        }
        placed[i] = own;
    }
}

/// A leaf or a flower keeps its size and moves with its branch's tip, by whole quarter pixels:
/// the few places within a pixel it can then take keep the sprites the rasteriser paints leaves
/// from (leaf_sprites.h) few, made once and reused.
RectF MovedCircle(const RectF& rect, const Placement& branch) {
    const PointF centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    const PointF to = branch.Apply(centre);
    const float dx = std::nearbyint((to.X - centre.X) * 4) / 4;
    const float dy = std::nearbyint((to.Y - centre.Y) * 4) / 4;
    return {rect.Left + dx, rect.Top + dy, rect.Right + dx, rect.Bottom + dy};
}

/// Every point moved with its branch, on every core.
void MovePoints(const PassPicture& still, const std::vector<Placement>& placed, const Runs& runs,
                PassPicture& frame) {
    ParallelFor(runs.size(), [&](int k) {
        const auto [first, end] = runs[k];
        for (size_t i = first; i < end; ++i) {
            const DrawOperation& op = still.operations[i];
            if (op.kind != DrawOperation::Kind::Path) {
                if (const Placement* p = PlacementOf(placed, op.branch, i))
                    frame.operations[i].rect = MovedCircle(op.rect, *p);
                continue;
            }
            if (!IsBranch(op, i)) continue;
            for (uint32_t e = op.firstElement; e < op.firstElement + op.elementCount; ++e) {
                Path::Element& element = frame.elements[e];
                const int points = element.kind == Path::Kind::CurveTo ? 3 : 1;
                for (int j = 0; j < points; ++j)
                    element.points[j] = placed[i].Apply(element.points[j]);
            }
        }
    });
}

}  // namespace

void SwayFrame(const PassPicture& still, double strength, double phase, PassPicture& frame,
               RasterContext* context) {
    CopyStill(still, frame);
    if (strength == 0) return;
    SwayMemory& kept = (context ? *context : RasterContext::OfThisThread()).Kept<SwayMemory>();
    const Runs runs(still.operations.size());
    kept.placed.assign(still.operations.size(), Placement{});
    KnowPhases(still.operations.size(), runs, kept.phases);
    TurnBranches(still, strength, phase, runs, kept.phases, kept.placed);
    CarryBranches(still, kept.placed);
    MovePoints(still, kept.placed, runs, frame);
}
