// SPDX-License-Identifier: GPL-3.0-or-later
// What one drawing pass drew, kept as a list of operations apart from any pixels: the engine
// works a pass out into a PassPicture, and a rasteriser, the SVG writer or a test turns it into
// what they need. Working out and rasterising are thus separate steps, and a picture nobody
// looks at is never rasterised.
#pragma once

#include <atomic>
#include <cstddef>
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
    int32_t branch = -1;        ///< the branch it belongs to and that branch's parent, by the
    int32_t parent = -1;        ///< index of their strokes (Canvas::branch, Canvas::parent)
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

/// Thrown out of the engine by a recorder told to stop (see PictureRecorder::stop). The engine
/// holds nothing that needs releasing, so unwinding it midway is safe.
struct PassStopped {};

/// A canvas that keeps what is drawn on it as a PassPicture. Like every canvas it holds its
/// stroke and fill from one pass to the next, so one recorder used for many passes records
/// exactly what each of them drew. It also keeps its lists' memory from one pass to the next:
/// a large tree's lists take long to grow, page by page.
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
    /// Hands back the memory of a picture nobody needs any more: the next pass records into
    /// its lists when they are larger than the recorder's own. What is being recorded stays.
    void Recycle(PassPicture&& used);

    /// Makes the picture width x height (cleared to background when `cleared`, as a pass's
    /// first operations make it), its lists as long as they are, holding what an earlier pass
    /// left (the larger of the recorder's own and those handed back): a pass worked out in
    /// pieces writes over them before it knows its own length.
    PassPicture& Reuse(int width, int height, bool cleared, uint32_t background);

    /// Makes the picture width x height (cleared to background when `cleared`, as a pass's
    /// first operations make it) with lists of exactly this many operations and path elements,
    /// for a pass worked out in pieces that each write their own part of them (see
    /// PieceRecorder). The lists keep what they held, to be written over, so that the memory of
    /// an earlier pass is reused without being cleared first.
    PassPicture& MakeRoom(int width, int height, bool cleared, uint32_t background,
                          size_t operations, size_t elements);

    /// While set, drawing throws PassStopped as soon as it turns true: for a pass nobody will
    /// see any more.
    const std::atomic<bool>* stop = nullptr;

private:
    PassPicture picture_;
    PassPicture spare_;  ///< recycled memory for the next pass
};

/// A canvas that records a piece of a pass straight into its place among a picture's
/// operations and path elements, as a PictureRecorder recording the whole pass would have.
class PieceRecorder : public Canvas {
public:
    /// Records into picture's operations from firstOperation on and its elements from
    /// firstElement on, at most operations and elements of them.
    void Target(PassPicture& picture, uint64_t firstOperation, uint64_t operations,
                uint64_t firstElement, uint64_t elements);
    /// Whether the piece recorded exactly as many operations and elements as it was given
    /// room for, and nothing else.
    bool Filled() const;

    void SetSize(int, int) override { wrong = true; }
    void Clear(uint32_t) override { wrong = true; }
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path& path, float opacity) override;
    void FillEllipse(const RectF& rect, float opacity) override;
    void DrawEllipse(const RectF& rect, float opacity) override;

    /// See PictureRecorder::stop.
    const std::atomic<bool>* stop = nullptr;

private:
    DrawOperation* Next();

    DrawOperation* operations = nullptr;
    Path::Element* elements = nullptr;
    uint64_t firstElement = 0;
    uint64_t operationRoom = 0, elementRoom = 0;
    uint64_t operationsMade = 0, elementsMade = 0;
    bool wrong = false;
};

/// Draws the picture on another canvas: size, clear, then every operation with its stroke or
/// fill (and depth, branch and parent) set as it was recorded. The SVG writer given a replay writes
/// the same document as when it was drawn on directly.
void Replay(const PassPicture& picture, Canvas& canvas);
