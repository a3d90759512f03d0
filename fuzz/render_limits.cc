// SPDX-License-Identifier: GPL-3.0-or-later
// The caps a recipe's own window must meet with the options beside it (--scale, a sprite
// sheet's --sheet, a drawing of vectors), and the estimate of the run's time, on any recipe and
// any command line: the input is a recipe text, two NUL bytes, then the arguments separated by
// NUL bytes. What passes makes a picture within the caps, worked out here apart; the estimate
// is a number of seconds, whatever the recipe.
#include <QByteArray>
#include <QStringList>
#include <cmath>

#include "cli/picture_limits.h"
#include "cli/render_options.h"
#include "cli/work_estimate.h"
#include "export/picture_formats.h"
#include "tree/recipe_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype split = bytes.indexOf(QByteArrayView("\0\0", 2));
    if (split < 0) return 0;
    PassRecipe recipe;
    if (ReadRecipe(bytes.left(split).toStdString(), recipe)) return 0;
    QStringList arguments{QStringLiteral("sylvanor-render")};
    for (const QByteArray& piece : bytes.mid(split + 2).split('\0'))
        arguments << QString::fromUtf8(piece);
    const auto parsed = ParseRenderArguments(arguments);
    const RenderOptions* o = std::get_if<RenderOptions>(&parsed);
    if (!o || o->action != RenderOptions::Action::Draw) return 0;

    const PixelSize picture = PictureSizeForWindow({recipe.window.width, recipe.window.height});
    const QString problem = RasterProblem(*o, picture);
    const qint64 columns = o->sheetColumns ? o->sheetColumns : 1,
                 rows = o->sheetRows ? o->sheetRows : 1;
    const double width = columns * std::ceil(picture.width * o->scale);
    const double height = rows * std::ceil(picture.height * o->scale);
    const bool vector = FormatNamed(o->format)->vector;
    const bool fits = vector ? width <= kMaxVectorSide && height <= kMaxVectorSide
                             : width <= kMaxPictureSide && height <= kMaxPictureSide &&
                                   width * height <= double(kMaxPicturePixels);
    if (fits != problem.isEmpty()) __builtin_trap();

    const double seconds = ExpectedSeconds(*o, recipe);
    if (!(seconds >= 0) || std::isnan(seconds)) __builtin_trap();
    LongRunLine(seconds);
    return 0;
}
