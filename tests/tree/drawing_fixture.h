// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up for the engine tests: a recording canvas, the window of an 800 x 600 main
// window as created, and the panel's design values that the worked examples use.
#pragma once

#include <gtest/gtest.h>

#include "support/recording_canvas.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

/// The parameters of the worked examples: the panel's values before start-up.
inline TreeParameters DesignParameters() {
    TreeParameters p;
    p.TW = 20;
    p.TL = 120;
    p.BL = 75;
    p.BW = 30;
    p.GR = ExtendedRatio(92, 100);
    p.CBL = 115;
    p.ND = 3;
    p.NB = 1;
    return p;
}

/// Sets the generator so that the next Random(n) gives v (0 <= v < n).
void MakeNextDraw(int32_t n, int32_t v);

class DrawingTest : public ::testing::Test {
protected:
    TreeParameters params = DesignParameters();
    ApplicationSettings settings;
    RecordingCanvas canvas;
    WindowGeometry window = WindowGeometry::AtCreation(800, 600);

    TreeDrawing Drawing() { return TreeDrawing(params, settings, canvas, window); }
    void Pass() { DrawWholeTree(params, settings, canvas, window); }
    std::vector<CanvasOperation> Drawn() const { return canvas.Drawings(); }
};

/// End point of a recorded stroke.
PointF EndOf(const CanvasOperation& op);
/// Start point of a recorded stroke.
PointF StartOf(const CanvasOperation& op);
