// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/pass_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// Floats are compared by their bits, not by value, so a NaN equals the same NaN and 0 differs from
// -0; the rect and path points are compared the same way.
bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Every field is compared, even those the kind does not use (a Path's rect, a fill's thickness),
// so two operations differing only there are still unequal.
bool SameOperation(const DrawOperation& a, const DrawOperation& b) {
    return a.kind == b.kind && a.cap == b.cap && a.color == b.color && a.depth == b.depth &&
           a.branch == b.branch && a.parent == b.parent &&
           SameBits(&a.thickness, &b.thickness, sizeof a.thickness) &&
           SameBits(&a.opacity, &b.opacity, sizeof a.opacity) &&
           SameBits(&a.rect, &b.rect, sizeof a.rect) && a.firstElement == b.firstElement &&
           a.elementCount == b.elementCount;
}

bool SameElement(const Path::Element& a, const Path::Element& b) {
    return a.kind == b.kind && SameBits(a.points, b.points, sizeof a.points);
}

}  // namespace

// Sizes are checked first, so the loops below can index both pictures alike; operations and
// elements must match one for one, in order.
bool PassPicture::operator==(const PassPicture& other) const {
    if (width != other.width || height != other.height || cleared != other.cleared ||
        background != other.background || operations.size() != other.operations.size() ||
        elements.size() != other.elements.size())
        return false;
    for (size_t i = 0; i < operations.size(); ++i)
        if (!SameOperation(operations[i], other.operations[i])) return false;
    for (size_t i = 0; i < elements.size(); ++i)
        if (!SameElement(elements[i], other.elements[i])) return false;
    return true;
}

namespace {

/// An operation of this kind with what the canvas holds now: the stroke or, for a disc, the
/// fill, the depth and the branch.
DrawOperation Operation(const Canvas& canvas, DrawOperation::Kind kind, float opacity) {
    // A FillEllipse keeps the default cap and thickness rather than the current stroke's, so equal
    // fills record equally whatever stroke the canvas holds.
    DrawOperation op;
    op.kind = kind;
    op.opacity = opacity;
    op.depth = canvas.depth;
    op.branch = canvas.branch;
    op.parent = canvas.parent;
    if (kind == DrawOperation::Kind::FillEllipse) {
        op.color = canvas.fillColor;
    } else {
        op.cap = canvas.stroke.cap;
        op.color = canvas.stroke.color;
        op.thickness = canvas.stroke.thickness;
    }
    return op;
}

// A null flag never stops. Only the flag itself is read here, so a relaxed load is enough.
void CheckStop(const std::atomic<bool>* stop) {
    if (stop && stop->load(std::memory_order_relaxed)) throw PassStopped{};
}

/// Moves the larger of two lists' memory into `into`.
template <typename T>
void KeepLarger(std::vector<T>& into, std::vector<T>& other) {
    // Afterwards `other` holds the smaller buffer, which callers reset or clear.
    if (other.capacity() > into.capacity()) std::swap(into, other);
}

}  // namespace

// Begins a new pass: negative sizes become 0, the larger of the recorder's and the recycled lists
// is kept, and both lists are emptied without giving up their capacity.
void PictureRecorder::SetSize(int width, int height) {
    picture_.width = width > 0 ? width : 0;
    picture_.height = height > 0 ? height : 0;
    picture_.cleared = false;
    picture_.background = 0;
    KeepLarger(picture_.operations, spare_.operations);
    KeepLarger(picture_.elements, spare_.elements);
    // Drops whatever smaller buffers the swaps left in spare_.
    spare_ = PassPicture{};
    picture_.operations.clear();
    picture_.elements.clear();
}

// A clear covers everything drawn so far, so earlier operations are discarded; the size stays.
void PictureRecorder::Clear(uint32_t argb) {
    picture_.cleared = true;
    picture_.background = argb;
    picture_.operations.clear();
    picture_.elements.clear();
}

// Only the handed-back memory moves into spare_; picture_ and what it is recording are left as
// they are.
void PictureRecorder::Recycle(PassPicture&& used) {
    KeepLarger(spare_.operations, used.operations);
    KeepLarger(spare_.elements, used.elements);
    used = PassPicture{};
}

// Unlike SetSize, the lists are not cleared: their old contents stay, to be overwritten by pieces.
PassPicture& PictureRecorder::Reuse(int width, int height, bool cleared, uint32_t background) {
    picture_.width = width > 0 ? width : 0;
    picture_.height = height > 0 ? height : 0;
    picture_.cleared = cleared;
    picture_.background = background;
    KeepLarger(picture_.operations, spare_.operations);
    KeepLarger(picture_.elements, spare_.elements);
    spare_ = PassPicture{};
    return picture_;
}

PassPicture& PictureRecorder::MakeRoom(int width, int height, bool cleared, uint32_t background,
                                       size_t operations, size_t elements) {
    // resize keeps existing entries. With 1000 operations held and 600 asked for, the list is cut
    // to 600 untouched; with 1500 asked for, only the last 500 are newly made.
    Reuse(width, height, cleared, background);
    // Only lists longer than before have anything made anew.
    picture_.operations.resize(operations);
    picture_.elements.resize(elements);
    return picture_;
}

void PictureRecorder::DrawPath(const Path& path, float opacity) {
    CheckStop(stop);
    DrawOperation op = Operation(*this, DrawOperation::Kind::Path, opacity);
    // The path's elements start where the list ends now, before they are appended.
    op.firstElement = static_cast<uint32_t>(picture_.elements.size());
    op.elementCount = static_cast<uint32_t>(path.elements.size());
    picture_.elements.insert(picture_.elements.end(), path.elements.begin(), path.elements.end());
    picture_.operations.push_back(op);
}

void PictureRecorder::FillEllipse(const RectF& rect, float opacity) {
    CheckStop(stop);
    DrawOperation op = Operation(*this, DrawOperation::Kind::FillEllipse, opacity);
    op.rect = rect;
    picture_.operations.push_back(op);
}

void PictureRecorder::DrawEllipse(const RectF& rect, float opacity) {
    CheckStop(stop);
    DrawOperation op = Operation(*this, DrawOperation::Kind::DrawEllipse, opacity);
    op.rect = rect;
    picture_.operations.push_back(op);
}

PassPicture PictureRecorder::TakePicture() {
    PassPicture taken = std::move(picture_);
    picture_ = PassPicture{};
    return taken;
}

void PieceRecorder::Target(PassPicture& picture, uint64_t firstOperation, uint64_t operationCount,
                           uint64_t firstElementHere, uint64_t elementCount) {
    // A range running past either list marks the piece wrong and gives it no room, so each draw
    // fails and Filled stays false. With 100 operations, first 90 and count 20 reach 110 > 100,
    // which is wrong.
    wrong = firstOperation + operationCount > picture.operations.size() ||
            firstElementHere + elementCount > picture.elements.size();
    // These pointers go stale if the picture's lists reallocate, so the lists must not grow or
    // shrink while a piece records.
    operations = picture.operations.data() + (wrong ? 0 : firstOperation);
    elements = picture.elements.data() + (wrong ? 0 : firstElementHere);
    firstElement = firstElementHere;
    operationRoom = wrong ? 0 : operationCount;
    elementRoom = wrong ? 0 : elementCount;
    operationsMade = 0;
    elementsMade = 0;
}

bool PieceRecorder::Filled() const {
    return !wrong && operationsMade == operationRoom && elementsMade == elementRoom;
}

// Drawing one operation more than the room marks the piece wrong and returns null, so the caller
// writes nothing.
DrawOperation* PieceRecorder::Next() {
    CheckStop(stop);
    if (operationsMade == operationRoom) {
        wrong = true;
        return nullptr;
    }
    return operations + operationsMade++;
}

void PieceRecorder::DrawPath(const Path& path, float opacity) {
    DrawOperation* op = Next();
    if (!op) return;
    const uint64_t count = path.elements.size();
    // The operation slot is already taken but stays unwritten; the piece is marked wrong anyway.
    if (elementsMade + count > elementRoom) {
        wrong = true;
        return;
    }
    *op = Operation(*this, DrawOperation::Kind::Path, opacity);
    // The index is into the whole picture's elements, matching what a PictureRecorder recording
    // the whole pass would store.
    op->firstElement = static_cast<uint32_t>(firstElement + elementsMade);
    op->elementCount = static_cast<uint32_t>(count);
    std::copy(path.elements.begin(), path.elements.end(), elements + elementsMade);
    elementsMade += count;
}

void PieceRecorder::FillEllipse(const RectF& rect, float opacity) {
    if (DrawOperation* op = Next()) {
        *op = Operation(*this, DrawOperation::Kind::FillEllipse, opacity);
        op->rect = rect;
    }
}

void PieceRecorder::DrawEllipse(const RectF& rect, float opacity) {
    if (DrawOperation* op = Next()) {
        *op = Operation(*this, DrawOperation::Kind::DrawEllipse, opacity);
        op->rect = rect;
    }
}

// The canvas's depth, branch, parent and stroke or fill are set before each call, as the engine
// set them. A fill sets only fillColor, so the stroke from an earlier operation stays on the
// canvas.
void Replay(const PassPicture& picture, Canvas& canvas) {
    canvas.SetSize(picture.width, picture.height);
    if (picture.cleared) canvas.Clear(picture.background);
    canvas.BeginScene();
    // One path is reused for every operation, so its memory grows once rather than per path.
    Path path;
    for (const DrawOperation& op : picture.operations) {
        canvas.depth = op.depth;
        canvas.branch = op.branch;
        canvas.parent = op.parent;
        switch (op.kind) {
            case DrawOperation::Kind::Path:
                canvas.stroke = Stroke{op.color, op.thickness, op.cap};
                // The range comes from recording and is taken to lie within elements.
                path.elements.assign(picture.elements.begin() + op.firstElement,
                                     picture.elements.begin() + op.firstElement + op.elementCount);
                canvas.DrawPath(path, op.opacity);
                break;
            case DrawOperation::Kind::FillEllipse:
                canvas.fillColor = op.color;
                canvas.FillEllipse(op.rect, op.opacity);
                break;
            case DrawOperation::Kind::DrawEllipse:
                canvas.stroke = Stroke{op.color, op.thickness, op.cap};
                canvas.DrawEllipse(op.rect, op.opacity);
                break;
        }
    }
    canvas.EndScene();
}
