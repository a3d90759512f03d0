// The tree image: shows the tree bitmap at its own pixel size from the top-left corner. Its
// paint handler first runs a drawing pass through the callback, so every repaint draws anew.
#pragma once

#include <QWidget>
#include <functional>

#include "render/image_canvas.h"

class TreeImage : public QWidget {
    Q_OBJECT
public:
    explicit TreeImage(QWidget* parent = nullptr);

    /// The canvas every pass draws on. One for the window's life: its stroke and fill state
    /// carry over from one pass to the next.
    ImageCanvas& canvas() { return canvas_; }
    const QImage& bitmap() const { return canvas_.image(); }

    /// Run once per paint event, before the bitmap is shown. It must not ask for a repaint.
    std::function<void()> drawPass;

protected:
    /// Exactly one pass per paint; never calls update() or repaint(), so painting cannot feed
    /// itself.
    void paintEvent(QPaintEvent* event) override;

private:
    ImageCanvas canvas_;
};
