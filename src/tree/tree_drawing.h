// SPDX-License-Identifier: GPL-3.0-or-later
// The recursive tree: the drawing pass, the branch step, the stroking of one segment, the
// up/down bias of directions and the range test. Plain C++ drawing through a Canvas.
//
// All geometry is computed in extended precision (Extended: the x87's 80-bit format) and points
// are stored back as 32-bit floats; every random draw comes from the calling thread's generator
// (tree/random.h) in a fixed order, so a pass from a known state is reproducible to the bit on
// whichever thread it runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tree/application_settings.h"
#include "tree/canvas.h"
#include "tree/extended.h"
#include "tree/geometry.h"
#include "tree/tree_parameters.h"
#include "tree/window_picture.h"

/// Sizes the drawing pass reads from the window: the window's outer size, from which the
/// bitmap's size and the trunk's place follow, and the size of the image control, which
/// bounds the range in which branches still grow.
struct WindowGeometry {
    int width = 800;          ///< window outer width W (the bitmap's width follows it)
    int height = 600;         ///< window outer height H (the bitmap's height follows it)
    float imageWidth = 800;   ///< image control width
    float imageHeight = 402;  ///< image control height

    /// The geometry of a window of outer size w x h as laid out when it is created.
    static WindowGeometry AtCreation(int w, int h) {
        return {w, h, static_cast<float>(w),
                static_cast<float>(PictureSizeForWindow({w, h}).height)};
    }
};

/// The most levels one pass draws for a division ND: three branches grow as 3^levels, the
/// others as 2^levels, and these keep a pass at about half a million branch steps (a couple
/// of seconds of work, some hundred megabytes of operations) however large a stored level
/// count is. Trees the panel's default level limit allows stay far below them.
int32_t DrawnLevelLimit(int32_t ND);

/// Where the pass cuts a tree whose level count NB is above DrawnLevelLimit: the last level it
/// draws. The tree is the one of NB levels (its angles bent by NB, its leaves on level NB), cut
/// after that level. Nothing for a tree drawn whole.
std::optional<int32_t> CutLevel(const TreeParameters& params);

/// Draws the whole tree: sizes and clears the bitmap, strokes the trunk and grows the
/// branches. Reads the parameters, changes none of them.
void DrawWholeTree(const TreeParameters& params, const ApplicationSettings& settings,
                   Canvas& canvas, const WindowGeometry& window);

/// What every pass draws first: the bitmap sized to the window and cleared to opaque white.
void StartPicture(Canvas& canvas, const WindowGeometry& window);

/// The trunk, from its foot on the bitmap's bottom edge up, and the part of it the first fork
/// grows from.
RectF TrunkOf(const TreeParameters& params, const WindowGeometry& window);
RectF FirstForkOf(const TreeParameters& params, const WindowGeometry& window);

struct PassPlan;
struct PlannedFork;

/// Where the children of one fork end (bitmap pixels), and which of them there are.
struct ForkChildren {
    bool hasLeft = false, hasRight = false, hasMiddle = false;
    PointF left, right, middle;
};

/// The branches a fork's strokes start, by the index of each stroke among the pass's drawing
/// operations (see Canvas::branch); -1 where the fork has no such child.
struct ForkStrokes {
    int32_t left = -1, right = -1, middle = -1;
};

/// One drawing pass's view of the parameters; the steps of the recursion are its methods.
class TreeDrawing {
public:
    TreeDrawing(const TreeParameters& params, const ApplicationSettings& settings, Canvas& canvas,
                const WindowGeometry& window);

    /// One branch step: grows up to three children from the end of R, strokes them, puts
    /// leaves or flowers on the last level (Num 0) and recurses. R is not changed.
    /// `stroke` is the branch R was stroked as: the parent of the children.
    void DrawBranch(const RectF& R, int32_t Num, bool DirLeft, int32_t Level, int32_t stroke = -1);

    /// Strokes one segment, straight or (WB on) as a cubic curve with random control points,
    /// in the colour and thickness of its depth.
    /// The stroke is the branch numbered `operation`, a child of `parent`.
    void DrawWindingBranch(const RectF& R, int32_t Level, int32_t parent = -1);

    /// How many path elements a stroke has: where it starts, and one line or curve.
    static constexpr int32_t kStrokeElements = 2;

    /// Strokes the children of the fork at the end of R and, on the last level (Num 0), puts
    /// leaves or flowers on them, drawing their random numbers from the generator's state now:
    /// the branch step between working its children out and growing them.
    /// `stroke` is the branch R was stroked as; returns the branches of the children.
    ForkStrokes DrawFork(const RectF& R, const ForkChildren& children, int32_t Num, int32_t Level,
                         int32_t stroke = -1);

    /// The whole tree above the bitmap: the trunk, then the branch steps from the first fork.
    void DrawTree();
    /// The trunk alone, as DrawTree strokes it first.
    void DrawTrunk(const RectF& trunk);
    /// Walks the tree DrawTree would draw without drawing: works out each fork's children,
    /// takes the random numbers its strokes and leaves take, and adds each fork (the trunk
    /// first) to the plan with the operations and path elements it draws (see pass_plan.h).
    void PlanTree(PassPlan& plan);

    /// Bends direction A towards straight up (down): the deviation from the vertical shrinks
    /// by (Cnt + 10) / (NB + 9). Angles in radians, -pi/2 straight up.
    Extended GoUpAngle(Extended A, int32_t Cnt) const;
    Extended GoDownAngle(Extended A, int32_t Cnt) const;

    /// Whether the segment's start point lies inside the image control enlarged by DrawRange
    /// pixels on every side (bounds inclusive; not-a-number is outside).
    bool WithinForm(const RectF& R) const;

    /// The stroke thickness of a depth: Round(TW x 0.85 x 0.74^(Level - 1)), at least 1.
    static int64_t StrokeThickness(int32_t TW, int32_t Level);

    /// The index among the pass's drawing operations of the next one this drawing draws: what
    /// names a branch by its stroke. A piece of a pass starts where the plan put it.
    int64_t operation = 0;
    /// The same among the path elements of the pass's strokes.
    int64_t element = 0;

private:
    /// The drawing pass and its plan walk the tree by the one description below, so that they
    /// take the same random numbers, count the same operations and hand their children the
    /// same: the plan only leaves out what touches the canvas.
    enum class Walk { Draw, Plan };
    template <Walk kWalk>
    void Tree(PassPlan* plan);
    template <Walk kWalk>
    void Trunk(const RectF& trunk, PassPlan* plan);
    /// The branch step: its fork, then the step of each child, middle, left, right.
    template <Walk kWalk>
    void Grow(const RectF& R, int32_t Num, bool DirLeft, int32_t Level, int32_t stroke,
              PassPlan* plan);
    /// One fork: a stroke for each child, left, right, middle, then on the last level the
    /// leaves or flowers at its tips. Returns the branches of the children.
    template <Walk kWalk>
    ForkStrokes Fork(const RectF& R, const ForkChildren& children, int32_t Num, int32_t Level,
                     int32_t stroke);
    /// One stroke, straight or winding.
    template <Walk kWalk>
    void Stroke(const RectF& R, int32_t Level, int32_t parent);

    /// Where a fork (or the trunk) begins in the plan's walk: the generator's state where its
    /// strokes begin to draw, and the counts of operations and path elements drawn before it.
    struct PlanMark {
        uint32_t state = 0;
        int64_t operation = 0, element = 0;
    };
    template <Walk kWalk>
    PlanMark Mark() const;
    /// Adds the fork begun at `mark` to the plan, with what it drew since.
    void AddToPlan(PassPlan& plan, PlannedFork fork, const PlanMark& mark) const;

    /// The random numbers a winding stroke takes, in the order it takes them: how far along
    /// the chord its two control points lie, then for each (the one nearer the start first)
    /// the side it bends to and the turn of each of its coordinates.
    struct Winding {
        int32_t nearReach, farReach;
        int32_t nearSide, nearTurnX, nearTurnY;
        int32_t farSide, farTurnX, farTurnY;
    };
    Winding TakeWinding();
    /// Strokes the segment as the branch numbered `branch`: a line, or a curve bent as the
    /// winding's numbers say.
    void DrawStroke(const RectF& R, int32_t Level, int32_t parent, int32_t branch,
                    const std::optional<Winding>& winding);
    /// The pair of colours of a fork's leaves, by the kind of leaf; autumn leaves take one
    /// random number for it. Nothing for a kind the panel does not offer.
    struct LeafColours {
        Colour outline, disc;
    };
    std::optional<LeafColours> TakeLeafColours();
    /// The levels a side child still grows: n, or none when it breaks off (RandDiv on and its
    /// draw of 200 hits `breaksAt` less n).
    int32_t SideChildNum(int32_t breaksAt, int32_t n);

    /// The children of the fork at the end of R. Draws the random numbers of their lengths and
    /// directions, in the order the branch step draws them.
    ForkChildren Children(const RectF& R, int32_t Num, bool DirLeft, int32_t Level);

    /// StrokeThickness and GR^Level for this pass's levels, worked out once per level: every
    /// stroke needs them and the power is among the costliest operations of a pass.
    int64_t Thickness(int32_t Level);
    Extended SpreadFactor(int32_t Level);

    static constexpr int kCachedLevels = 32;
    std::array<int64_t, kCachedLevels> thickness{};  ///< 0: not yet known
    std::array<Extended, kCachedLevels> spreadFactor{};
    std::array<bool, kCachedLevels> spreadFactorKnown{};

    Path path;  ///< the stroke being drawn, reused

    const TreeParameters& P;
    const ApplicationSettings& S;
    Canvas& canvas;
    WindowGeometry window;
    int32_t lastLevel;  ///< no branch step beyond it (CutLevel)
};
