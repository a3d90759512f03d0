// SPDX-License-Identifier: GPL-3.0-or-later
// What one drawing pass drew, kept as a list of operations apart from any pixels: the engine
// works a pass out into a PassPicture, and a rasteriser, the SVG writer or a test turns it into
// what they need. Working out and rasterising are thus separate steps, and a picture nobody
// looks at is never rasterised.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "tree/canvas.h"
#include "tree/geometry.h"

/// One drawing operation with the stroke or fill it was made with.
struct DrawOperation {
    enum class Kind : uint8_t { Path, FillEllipse, DrawEllipse };
    Kind kind = Kind::Path;
    StrokeCap cap = StrokeCap::Flat;  ///< Path, DrawEllipse
    uint32_t color = 0;               ///< stroke colour; FillEllipse: the fill colour
    float thickness = 1;              ///< Path, DrawEllipse
    float opacity = 1;
    int32_t depth = 0;          ///< the level of the branch it belongs to (Canvas::depth)
    RectF rect;                 ///< FillEllipse, DrawEllipse: the ellipse's bounding square
    uint32_t firstElement = 0;  ///< Path: its elements in PassPicture::elements
    uint32_t elementCount = 0;
};

/// The picture of one pass: its size, the colour it was cleared to and what was drawn on it, in
/// drawing order. Pixels are picture pixels (the tree bitmap's).
struct PassPicture {
    int width = 0;
    int height = 0;
    /// Whether the picture was cleared, and to which colour (opaque white in every pass). A
    /// picture never cleared is transparent.
    bool cleared = false;
    uint32_t background = 0;
    std::vector<DrawOperation> operations;
    std::vector<Path::Element> elements;  ///< the pieces of every path, one after another

    bool operator==(const PassPicture& other) const;
    bool operator!=(const PassPicture& other) const { return !(*this == other); }
};

/// A canvas that keeps what is drawn on it as a PassPicture. Like every canvas it holds its
/// stroke and fill from one pass to the next, so one recorder used for many passes records
/// exactly what each of them drew.
class PictureRecorder : public Canvas {
public:
    void SetSize(int width, int height) override;
    void Clear(uint32_t argb) override;
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path& path, float opacity) override;
    void FillEllipse(const RectF& rect, float opacity) override;
    void DrawEllipse(const RectF& rect, float opacity) override;

    const PassPicture& picture() const { return picture_; }
    /// Hands the picture over; the recorder starts empty (its stroke and fill stay).
    PassPicture TakePicture();
    /// Exchanges the picture with `other`: a caller that keeps two pictures and swaps them pass
    /// after pass reuses their memory instead of growing a new list every time.
    void SwapPicture(PassPicture& other) { std::swap(picture_, other); }

private:
    /// An operation of this kind with the stroke (or, for a disc, the fill) held now.
    DrawOperation Operation(DrawOperation::Kind kind, float opacity) const;

    PassPicture picture_;
};

/// Draws the picture on another canvas: size, clear, then every operation with its stroke or
/// fill (and depth) set as it was recorded. The SVG writer given a replay writes the same document
/// as when it was drawn on directly.
void Replay(const PassPicture& picture, Canvas& canvas);
