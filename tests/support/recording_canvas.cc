// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recording_canvas.h"

#include <algorithm>

using Kind = CanvasOperation::Kind;

void RecordingCanvas::SetSize(int width, int height) {
    CanvasOperation op(Kind::SetSize);
    op.width = width;
    op.height = height;
    operations.push_back(op);
}

void RecordingCanvas::Clear(uint32_t argb) {
    CanvasOperation op(Kind::Clear);
    op.color = argb;
    operations.push_back(op);
}

// Always reports success. sceneDepth rises here and falls in EndScene, and maxSceneDepth keeps the
// peak, so two nested BeginScene calls leave it at 2 even after both have ended.
bool RecordingCanvas::BeginScene() {
    operations.emplace_back(Kind::BeginScene);
    maxSceneDepth = std::max(maxSceneDepth, ++sceneDepth);
    return true;
}

void RecordingCanvas::EndScene() {
    operations.emplace_back(Kind::EndScene);
    // Not clamped: an EndScene without a matching BeginScene takes sceneDepth below zero, where a
    // test can see it.
    --sceneDepth;
}

// Each drawing is recorded with the branch, parent and stroke in force at the moment of the call,
// so later changes to the canvas do not alter what was recorded.
void RecordingCanvas::DrawPath(const Path& path, float opacity) {
    CanvasOperation op(Kind::DrawPath);
    op.branch = branch;
    op.parent = parent;
    op.stroke = stroke;
    op.path = path;
    op.opacity = opacity;
    operations.push_back(op);
}

void RecordingCanvas::FillEllipse(const RectF& rect, float opacity) {
    CanvasOperation op(Kind::FillEllipse);
    op.branch = branch;
    op.parent = parent;
    // A filled disc records the fill colour in color and leaves its stroke at the default.
    op.color = fillColor;
    op.rect = rect;
    op.opacity = opacity;
    operations.push_back(op);
}

void RecordingCanvas::DrawEllipse(const RectF& rect, float opacity) {
    CanvasOperation op(Kind::DrawEllipse);
    op.branch = branch;
    op.parent = parent;
    op.stroke = stroke;
    op.rect = rect;
    op.opacity = opacity;
    operations.push_back(op);
}

// Leaves out SetSize, Clear and the scene markers, and keeps the drawing calls in the order they
// were made.
std::vector<CanvasOperation> RecordingCanvas::Drawings() const {
    std::vector<CanvasOperation> result;
    std::copy_if(operations.begin(), operations.end(), std::back_inserter(result),
                 [](const CanvasOperation& op) {
                     return op.kind == Kind::DrawPath || op.kind == Kind::FillEllipse ||
                            op.kind == Kind::DrawEllipse;
                 });
    return result;
}
