// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/png_writer.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "render/raster_threads.h"

namespace {

/// About how many filtered bytes a stripe holds. Each stripe begins new code tables, which
/// 256 KiB stripes of an 8192-pixel-wide picture paid for with 8 % of its file; a full-HD
/// picture still has a dozen stripes, to keep both cores busy to the end.
constexpr qsizetype kStripeBytes = 512 * 1024;

/// How one picture's rows are laid out in the file.
struct Layout {
    int width = 0, height = 0;
    int bytesPerPixel = 3;  ///< 3 RGB, 4 RGBA
    qsizetype pixelBytes() const { return static_cast<qsizetype>(width) * bytesPerPixel; }
    /// A filtered row: its filter's byte, then the pixels.
    qsizetype rowBytes() const { return 1 + pixelBytes(); }
};

/// Rows first to end - 1 in the file's layout, packed one after another: RGB from an opaque
/// picture; RGBA unpremultiplied by Qt's own conversion otherwise, so the colours are the ones
/// Qt's PNG writer stores.
void Convert(const PixelRows& rows, const Layout& layout, int first, int end, uint8_t* out) {
    if (layout.bytesPerPixel == 3) {
        for (int y = first; y < end; ++y) {
            const uint32_t* row = rows.Row(y);
            for (int x = 0; x < rows.width; ++x) {
                const uint32_t p = row[x];
                out[0] = static_cast<uint8_t>(p >> 16);
                out[1] = static_cast<uint8_t>(p >> 8);
                out[2] = static_cast<uint8_t>(p);
                out += 3;
            }
        }
        return;
    }
    const QImage premultiplied(rows.bits + first * rows.stride, rows.width, end - first,
                               rows.stride, QImage::Format_ARGB32_Premultiplied);
    const QImage straight = premultiplied.convertToFormat(QImage::Format_ARGB32);
    if (straight.isNull()) throw std::bad_alloc();
    for (int y = 0; y < straight.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(straight.constScanLine(y));
        for (int x = 0; x < rows.width; ++x) {
            const uint32_t p = row[x];
            out[0] = static_cast<uint8_t>(p >> 16);
            out[1] = static_cast<uint8_t>(p >> 8);
            out[2] = static_cast<uint8_t>(p);
            out[3] = static_cast<uint8_t>(p >> 24);
            out += 4;
        }
    }
}

uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

/// How far a filtered row is from all zeros, the bytes taken as signed: the smaller, the better
/// it usually compresses.
uint32_t Weight(const uint8_t* bytes, qsizetype n) {
    uint32_t sum = 0;
    for (qsizetype i = 0; i < n; ++i) sum += bytes[i] < 128 ? bytes[i] : 256 - bytes[i];
    return sum;
}

/// Filters one row (n bytes, `bpp` a pixel) against the row above (zeros above the first row)
/// with filter `type` into out.
void FilterAs(int type, const uint8_t* row, const uint8_t* above, qsizetype n, int bpp,
              uint8_t* out) {
    switch (type) {
        case 0:
            std::memcpy(out, row, static_cast<size_t>(n));
            return;
        case 1:
            for (qsizetype i = 0; i < bpp; ++i) out[i] = row[i];
            for (qsizetype i = bpp; i < n; ++i)
                out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
            return;
        case 2:
            for (qsizetype i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
            return;
        case 3:
            for (qsizetype i = 0; i < bpp; ++i)
                out[i] = static_cast<uint8_t>(row[i] - above[i] / 2);
            for (qsizetype i = bpp; i < n; ++i)
                out[i] = static_cast<uint8_t>(row[i] - (row[i - bpp] + above[i]) / 2);
            return;
        default:
            for (qsizetype i = 0; i < bpp; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
            for (qsizetype i = bpp; i < n; ++i)
                out[i] =
                    static_cast<uint8_t>(row[i] - Paeth(row[i - bpp], above[i], above[i - bpp]));
            return;
    }
}

/// Filters one row into out (its filter's byte, then n bytes); `spare` is room for n bytes.
void FilterRow(const uint8_t* row, const uint8_t* above, qsizetype n, int bpp, int filter,
               uint8_t* out, uint8_t* spare) {
    if (filter >= 0) {
        out[0] = static_cast<uint8_t>(filter);
        FilterAs(filter, row, above, n, bpp, out + 1);
        return;
    }
    // A row that repeats the one above (the background's rows) is all zeros filtered by Up.
    if (std::memcmp(row, above, static_cast<size_t>(n)) == 0) {
        out[0] = 2;
        std::memset(out + 1, 0, static_cast<size_t>(n));
        return;
    }
    // Each filter is tried into whichever buffer does not hold the best so far.
    uint8_t* best = out + 1;
    uint8_t* trial = spare;
    uint32_t least = UINT32_MAX;
    for (int type = 0; type <= 4; ++type) {
        uint8_t* into = type == 0 ? best : trial;
        FilterAs(type, row, above, n, bpp, into);
        const uint32_t weight = Weight(into, n);
        if (weight < least) {
            least = weight;
            out[0] = static_cast<uint8_t>(type);
            if (into != best) std::swap(best, trial);
        }
    }
    if (best != out + 1) std::memcpy(out + 1, best, static_cast<size_t>(n));
}

/// Room for bytes that are written before they are read: not cleared when it is had, as
/// clearing memory that is written at once costs as much as writing it.
class Room {
public:
    uint8_t* Of(qsizetype size) {
        if (size > capacity) {
            bytes.reset(new uint8_t[static_cast<size_t>(size)]);
            capacity = size;
        }
        return bytes.get();
    }

private:
    std::unique_ptr<uint8_t[]> bytes;
    qsizetype capacity = 0;
};

/// One core's tools for its stripes, kept from stripe to stripe.
struct StripeWorker {
    z_stream z{};
    bool ready = false;
    Room raw, filtered, spare, out;
    std::vector<uint8_t> zeros;

    explicit StripeWorker(int level) {
        // Raw deflate, since the stripes are joined under one zlib header and checksum. Filtered
        // rows of a picture on a plain background are mostly runs of zeros, which run-length
        // matching alone takes nearly as small as a full search does and many times faster; so
        // the stripes need no priming with the end of the stripe above either.
        ready = deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_RLE) == Z_OK;
    }
    ~StripeWorker() { deflateEnd(&z); }
    StripeWorker(const StripeWorker&) = delete;
    StripeWorker& operator=(const StripeWorker&) = delete;
};

/// A stripe compressed: its deflate bytes, flushed to a byte boundary (the last one finished),
/// and the Adler-32 checksum of its filtered bytes.
struct Stripe {
    QByteArray deflated;
    uLong adler = 1;
    uLong length = 0;
};

/// Filters and deflates rows first to end - 1 into stripe; false when zlib refused.
bool Compress(const PixelRows& rows, const Layout& layout, int first, int end, bool last,
              int filter, StripeWorker& w, Stripe& stripe) {
    const qsizetype pixelBytes = layout.pixelBytes(), rowBytes = layout.rowBytes();
    // The row above the stripe is filtered against too.
    const int converted = first > 0 ? first - 1 : 0;
    uint8_t* const raw = w.raw.Of((end - converted) * pixelBytes);
    uint8_t* const filtered = w.filtered.Of((end - first) * rowBytes);
    uint8_t* const spare = w.spare.Of(pixelBytes);
    if (first == 0) w.zeros.assign(static_cast<size_t>(pixelBytes), 0);
    Convert(rows, layout, converted, end, raw);
    for (int y = first; y < end; ++y) {
        const uint8_t* row = raw + (y - converted) * pixelBytes;
        const uint8_t* above = y == 0 ? w.zeros.data() : row - pixelBytes;
        FilterRow(row, above, pixelBytes, layout.bytesPerPixel, filter,
                  filtered + (y - first) * rowBytes, spare);
    }
    const qsizetype bytes = (end - first) * rowBytes;
    stripe.adler = adler32_z(adler32_z(0, nullptr, 0), filtered, static_cast<size_t>(bytes));
    stripe.length = static_cast<uLong>(bytes);

    if (!w.ready || deflateReset(&w.z) != Z_OK) return false;
    const qsizetype room =
        static_cast<qsizetype>(deflateBound(&w.z, static_cast<uLong>(bytes))) + 16;
    uint8_t* const out = w.out.Of(room);
    w.z.next_in = filtered;
    w.z.avail_in = static_cast<uInt>(bytes);
    w.z.next_out = out;
    w.z.avail_out = static_cast<uInt>(room);
    const int status = deflate(&w.z, last ? Z_FINISH : Z_SYNC_FLUSH);
    if (status != (last ? Z_STREAM_END : Z_OK) || w.z.avail_in != 0) return false;
    stripe.deflated = QByteArray(reinterpret_cast<const char*>(out),
                                 room - static_cast<qsizetype>(w.z.avail_out));
    return true;
}

void PutBe32(char* at, uint32_t v) {
    at[0] = static_cast<char>(v >> 24);
    at[1] = static_cast<char>(v >> 16);
    at[2] = static_cast<char>(v >> 8);
    at[3] = static_cast<char>(v);
}

/// Appends a chunk whose data is the pieces one after another.
void AppendChunk(QByteArray& png, const char* type, std::initializer_list<QByteArrayView> pieces) {
    qsizetype length = 0;
    for (QByteArrayView piece : pieces) length += piece.size();
    char head[8];
    PutBe32(head, static_cast<uint32_t>(length));
    std::memcpy(head + 4, type, 4);
    png.append(head, 8);
    uLong crc = crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef*>(type), 4);
    for (QByteArrayView piece : pieces) {
        // zlib takes a null buffer as asking for the initial value.
        if (piece.isEmpty()) continue;
        png.append(piece);
        crc = crc32_z(crc, reinterpret_cast<const Bytef*>(piece.data()),
                      static_cast<size_t>(piece.size()));
    }
    char tail[4];
    PutBe32(tail, static_cast<uint32_t>(crc));
    png.append(tail, 4);
}

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}
void Flush(png_structp) {}
void Quiet(png_structp, png_const_charp) {}

/// What goes before the pixels, made as Qt's PNG writer makes it: the signature, the header, the
/// resolution, the text.
struct Header {
    int width = 0, height = 0, colourType = PNG_COLOR_TYPE_RGB;
    int dotsPerMeterX = 0, dotsPerMeterY = 0;
    png_text text{};  ///< no text when its key is null
};

/// Writes the header into `out` through libpng; false when libpng refused it. Nothing here
/// needs unwinding past libpng's longjmp.
bool WriteHeader(const Header& h, QByteArray* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Quiet);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_benign_errors(png, 1);
    png_set_write_fn(png, out, AppendBytes, Flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(h.width), static_cast<png_uint_32>(h.height),
                 8, h.colourType, 0, 0, 0);
    if (h.dotsPerMeterX > 0 || h.dotsPerMeterY > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(h.dotsPerMeterX),
                     static_cast<png_uint_32>(h.dotsPerMeterY), PNG_RESOLUTION_METER);
    if (h.text.key) png_set_text(png, info, &h.text, 1);
    png_write_info(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

/// The text chunk as Qt writes an image's text: tEXt below 40 characters, zTXt from there;
/// iTXt (UTF-8) when Latin-1 cannot hold it or it has control characters other than a newline.
bool NeedsInternationalText(const QString& text) {
    for (QChar c : text) {
        const uchar ch = c.cell();
        if (c.row() || (ch < 0x20 && ch != '\n') || (ch > 0x7e && ch < 0xa0)) return true;
    }
    return false;
}

}  // namespace

QString EncodePng(const PixelRows& rows, const char* key, const QString& text, QByteArray& png,
                  const PngCompression& compression) {
    png.clear();
    if (rows.IsEmpty()) return QStringLiteral("there is no picture to write");
    Layout layout;
    layout.width = rows.width;
    layout.height = rows.height;
    layout.bytesPerPixel = AllOpaque(rows) ? 3 : 4;

    Header header;
    header.width = rows.width;
    header.height = rows.height;
    header.colourType = layout.bytesPerPixel == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
    header.dotsPerMeterX = rows.dotsPerMeterX;
    header.dotsPerMeterY = rows.dotsPerMeterY;
    const QByteArray keyBytes = QByteArray(key).left(79);
    QByteArray value, languageKey;
    if (!text.isEmpty()) {
        const bool brief = text.size() < 40;
        header.text.key = const_cast<char*>(keyBytes.constData());
        if (NeedsInternationalText(text)) {
            value = text.toUtf8();
            languageKey = keyBytes;
            header.text.compression = brief ? PNG_ITXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_zTXt;
            header.text.itxt_length = static_cast<size_t>(value.size());
            header.text.lang = const_cast<char*>("UTF-8");
            header.text.lang_key = languageKey.data();
        } else {
            value = text.toLatin1();
            header.text.compression = brief ? PNG_TEXT_COMPRESSION_NONE : PNG_TEXT_COMPRESSION_zTXt;
            header.text.text_length = static_cast<size_t>(value.size());
        }
        header.text.text = value.data();
    }
    if (!WriteHeader(header, &png)) {
        png.clear();
        return QStringLiteral("the PNG header could not be written");
    }

    // Stripes of whole rows, as many as the picture's size gives.
    const qsizetype rowBytes = layout.rowBytes();
    const int stripeRows =
        static_cast<int>(std::clamp<qsizetype>(kStripeBytes / rowBytes, 1, rows.height));
    const int stripeCount = (rows.height + stripeRows - 1) / stripeRows;
    std::vector<Stripe> stripes(static_cast<size_t>(stripeCount));
    std::atomic<int> next{0};
    std::atomic<bool> refused{false};
    const int level = std::clamp(compression.level, 1, 9);
    ParallelFor(std::min(RasterThreadCount(), stripeCount), [&](int) {
        StripeWorker worker(level);
        for (int s = next++; s < stripeCount; s = next++) {
            const int first = s * stripeRows, end = std::min(rows.height, first + stripeRows);
            if (!Compress(rows, layout, first, end, s + 1 == stripeCount, compression.filter,
                          worker, stripes[static_cast<size_t>(s)]))
                refused = true;
        }
    });
    if (refused) {
        png.clear();
        return QStringLiteral("the PNG compressor failed");
    }

    // One zlib stream: its header, the stripes, the checksum of all their bytes.
    const int levelFlag = level == 1 ? 0 : level <= 5 ? 1 : level == 6 ? 2 : 3;
    char zlibHeader[2] = {0x78, static_cast<char>(levelFlag << 6)};
    zlibHeader[1] = static_cast<char>(zlibHeader[1] + 31 - (0x78 * 256 + (levelFlag << 6)) % 31);
    uLong adler = 1;
    qsizetype total = png.size() + 12;
    for (const Stripe& s : stripes) {
        adler = adler32_combine(adler, s.adler, static_cast<z_off_t>(s.length));
        total += s.deflated.size() + 12;
    }
    char checksum[4];
    PutBe32(checksum, static_cast<uint32_t>(adler));
    png.reserve(total + 6);
    for (size_t s = 0; s < stripes.size(); ++s) {
        const bool first = s == 0, last = s + 1 == stripes.size();
        AppendChunk(png, "IDAT",
                    {first ? QByteArrayView(zlibHeader, 2) : QByteArrayView(), stripes[s].deflated,
                     last ? QByteArrayView(checksum, 4) : QByteArrayView()});
        stripes[s].deflated = QByteArray();
    }
    AppendChunk(png, "IEND", {});
    return QString();
}
