// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface the tree is drawn on. The drawing engine knows only this interface, so
// the window, the image exporter, the SVG writer and the tests all draw the same tree through
// the same code path.
#pragma once

#include <cstdint>

#include "tree/geometry.h"

enum class StrokeCap { Flat, Round };

/// The stroke brush: colour (32-bit ARGB, alpha in the top byte), thickness in pixels, cap.
struct Stroke {
    uint32_t color = 0xFF000000;
    float thickness = 1;
    StrokeCap cap = StrokeCap::Flat;
};

/// A canvas holds a stroke and a fill colour that stay set until changed, also from one
/// drawing pass to the next; stroking and filling use what it holds at that moment.
/// Drawing happens inside BeginScene/EndScene batches, which nest: only the outermost pair
/// opens and closes the underlying device.
class Canvas {
public:
    virtual ~Canvas() = default;

    /// Re-initialises the bitmap at width x height pixels (either may be 0 or less: empty).
    virtual void SetSize(int width, int height) = 0;
    /// Fills the whole bitmap with one ARGB colour, replacing what was there.
    virtual void Clear(uint32_t argb) = 0;

    virtual bool BeginScene() = 0;
    virtual void EndScene() = 0;

    /// Strokes the path with the current stroke; opacity multiplies the colour's own alpha.
    virtual void DrawPath(const Path& path, float opacity) = 0;
    /// Fills the ellipse inscribed in rect with the fill colour.
    virtual void FillEllipse(const RectF& rect, float opacity) = 0;
    /// Outlines the ellipse inscribed in rect with the current stroke.
    virtual void DrawEllipse(const RectF& rect, float opacity) = 0;

    Stroke stroke;
    uint32_t fillColor = 0xFFFFFFFF;
    /// The level of the branch being drawn (0 the trunk, 1 the first fork), set by the engine
    /// before it draws a stroke, a leaf or a flower. It changes nothing that is drawn; a canvas
    /// may keep it to tell the levels apart (a growing tree shows them one by one).
    int32_t depth = 0;
    /// The branch the next stroke, leaf or flower belongs to, and that branch's parent, both
    /// named by the index of the branch's stroke among the pass's drawing operations (the
    /// trunk is 0 and has no parent: -1). Set by the engine like depth; a leaf belongs to the
    /// branch at whose tip it sits. They make the recorded pass a skeleton that can be moved
    /// branch by branch without drawing it again.
    int32_t branch = -1;
    int32_t parent = -1;
};

/// A canvas that draws nothing: for a pass whose drawing nobody keeps (a plan needs a canvas to
/// hold), and the base of a canvas that keeps only some of what is drawn.
class NullCanvas : public Canvas {
public:
    void SetSize(int, int) override {}
    void Clear(uint32_t) override {}
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path&, float) override {}
    void FillEllipse(const RectF&, float) override {}
    void DrawEllipse(const RectF&, float) override {}
};
