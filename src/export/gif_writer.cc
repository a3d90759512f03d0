// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/gif_writer.h"

#include <gif_lib.h>
#include <libimagequant.h>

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
        // Transparent stays transparent whatever the dithering did next to it.
        if (transparent >= 0 && frame.hasTransparent) {
            const int width = frame.rgba.width();
            for (int y = 0; y < frame.rgba.height(); ++y) {
                const uchar* line = frame.rgba.constScanLine(y);
                for (int x = 0; x < width; ++x)
                    if (line[4 * x + 3] == 0)
                        indices[static_cast<size_t>(y) * width + x] =
                            static_cast<GifPixelType>(transparent);
            }
        }
        return QString();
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
};

QString WriteFrame(GifFileType* gif, const std::vector<GifPixelType>& indices, int stride,
                   const Rect& r, bool control, int delayCentiseconds, int transparent) {
    if (control) {
        GraphicsControlBlock block{};
        block.DisposalMode = DISPOSE_DO_NOT;  // each frame builds on the one before
        block.UserInputFlag = false;
        block.DelayTime = delayCentiseconds;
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
        std::memcpy(line.data(), indices.data() + static_cast<size_t>(y) * stride + r.left,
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

/// The smallest rectangle holding every index that differs; empty when none does.
Rect Changed(const std::vector<GifPixelType>& a, const std::vector<GifPixelType>& b, int width,
             int height) {
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const GifPixelType* p = a.data() + static_cast<size_t>(y) * width;
        const GifPixelType* q = b.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            if (p[x] != q[x]) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return Rect{};
    return Rect{left, top, right - left + 1, bottom - top + 1};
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

QString Encode(int frameCount, const GifFrameSource& source, int delayCentiseconds,
               const QByteArray& comment, QIODevice& device) {
    if (frameCount < 1) return QStringLiteral("there are no frames");
    const QImage last = source(frameCount - 1);
    const int width = last.width();
    const int height = last.height();
    if (last.isNull() || width < 1 || height < 1) return QStringLiteral("the picture is empty");
    if (width > 65535 || height > 65535)
        return QStringLiteral(
                   "a GIF picture is at most 65535 pixels wide and high, this one is "
                   "%1 x %2")
            .arg(width)
            .arg(height);

    std::optional<PreparedFrame> frame = Prepare(last);
    if (!frame) return QStringLiteral("out of memory while preparing the picture");
    Palette palette;
    if (QString reason = palette.Choose(*frame); !reason.isEmpty()) return reason;

    // A GIF colour table holds a power of two entries; the unused ones stay black.
    const int count = static_cast<int>(palette.entries.size());
    const int tableSize = 1 << GifBitSize(count < 2 ? 2 : count);
    std::vector<GifColorType> colours(tableSize, GifColorType{0, 0, 0});
    for (int i = 0; i < count; ++i)
        colours[i] = {palette.entries[i].r, palette.entries[i].g, palette.entries[i].b};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(tableSize, colours.data()), GifFreeMapObject);
    if (!map) return QStringLiteral("out of memory while building the GIF colour table");

    const bool animated = frameCount > 1;
    const bool control = animated || palette.transparent >= 0;
    GifFile file(device);
    if (!file.gif) return GifReason(file.openError);
    // Transparency, animation and comments need the 1989 version of the format.
    EGifSetGifVersion(file.gif, control || !comment.isEmpty());
    // giflib copies the colour table.
    if (EGifPutScreenDesc(file.gif, width, height, map->BitsPerPixel, 0, map.get()) != GIF_OK)
        return GifReason(file.gif->Error);
    if (animated)
        if (QString reason = PutLoopForever(file.gif); !reason.isEmpty()) return reason;
    if (!comment.isEmpty())
        if (QString reason = PutComment(file.gif, comment); !reason.isEmpty()) return reason;

    std::vector<GifPixelType> indices, previousIndices;
    std::optional<PreparedFrame> previous;
    for (int k = 0; k < frameCount; ++k) {
        if (k != frameCount - 1) {
            const QImage image = source(k);
            if (image.size() != last.size())
                return QStringLiteral("frame %1 is %2 x %3, not %4 x %5")
                    .arg(k + 1)
                    .arg(image.width())
                    .arg(image.height())
                    .arg(width)
                    .arg(height);
            frame = Prepare(image);
        } else if (k != 0) {
            frame = Prepare(last);
        }
        if (!frame) return QStringLiteral("out of memory while preparing the picture");
        if (QString reason = palette.Remap(*frame, indices); !reason.isEmpty()) return reason;

        Rect rect{0, 0, width, height};
        if (previous) {
            // A pixel whose colour did not change keeps its entry, whatever dithering chose.
            for (int y = 0; y < height; ++y) {
                const QRgb* now = reinterpret_cast<const QRgb*>(frame->rgba.constScanLine(y));
                const QRgb* before = reinterpret_cast<const QRgb*>(previous->rgba.constScanLine(y));
                for (int x = 0; x < width; ++x)
                    if (now[x] == before[x]) {
                        const size_t i = static_cast<size_t>(y) * width + x;
                        indices[i] = previousIndices[i];
                    }
            }
            rect = Changed(indices, previousIndices, width, height);
            if (rect.width == 0) rect = Rect{0, 0, 1, 1};  // a frame of its own all the same
        }
        if (QString reason = WriteFrame(file.gif, indices, width, rect, control,
                                        animated ? delayCentiseconds : 0, palette.transparent);
            !reason.isEmpty())
            return reason;
        if (k + 1 < frameCount) {
            previous = std::move(frame);
            frame.reset();
            std::swap(indices, previousIndices);
        }
    }
    return file.Close();
}

}  // namespace

QString WriteGif(const QImage& image, QIODevice& device, const QByteArray& comment) {
    return Encode(
        1, [&](int) { return image; }, 0, comment, device);
}

QString WriteGifAnimation(int frameCount, const GifFrameSource& frame, int delayCentiseconds,
                          QIODevice& device, const QByteArray& comment) {
    if (delayCentiseconds < 0 || delayCentiseconds > 65535)
        return QStringLiteral("a frame's delay must lie from 0 to 65535 hundredths of a second");
    return Encode(frameCount, frame, delayCentiseconds, comment, device);
}
