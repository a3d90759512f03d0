// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that keeps a list of every operation with the stroke and fill it was made with, so
// tests can check a drawing pass's order, counts and coordinates exactly.
#pragma once

#include <string>
#include <vector>

#include "tree/canvas.h"

struct CanvasOperation {
    enum class Kind { SetSize, Clear, BeginScene, EndScene, DrawPath, FillEllipse, DrawEllipse };
    explicit CanvasOperation(Kind k) : kind(k) {}
    Kind kind;
    int width = 0, height = 0;  ///< SetSize
    uint32_t color = 0;         ///< Clear: the colour; FillEllipse: the fill colour
    Stroke stroke;              ///< DrawPath, DrawEllipse: the stroke in force
    Path path;                  ///< DrawPath
    RectF rect;                 ///< FillEllipse, DrawEllipse
    float opacity = 1;
    int32_t branch = -1, parent = -1;  ///< drawings: the canvas's branch and parent
};

class RecordingCanvas : public Canvas {
public:
    void SetSize(int width, int height) override;
    void Clear(uint32_t argb) override;
    bool BeginScene() override;
    void EndScene() override;
    void DrawPath(const Path& path, float opacity) override;
    void FillEllipse(const RectF& rect, float opacity) override;
    void DrawEllipse(const RectF& rect, float opacity) override;

    /// The operations that draw something (paths and ellipses), in order.
    std::vector<CanvasOperation> Drawings() const;

    std::vector<CanvasOperation> operations;
    int sceneDepth = 0;     ///< open BeginScene batches
    int maxSceneDepth = 0;  ///< deepest nesting seen
};
