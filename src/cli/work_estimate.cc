// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/work_estimate.h"

#include <algorithm>
#include <cmath>

#include "export/picture_formats.h"
#include "render/pass_cost.h"
#include "tree/tree_drawing.h"

namespace {

// Processor seconds on the 2-core machine of the README's figures, measured on heavy trees of
// each kind: many forks (preset D at twelve levels), leaves as large as the picture, a large
// picture written as PNG. An estimate to say "seconds" or "minutes" by, not to time a run by.

/// A fork worked out: the engine's sines and the strokes it records.
constexpr double kSecondsPerFork = 2e-6;
/// A unit of what PassCost counts beyond the forks: a thousand pixels a stroke or leaf covers.
constexpr double kSecondsPerCoverUnit = 0.5e-6;
/// Each stroke and leaf rasterised, whatever its size.
constexpr double kSecondsPerShape = 0.1e-6;
/// A pixel of a picture encoded and written (PNG; the other formats take less, GIF more).
constexpr double kSecondsPerPixelWritten = 50e-9;
/// A stroke or leaf written as vectors (SVG, PDF).
constexpr double kSecondsPerVector = 0.5e-6;

/// Below this a run says nothing: it is over before a line would be read.
constexpr double kQuietSeconds = 5;

/// The strokes and leaves a pass draws at most.
double Shapes(const TreeParameters& p) {
    const double strokes = static_cast<double>(ExpectedStrokes(p));
    const double levels = std::min(p.NB, DrawnLevelLimit(p.ND));
    const double leaves = p.LFOn ? 2 * std::pow(p.ND == 3 ? 3.0 : 2.0, std::max(0.0, levels)) : 0;
    return strokes + leaves;
}

}  // namespace

double ExpectedSeconds(const RenderOptions& o, const PassRecipe& first) {
    const double all = static_cast<double>(PassCost(first));
    const double forks = static_cast<double>(BranchStepBound(first.params));
    const double shapes = Shapes(first.params);
    const double area = o.scale * o.scale;
    const PixelSize size = PictureSizeForWindow({first.window.width, first.window.height});
    const double pixels = static_cast<double>(size.width) * static_cast<double>(size.height) * area;

    const double engine = forks * kSecondsPerFork;
    // What a pass covers grows with the square of the scale; its forks and shapes stay.
    const double raster =
        std::max(0.0, all - forks) * area * kSecondsPerCoverUnit + shapes * kSecondsPerShape;
    const bool vector = FormatNamed(o.format) && FormatNamed(o.format)->vector;
    const double written = vector ? shapes * kSecondsPerVector : pixels * kSecondsPerPixelWritten;
    if (o.sway) return engine + o.frames * ((vector ? 0 : raster) + written);
    if (o.grow) return engine + (std::clamp(first.params.NB, 0, 20) + 1) * (raster + written);
    const double cells = o.sheetColumns ? double(o.sheetColumns) * o.sheetRows : 1;
    if (o.sheetColumns) return cells * (engine + (vector ? 0 : raster) + written);
    return o.count * (engine + (vector ? 0 : raster) + written);
}

QString LongRunLine(double seconds) {
    if (!(seconds >= kQuietSeconds)) return QString();
    const qint64 s = std::llround(std::min(seconds, 1e12));
    const QString time = s < 90       ? QStringLiteral("%1 seconds").arg(s)
                         : s < 5400   ? QStringLiteral("%1 minutes").arg((s + 30) / 60)
                         : s < 172800 ? QStringLiteral("%1 hours").arg((s + 1800) / 3600)
                                      : QStringLiteral("%1 days").arg((s + 43200) / 86400);
    return QStringLiteral(
               "a large run: expect about %1 (from the size of the tree, of the "
               "picture and of the batch)")
        .arg(time);
}
