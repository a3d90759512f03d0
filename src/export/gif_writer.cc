// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/gif_writer.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "export/on_white.h"

namespace {

struct LiqDeleter {
    void operator()(liq_attr* a) const { liq_attr_destroy(a); }
    void operator()(liq_image* i) const { liq_image_destroy(i); }
    void operator()(liq_result* r) const { liq_result_destroy(r); }
};
template <class T>
using LiqPtr = std::unique_ptr<T, LiqDeleter>;

QString LiqReason(liq_error e) {
    switch (e) {
        case LIQ_OUT_OF_MEMORY:
            return QStringLiteral("out of memory while choosing the colours");
        default:
            return QStringLiteral("the colour quantiser failed (error %1)").arg(int(e));
    }
}

QString GifReason(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("the GIF encoder failed: %1")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    const qint64 written = device->write(reinterpret_cast<const char*>(data), length);
    return written < 0 ? 0 : static_cast<int>(written);
}

/// A frame as the quantiser takes it: RGBA, every pixel either opaque (drawn on white) or
/// transparent black, since a GIF has nothing in between.
struct PreparedFrame {
    QImage rgba;
    std::vector<void*> rows;
    bool hasTransparent = false;
};

std::optional<PreparedFrame> Prepare(const QImage& image) {
    PreparedFrame f;
    f.rgba = OnWhite(image).convertToFormat(QImage::Format_RGBA8888);
    if (f.rgba.isNull()) return std::nullopt;
    if (image.hasAlphaChannel()) {
        const QImage alpha = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (alpha.isNull()) return std::nullopt;
        for (int y = 0; y < image.height(); ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
            uchar* out = f.rgba.scanLine(y);
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(in[x]) == 0) {
                    std::memset(out + 4 * x, 0, 4);
                    f.hasTransparent = true;
                }
        }
    }
    f.rows.resize(f.rgba.height());
    for (int y = 0; y < f.rgba.height(); ++y) f.rows[y] = f.rgba.scanLine(y);
    return f;
}

/// The palette chosen from one frame, and remapping any frame of that size onto it.
class Palette {
public:
    QString Choose(PreparedFrame& frame) {
        attr.reset(liq_attr_create());
        if (!attr) return LiqReason(LIQ_OUT_OF_MEMORY);
        LiqPtr<liq_image> image(liq_image_create_rgba_rows(
            attr.get(), frame.rows.data(), frame.rgba.width(), frame.rgba.height(), 0));
        if (!image) return LiqReason(LIQ_OUT_OF_MEMORY);
        liq_result* quantised = nullptr;
        if (liq_error e = liq_image_quantize(image.get(), attr.get(), &quantised); e != LIQ_OK)
            return LiqReason(e);
        result.reset(quantised);
        // Full Floyd-Steinberg dithering: the antialiased edges and the leaves blended on white
        // span more shades than 256 entries hold, and dithering keeps them from banding. Areas
        // of one colour the palette holds stay solid.
        liq_set_dithering_level(result.get(), 1.0f);
        const liq_palette* p = liq_get_palette(result.get());
        entries.assign(p->entries, p->entries + p->count);
        for (unsigned i = 0; i < p->count; ++i)
            if (p->entries[i].a < 128) transparent = static_cast<int>(i);
        return QString();
    }

    QString Remap(PreparedFrame& frame, std::vector<GifPixelType>& indices) {
        LiqPtr<liq_image> image(liq_image_create_rgba_rows(
            attr.get(), frame.rows.data(), frame.rgba.width(), frame.rgba.height(), 0));
        if (!image) return LiqReason(LIQ_OUT_OF_MEMORY);
        indices.resize(static_cast<size_t>(frame.rgba.width()) * frame.rgba.height());
        if (liq_error e =
                liq_write_remapped_image(result.get(), image.get(), indices.data(), indices.size());
            e != LIQ_OK)
            return LiqReason(e);
        // Transparent stays transparent whatever the dithering did next to it, and what is drawn
        // stays drawn: with few colours the quantiser may find the transparent entry nearest.
        if (transparent >= 0) {
            const int width = frame.rgba.width();
            for (int y = 0; y < frame.rgba.height(); ++y) {
                const uchar* line = frame.rgba.constScanLine(y);
                for (int x = 0; x < width; ++x) {
                    GifPixelType& index = indices[static_cast<size_t>(y) * width + x];
                    if (line[4 * x + 3] == 0)
                        index = static_cast<GifPixelType>(transparent);
                    else if (index == transparent)
                        index = NearestOpaque(line + 4 * x, index);
                }
            }
        }
        return QString();
    }

    /// The opaque entry nearest the colour, or `otherwise` when there is none.
    GifPixelType NearestOpaque(const uchar* rgba, GifPixelType otherwise) const {
        int best = -1;
        long bestDistance = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (static_cast<int>(i) == transparent || entries[i].a < 128) continue;
            const long r = entries[i].r - rgba[0], g = entries[i].g - rgba[1],
                       b = entries[i].b - rgba[2];
            const long distance = r * r + g * g + b * b;
            if (best < 0 || distance < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = distance;
            }
        }
        return best < 0 ? otherwise : static_cast<GifPixelType>(best);
    }

    std::vector<liq_color> entries;
    int transparent = -1;  ///< the entry of the transparent pixels, -1 if there are none

private:
    LiqPtr<liq_attr> attr;
    LiqPtr<liq_result> result;
};

/// giflib's file, closed (and freed) when it goes out of scope.
class GifFile {
public:
    explicit GifFile(QIODevice& device) { gif = EGifOpen(&device, WriteToDevice, &openError); }
    ~GifFile() {
        if (gif) EGifCloseFile(gif, nullptr);
    }
    /// Closes the file, writing its trailer; the empty text or the reason.
    QString Close() {
        int error = 0;
        const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
        gif = nullptr;
        return closed ? QString() : GifReason(error);
    }
    GifFileType* gif = nullptr;
    int openError = 0;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool empty() const { return width == 0; }
};

/// The smallest rectangle holding both.
Rect Union(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return Rect{left, top, right - left, bottom - top};
}

/// The smallest rectangle holding every pixel at which `holds` is true; empty when none is.
template <class Test>
Rect Around(int width, int height, Test holds) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (holds(static_cast<size_t>(y) * width + x)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0) return Rect{};
    return Rect{left, top, right - left + 1, bottom - top + 1};
}

using Indices = std::vector<GifPixelType>;

/// One frame as it goes into the file: its palette indices, the rectangle it stores, how long
/// it shows and what becomes of its rectangle before the next frame is drawn.
struct StoredFrame {
    Indices indices;
    Rect rect;
    int delay = 0;
    int disposal = DISPOSE_DO_NOT;
};

QString WriteFrame(GifFileType* gif, const StoredFrame& frame, int stride, bool control,
                   int transparent) {
    const Rect& r = frame.rect;
    if (control) {
        GraphicsControlBlock block{};
        block.DisposalMode = frame.disposal;
        block.UserInputFlag = false;
        block.DelayTime = frame.delay;
        block.TransparentColor = transparent >= 0 ? transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const size_t n = EGifGCBToExtension(&block, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension) != GIF_OK)
            return GifReason(gif->Error);
    }
    if (EGifPutImageDesc(gif, r.left, r.top, r.width, r.height, false, nullptr) != GIF_OK)
        return GifReason(gif->Error);
    std::vector<GifPixelType> line(r.width);
    for (int y = r.top; y < r.top + r.height; ++y) {
        std::memcpy(line.data(), frame.indices.data() + static_cast<size_t>(y) * stride + r.left,
                    r.width);
        if (EGifPutLine(gif, line.data(), r.width) != GIF_OK) return GifReason(gif->Error);
    }
    return QString();
}

QString PutLoopForever(GifFileType* gif) {
    static const GifByteType kName[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoop[] = {1, 0, 0};  // sub-block 1, loop count 0: for ever
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof kName, kName) != GIF_OK ||
        EGifPutExtensionBlock(gif, sizeof kLoop, kLoop) != GIF_OK ||
        EGifPutExtensionTrailer(gif) != GIF_OK)
        return GifReason(gif->Error);
    return QString();
}

/// A comment extension, in the sub-blocks of at most 255 bytes the format allows.
QString PutComment(GifFileType* gif, const QByteArray& comment) {
    if (EGifPutExtensionLeader(gif, COMMENT_EXT_FUNC_CODE) != GIF_OK) return GifReason(gif->Error);
    for (qsizetype at = 0; at < comment.size(); at += 255) {
        const QByteArray part = comment.mid(at, 255);
        if (EGifPutExtensionBlock(gif, static_cast<int>(part.size()), part.constData()) != GIF_OK)
            return GifReason(gif->Error);
    }
    if (EGifPutExtensionTrailer(gif) != GIF_OK) return GifReason(gif->Error);
    return QString();
}

/// Empty when a picture of this size can be a GIF, else why not.
QString SizeProblem(const QImage& image) {
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return QStringLiteral("the picture is empty");
    if (image.width() > 65535 || image.height() > 65535)
        return QStringLiteral(
                   "a GIF picture is at most 65535 pixels wide and high, this one is "
                   "%1 x %2")
            .arg(image.width())
            .arg(image.height());
    return QString();
}

/// The palette's entries as a GIF colour table of at least `entries` entries: a power of two
/// of them, the unused ones black.
std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> ColourTable(const Palette& palette,
                                                                       int entries) {
    const int count = static_cast<int>(palette.entries.size());
    const int tableSize = 1 << GifBitSize(entries < 2 ? 2 : entries);
    std::vector<GifColorType> colours(tableSize, GifColorType{0, 0, 0});
    for (int i = 0; i < count; ++i)
        colours[i] = {palette.entries[i].r, palette.entries[i].g, palette.entries[i].b};
    return {GifMakeMapObject(tableSize, colours.data()), GifFreeMapObject};
}

/// Writes the frames of one picture or an animation, one after another, as a viewer is to
/// show them. Each frame after the first stores only the rectangle in which it differs from
/// what the viewer shows before it. A pixel that turns transparent cannot be stored as such (the
/// transparent entry means "leave what is there"), so the frame before it is then disposed of
/// to the background (transparent) over a rectangle that takes in every such pixel; the last
/// frame is held so against the first, which the loop shows after it.
class FrameWriter {
public:
    FrameWriter(QIODevice& device, int frameCount) : device(device), frameCount(frameCount) {}

    /// Chooses the palette from the last frame and writes everything before the frames.
    QString Begin(const QImage& last, const QByteArray& comment);
    /// Writes frame k (in order from 0) of the picture given, shown for `delay` hundredths.
    QString Add(int k, const QImage& image, int delay);
    /// Writes the frame still held and the file's end.
    QString End();

private:
    bool Animated() const { return frameCount > 1; }
    bool Control() const { return Animated() || palette.transparent >= 0; }
    QString Remap(int k, const QImage& image, Indices& indices);
    /// Writes the held frame, disposed of as what follows it needs, and keeps in `shown` what
    /// the viewer shows once it is disposed of.
    QString WriteHeld(const Indices* next);

    QIODevice& device;
    std::optional<GifFile> file;  ///< opened once the pictures are known to fit
    const int frameCount;
    int width = 0, height = 0;
    Palette palette;
    bool spareTransparent = false;  ///< the transparent entry is one the palette left unused
    /// The frame before, prepared: a pixel whose colour did not change keeps its entry.
    std::optional<PreparedFrame> previous;
    StoredFrame held;  ///< written once the frame after it is known
    bool holding = false;
    Indices shown;  ///< what the viewer shows before the held frame is drawn, then after it
    Indices first;  ///< the first frame, which the loop shows after the last
};

QString FrameWriter::Begin(const QImage& last, const QByteArray& comment) {
    if (QString problem = SizeProblem(last); !problem.isEmpty()) return problem;
    width = last.width();
    height = last.height();
    std::optional<PreparedFrame> frame = Prepare(last);
    if (!frame) return QStringLiteral("out of memory while preparing the picture");
    if (QString reason = palette.Choose(*frame); !reason.isEmpty()) return reason;
    // A last frame that covers every pixel gives a palette without a transparent entry, while
    // an earlier frame may still show the background: the entry after the palette's (black, as
    // every unused one) stands for it, declared only by the frames that hold it, so that an
    // animation without transparency keeps its pixels. A palette of 256 colours leaves none.
    const int colours = static_cast<int>(palette.entries.size());
    if (Animated() && palette.transparent < 0 && colours < 256) {
        palette.transparent = colours;
        spareTransparent = true;
    }
    const auto map = ColourTable(palette, spareTransparent ? colours + 1 : colours);
    if (!map) return QStringLiteral("out of memory while building the GIF colour table");
    GifFileType* gif = file.emplace(device).gif;
    if (!gif) return GifReason(file->openError);
    // Transparency, animation and comments need the 1989 version of the format.
    EGifSetGifVersion(gif, Control() || !comment.isEmpty());
    // giflib copies the colour table.
    if (EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map.get()) != GIF_OK)
        return GifReason(gif->Error);
    if (Animated())
        if (QString reason = PutLoopForever(gif); !reason.isEmpty()) return reason;
    if (!comment.isEmpty())
        if (QString reason = PutComment(gif, comment); !reason.isEmpty()) return reason;
    return QString();
}

QString FrameWriter::Remap(int k, const QImage& image, Indices& indices) {
    if (image.size() != QSize(width, height))
        return QStringLiteral("frame %1 is %2 x %3, not %4 x %5")
            .arg(k + 1)
            .arg(image.width())
            .arg(image.height())
            .arg(width)
            .arg(height);
    std::optional<PreparedFrame> frame = Prepare(image);
    if (!frame) return QStringLiteral("out of memory while preparing the picture");
    if (QString reason = palette.Remap(*frame, indices); !reason.isEmpty()) return reason;
    if (previous) {
        // A pixel whose colour did not change keeps its entry, whatever dithering chose.
        for (int y = 0; y < height; ++y) {
            const QRgb* now = reinterpret_cast<const QRgb*>(frame->rgba.constScanLine(y));
            const QRgb* before = reinterpret_cast<const QRgb*>(previous->rgba.constScanLine(y));
            for (int x = 0; x < width; ++x)
                if (now[x] == before[x]) {
                    const size_t i = static_cast<size_t>(y) * width + x;
                    indices[i] = held.indices[i];
                }
        }
    }
    previous = std::move(frame);
    return QString();
}

QString FrameWriter::Add(int k, const QImage& image, int delay) {
    Indices indices;
    if (QString reason = Remap(k, image, indices); !reason.isEmpty()) return reason;
    if (holding)
        if (QString reason = WriteHeld(&indices); !reason.isEmpty()) return reason;
    // The first frame is stored whole; a frame all the same as what is shown, as one pixel.
    if (k == 0)
        held.rect = Rect{0, 0, width, height};
    else
        held.rect = Around(width, height, [&](size_t i) { return indices[i] != shown[i]; });
    if (held.rect.empty()) held.rect = Rect{0, 0, 1, 1};
    held.delay = Animated() ? delay : 0;
    if (k == 0 && Animated() && palette.transparent >= 0) first = indices;
    held.indices = std::move(indices);
    holding = true;
    return QString();
}

QString FrameWriter::WriteHeld(const Indices* next) {
    const int t = palette.transparent;
    held.disposal = DISPOSE_DO_NOT;
    if (t >= 0 && next) {
        const Rect uncovered = Around(
            width, height, [&](size_t i) { return held.indices[i] != t && (*next)[i] == t; });
        if (!uncovered.empty()) {
            held.disposal = DISPOSE_BACKGROUND;
            held.rect = Union(held.rect, uncovered);
        }
    }
    const bool declared =
        !spareTransparent || held.disposal == DISPOSE_BACKGROUND ||
        std::find(held.indices.begin(), held.indices.end(), t) != held.indices.end();
    if (QString reason = WriteFrame(file->gif, held, width, Control(), declared ? t : -1);
        !reason.isEmpty())
        return reason;
    shown = held.indices;
    if (held.disposal == DISPOSE_BACKGROUND)
        for (int y = held.rect.top; y < held.rect.top + held.rect.height; ++y)
            std::fill_n(shown.begin() + static_cast<ptrdiff_t>(y) * width + held.rect.left,
                        held.rect.width, static_cast<GifPixelType>(t));
    return QString();
}

QString FrameWriter::End() {
    if (holding)
        if (QString reason = WriteHeld(first.empty() ? nullptr : &first); !reason.isEmpty())
            return reason;
    return file->Close();
}

QString Encode(int frameCount, const GifFrameSource& source, const std::vector<int>& delays,
               const QByteArray& comment, QIODevice& device) {
    if (frameCount < 1) return QStringLiteral("there are no frames");
    const QImage last = source(frameCount - 1);
    FrameWriter writer(device, frameCount);
    if (QString reason = writer.Begin(last, comment); !reason.isEmpty()) return reason;
    for (int k = 0; k < frameCount; ++k) {
        const int delay = delays.empty() ? 0 : delays[static_cast<size_t>(k)];
        const QString reason = writer.Add(k, k == frameCount - 1 ? last : source(k), delay);
        if (!reason.isEmpty()) return reason;
    }
    return writer.End();
}

}  // namespace

QString WriteGif(const QImage& image, QIODevice& device, const QByteArray& comment) {
    return Encode(
        1, [&](int) { return image; }, {}, comment, device);
}

QString WriteGifAnimation(const GifFrameSource& frame, const std::vector<int>& delays,
                          QIODevice& device, const QByteArray& comment) {
    for (const int delay : delays)
        if (delay < 0 || delay > 65535)
            return QStringLiteral(
                "a frame's delay must lie from 0 to 65535 hundredths of a second");
    return Encode(static_cast<int>(delays.size()), frame, delays, comment, device);
}

QString WriteGifAnimation(int frameCount, const GifFrameSource& frame, int delayCentiseconds,
                          QIODevice& device, const QByteArray& comment) {
    return WriteGifAnimation(frame, std::vector<int>(std::max(frameCount, 0), delayCentiseconds),
                             device, comment);
}

std::vector<int> DelaysForRate(int frameCount, double framesPerSecond) {
    // Each frame ends at the hundredth nearest to where it ends in time, so the rounding never
    // adds up: the loop lasts frameCount / framesPerSecond to within half a hundredth.
    std::vector<int> delays;
    long previous = 0;
    for (int k = 1; k <= frameCount; ++k) {
        const long end = std::lround(100.0 * k / framesPerSecond);
        delays.push_back(static_cast<int>(end - previous));
        previous = end;
    }
    return delays;
}
