// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/pass_picture.h"

#include <cstring>

namespace {

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

bool SameOperation(const DrawOperation& a, const DrawOperation& b) {
    return a.kind == b.kind && a.cap == b.cap && a.color == b.color && a.depth == b.depth &&
           SameBits(&a.thickness, &b.thickness, sizeof a.thickness) &&
           SameBits(&a.opacity, &b.opacity, sizeof a.opacity) &&
           SameBits(&a.rect, &b.rect, sizeof a.rect) && a.firstElement == b.firstElement &&
           a.elementCount == b.elementCount;
}

bool SameElement(const Path::Element& a, const Path::Element& b) {
    return a.kind == b.kind && SameBits(a.points, b.points, sizeof a.points);
}

}  // namespace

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

void PictureRecorder::SetSize(int width, int height) {
    picture_.width = width > 0 ? width : 0;
    picture_.height = height > 0 ? height : 0;
    picture_.cleared = false;
    picture_.background = 0;
    picture_.operations.clear();
    picture_.elements.clear();
}

void PictureRecorder::Clear(uint32_t argb) {
    picture_.cleared = true;
    picture_.background = argb;
    picture_.operations.clear();
    picture_.elements.clear();
}

DrawOperation PictureRecorder::Operation(DrawOperation::Kind kind, float opacity) const {
    DrawOperation op;
    op.kind = kind;
    op.opacity = opacity;
    op.depth = depth;
    if (kind == DrawOperation::Kind::FillEllipse) {
        op.color = fillColor;
    } else {
        op.cap = stroke.cap;
        op.color = stroke.color;
        op.thickness = stroke.thickness;
    }
    return op;
}

void PictureRecorder::DrawPath(const Path& path, float opacity) {
    DrawOperation op = Operation(DrawOperation::Kind::Path, opacity);
    op.firstElement = static_cast<uint32_t>(picture_.elements.size());
    op.elementCount = static_cast<uint32_t>(path.elements.size());
    picture_.elements.insert(picture_.elements.end(), path.elements.begin(), path.elements.end());
    picture_.operations.push_back(op);
}

void PictureRecorder::FillEllipse(const RectF& rect, float opacity) {
    DrawOperation op = Operation(DrawOperation::Kind::FillEllipse, opacity);
    op.rect = rect;
    picture_.operations.push_back(op);
}

void PictureRecorder::DrawEllipse(const RectF& rect, float opacity) {
    DrawOperation op = Operation(DrawOperation::Kind::DrawEllipse, opacity);
    op.rect = rect;
    picture_.operations.push_back(op);
}

PassPicture PictureRecorder::TakePicture() {
    PassPicture taken = std::move(picture_);
    picture_ = PassPicture{};
    return taken;
}

void Replay(const PassPicture& picture, Canvas& canvas) {
    canvas.SetSize(picture.width, picture.height);
    if (picture.cleared) canvas.Clear(picture.background);
    canvas.BeginScene();
    Path path;
    for (const DrawOperation& op : picture.operations) {
        canvas.depth = op.depth;
        switch (op.kind) {
            case DrawOperation::Kind::Path:
                canvas.stroke = Stroke{op.color, op.thickness, op.cap};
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
