#include "export/gif_writer.h"

#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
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

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length) {
    auto* device = static_cast<QIODevice*>(gif->UserData);
    const qint64 written = device->write(reinterpret_cast<const char*>(data), length);
    return written < 0 ? 0 : static_cast<int>(written);
}

QString GifReason(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("the GIF encoder failed: %1")
        .arg(text ? QString::fromLatin1(text) : QString::number(code));
}

}  // namespace

QString WriteGif(const QImage& image, QIODevice& device) {
    const int width = image.width();
    const int height = image.height();
    if (image.isNull() || width < 1 || height < 1) return QStringLiteral("the picture is empty");
    if (width > 65535 || height > 65535)
        return QStringLiteral(
                   "a GIF picture is at most 65535 pixels wide and high, this one is "
                   "%1 x %2")
            .arg(width)
            .arg(height);

    const QImage rgba = OnWhite(image).convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) return QStringLiteral("out of memory while preparing the picture");
    std::vector<void*> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = const_cast<uchar*>(rgba.constScanLine(y));

    LiqPtr<liq_attr> attr(liq_attr_create());
    if (!attr) return LiqReason(LIQ_OUT_OF_MEMORY);
    LiqPtr<liq_image> input(liq_image_create_rgba_rows(attr.get(), rows.data(), width, height, 0));
    if (!input) return LiqReason(LIQ_OUT_OF_MEMORY);
    liq_result* quantised = nullptr;
    if (liq_error e = liq_image_quantize(input.get(), attr.get(), &quantised); e != LIQ_OK)
        return LiqReason(e);
    LiqPtr<liq_result> result(quantised);
    // Full Floyd-Steinberg dithering: the antialiased edges and the leaves blended on white
    // span more shades than 256 entries hold, and dithering keeps them from banding. Areas of
    // one colour the palette holds stay solid.
    liq_set_dithering_level(result.get(), 1.0f);

    std::vector<GifPixelType> indices(static_cast<size_t>(width) * height);
    if (liq_error e =
            liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size());
        e != LIQ_OK)
        return LiqReason(e);
    const liq_palette* palette = liq_get_palette(result.get());

    // A GIF colour table holds a power of two entries; the unused ones stay black.
    const int tableSize = 1 << GifBitSize(palette->count < 2 ? 2 : int(palette->count));
    std::vector<GifColorType> colours(tableSize, GifColorType{0, 0, 0});
    for (unsigned i = 0; i < palette->count; ++i)
        colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(tableSize, colours.data()), GifFreeMapObject);
    if (!map) return QStringLiteral("out of memory while building the GIF colour table");

    int error = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &error);
    if (!gif) return GifReason(error);
    // giflib copies the colour table; the file is closed (and freed) on every path below.
    bool ok = EGifPutScreenDesc(gif, width, height, map->BitsPerPixel, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * width, width) == GIF_OK;
    const int writeError = ok ? 0 : gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) == GIF_OK;
    if (!ok) return GifReason(writeError);
    if (!closed) return GifReason(closeError);
    return QString();
}
