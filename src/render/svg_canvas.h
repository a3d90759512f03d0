// SPDX-License-Identifier: GPL-3.0-or-later
// A canvas that writes the drawing as SVG: one element per drawing operation, in drawing
// order, coordinates in bitmap pixels written so that they read back as the same 32-bit
// floats. The document holds exactly what a pass drew, nothing rasterised.
#pragma once

#include <string>

#include "tree/canvas.h"
#include "tree/number_text.h"  // ShortestFloatText, which the document's numbers are

class SvgCanvas : public Canvas {
public:
    void SetSize(int width, int height) override;
    void Clear(uint32_t argb) override;
    bool BeginScene() override { return true; }
    void EndScene() override {}
    void DrawPath(const Path& path, float opacity) override;
    void FillEllipse(const RectF& rect, float opacity) override;
    void DrawEllipse(const RectF& rect, float opacity) override;

    /// The whole SVG document of the drawing so far. A scale other than 1 gives the document a
    /// width and height that many times larger (each rounded up to a whole pixel, as a raster
    /// at that scale is) over the same viewBox, so the same body is shown larger.
    /// Metadata, when given, is kept as the text of a <metadata> element at the document's top
    /// (the tree's recipe travels there).
    std::string Document(double scale = 1, const std::string& metadata = {}) const;

private:
    int width = 0;
    int height = 0;
    std::string body;
};
