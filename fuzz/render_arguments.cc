// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer's command line on any arguments: the input is split on NUL bytes into the
// arguments after the program's name. Beyond not crashing, what it accepts keeps the promises
// drawing relies on: a known format, a file to write, a picture within the caps.
#include <QByteArray>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "cli/output_names.h"
#include "cli/picture_limits.h"
#include "cli/render_options.h"
#include "export/gif_writer.h"
#include "export/picture_formats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QStringList arguments{QStringLiteral("sylvanor-render")};
    if (!bytes.isEmpty())
        for (const QByteArray& piece : bytes.split('\0')) arguments << QString::fromUtf8(piece);

    const auto parsed = ParseRenderArguments(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        if (error->message.isEmpty()) __builtin_trap();
        return 0;
    }
    const RenderOptions& o = std::get<RenderOptions>(parsed);
    if (o.action != RenderOptions::Action::Draw) return 0;
    // Every format of the table, and only those.
    const PictureFormat* format = FormatNamed(o.format);
    if (o.output.isEmpty() || !format) __builtin_trap();
    if (o.pictureWidth() < 1 || o.pictureHeight() < 1) __builtin_trap();
    if (o.pictureWidth() > kMaxPictureSide || o.pictureHeight() > kMaxPictureSide) __builtin_trap();
    if (!(o.scale > 0) || o.count < 1 || (o.quality != -1 && o.format != QLatin1String("jpeg")))
        __builtin_trap();
    if (o.grow && o.format != QLatin1String("gif")) __builtin_trap();
    // A loop in the wind: its frames, a sheet of exactly them made of pixels, and an animated GIF
    // at a rate its delays can show.
    if (o.sway) {
        if (o.frames < 1 || o.frames > 1000 || o.toStandardOutput() || o.count != 1)
            __builtin_trap();
        if (o.sheetColumns && (o.frames != o.sheetColumns * o.sheetRows || format->vector))
            __builtin_trap();
        const bool animation = !o.sheetColumns && !HasNumberPattern(o.output);
        if (animation && o.frames > 1 && o.format != QLatin1String("gif")) __builtin_trap();
        if (animation && o.format == QLatin1String("gif") && o.fps > kMostGifFramesPerSecond)
            __builtin_trap();
        if (!(o.fps >= 0.01 && o.fps <= 100) || !(o.wind >= 0 && o.wind <= 4)) __builtin_trap();
    }
    // What the options' own picture makes is within the caps, pixels or vectors.
    if (!RasterProblem(o, o.picture()).isEmpty()) __builtin_trap();
    // The names a batch writes are made from the accepted pattern without a fault.
    if (!o.toStandardOutput() && OutputName(o.output, o.count, o.count).isEmpty()) __builtin_trap();
    return 0;
}
