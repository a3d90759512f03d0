// The canvas on a QImage that the window shows and the exporter writes: antialiased, round or
// flat caps, every colour with its own alpha.
#pragma once

#include <QImage>
#include <QPainter>

#include "tree/canvas.h"

class ImageCanvas : public Canvas {
public:
    ImageCanvas();
    ~ImageCanvas() override;

    void SetSize(int width, int height) override;
    void Clear(uint32_t argb) override;
    /// Only the outermost batch opens the painter; nested ones just count.
    bool BeginScene() override;
    void EndScene() override;
    void DrawPath(const Path& path, float opacity) override;
    void FillEllipse(const RectF& rect, float opacity) override;
    void DrawEllipse(const RectF& rect, float opacity) override;

    /// The picture as the last pass left it (ARGB32, premultiplied).
    const QImage& image() const { return bitmap; }

private:
    QImage bitmap;
    QPainter painter;
    int depth = 0;
};
