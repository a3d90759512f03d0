// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/tiff_description.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "export/recipe_readers.h"
#include "tree/recipe_text.h"

namespace {

constexpr uint16_t kDescriptionTag = 270;
constexpr uint16_t kStripOffsetsTag = 273;
constexpr uint16_t kStripByteCountsTag = 279;
constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4;

/// Numbers of a TIFF file in its byte order: "II" little-endian, "MM" big-endian.
struct ByteOrder {
    bool big = false;
    uint32_t Get(QByteArrayView b, qsizetype at, int size) const {
        uint32_t v = 0;
        for (int i = 0; i < size; ++i) {
            const uint32_t byte = static_cast<uint8_t>(b[at + (big ? i : size - 1 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    }
    uint16_t U16(QByteArrayView b, qsizetype at) const {
        return static_cast<uint16_t>(Get(b, at, 2));
    }
    uint32_t U32(QByteArrayView b, qsizetype at) const { return Get(b, at, 4); }
    void Put(QByteArray& b, qsizetype at, uint32_t v, int size) const {
        for (int i = 0; i < size; ++i) {
            const int shift = 8 * (big ? size - 1 - i : i);
            b[at + i] = static_cast<char>((v >> shift) & 0xFF);
        }
    }
};

/// The byte order of a classic TIFF file's header, or nullopt for none.
std::optional<ByteOrder> OrderOf(QByteArrayView header) {
    if (header.size() < 8) return std::nullopt;
    if (header.startsWith("II*") && header[3] == '\0') return ByteOrder{false};
    if (header.startsWith(QByteArrayView("MM\0*", 4))) return ByteOrder{true};
    return std::nullopt;
}

/// Bytes of one value of each TIFF field type; 0 for a type not known.
int TypeSize(uint16_t type) {
    static const int kSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    return type < std::size(kSizes) ? kSizes[type] : 0;
}

/// One field of a directory and its values' bytes.
struct Field {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    QByteArray values;  ///< count values of the type, in the file's byte order
};

/// The first directory's fields, with their values; false for a file not laid out as a single
/// directory of known fields whose values and strips all lie within it.
bool ReadFields(const QByteArray& tiff, const ByteOrder& order, std::vector<Field>& fields) {
    const qint64 directory = order.U32(tiff, 4);
    if (directory < 8 || directory + 2 > tiff.size()) return false;
    const int count = order.U16(tiff, directory);
    const qint64 end = directory + 2 + 12 * qint64(count);
    if (end + 4 > tiff.size() || order.U32(tiff, end) != 0) return false;  // one image
    for (int i = 0; i < count; ++i) {
        const qint64 at = directory + 2 + 12 * i;
        Field f{order.U16(tiff, at), order.U16(tiff, at + 2), order.U32(tiff, at + 4), {}};
        const qint64 bytes = qint64(f.count) * TypeSize(f.type);
        // Fields that point elsewhere in the file, beyond the strips, are not moved here.
        static const uint16_t kPointers[] = {288, 324, 330, 513, 34665, 34853};
        if (TypeSize(f.type) == 0 || std::count(std::begin(kPointers), std::end(kPointers), f.tag))
            return false;
        const qint64 from = bytes <= 4 ? at + 8 : order.U32(tiff, at + 8);
        if (from + bytes > tiff.size()) return false;
        f.values = tiff.mid(from, bytes);
        fields.push_back(std::move(f));
    }
    return true;
}

/// The value i of a field of SHORTs or LONGs.
uint32_t ValueAt(const Field& f, const ByteOrder& order, uint32_t i) {
    return f.type == kShort ? order.U16(f.values, 2 * i) : order.U32(f.values, 4 * i);
}

const Field* FieldOf(const std::vector<Field>& fields, uint16_t tag) {
    for (const Field& f : fields)
        if (f.tag == tag) return &f;
    return nullptr;
}

/// The file laid out anew: its header, its one directory, the description's text and the other
/// fields' values, then the strips. A reader that reads from the start, or a file cut in its
/// pixels, finds the description. Empty for a file not laid out as ReadFields expects.
QByteArray WithDescriptionFirst(const QByteArray& tiff, const QByteArray& description) {
    const std::optional<ByteOrder> order = OrderOf(tiff);
    std::vector<Field> fields;
    if (!order || !ReadFields(tiff, *order, fields)) return QByteArray();
    fields.erase(std::remove_if(fields.begin(), fields.end(),
                                [](const Field& f) { return f.tag == kDescriptionTag; }),
                 fields.end());
    Field text{kDescriptionTag, kAscii, static_cast<uint32_t>(description.size() + 1),
               description + '\0'};
    fields.insert(std::find_if(fields.begin(), fields.end(),
                               [](const Field& f) { return f.tag > kDescriptionTag; }),
                  std::move(text));
    const Field* offsets = FieldOf(fields, kStripOffsetsTag);
    const Field* counts = FieldOf(fields, kStripByteCountsTag);
    if (!offsets || !counts || offsets->count != counts->count ||
        (offsets->type != kShort && offsets->type != kLong) ||
        (counts->type != kShort && counts->type != kLong))
        return QByteArray();
    // The strips' places are LONGs, whatever they were: they move.
    std::vector<uint32_t> stripFrom, stripSize;
    for (uint32_t i = 0; i < offsets->count; ++i) {
        stripFrom.push_back(ValueAt(*offsets, *order, i));
        stripSize.push_back(ValueAt(*counts, *order, i));
        if (qint64(stripFrom.back()) + stripSize.back() > tiff.size()) return QByteArray();
    }
    for (Field& f : fields)
        if (f.tag == kStripOffsetsTag) {
            f.type = kLong;
            f.values = QByteArray(4 * qsizetype(f.count), '\0');
        }

    // Values of more than four bytes follow the directory, each on an even offset.
    QByteArray out = tiff.left(4) + QByteArray(4, '\0');
    order->Put(out, 4, 8, 4);
    const qint64 directorySize = 2 + 12 * qint64(fields.size()) + 4;
    qint64 next = 8 + directorySize;
    std::vector<qint64> place(fields.size(), -1);
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].values.size() > 4) {
            place[i] = next;
            next += fields[i].values.size() + (fields[i].values.size() & 1);
        }
    Field& newOffsets = *std::find_if(fields.begin(), fields.end(),
                                      [](const Field& f) { return f.tag == kStripOffsetsTag; });
    for (uint32_t i = 0; i < newOffsets.count; ++i) {
        order->Put(newOffsets.values, 4 * i, static_cast<uint32_t>(next), 4);
        next += stripSize[i] + (stripSize[i] & 1);
    }
    if (next > UINT32_MAX) return QByteArray();

    out.resize(8 + directorySize, '\0');
    order->Put(out, 8, static_cast<uint32_t>(fields.size()), 2);
    for (size_t i = 0; i < fields.size(); ++i) {
        const qsizetype at = 8 + 2 + 12 * qsizetype(i);
        order->Put(out, at, fields[i].tag, 2);
        order->Put(out, at + 2, fields[i].type, 2);
        order->Put(out, at + 4, fields[i].count, 4);
        if (place[i] < 0)
            out.replace(at + 8, fields[i].values.size(), fields[i].values);
        else
            order->Put(out, at + 8, static_cast<uint32_t>(place[i]), 4);
    }
    for (size_t i = 0; i < fields.size(); ++i)
        if (place[i] >= 0) {
            out += fields[i].values;
            if (out.size() & 1) out += '\0';
        }
    for (uint32_t i = 0; i < newOffsets.count; ++i) {
        out += QByteArrayView(tiff.constData() + stripFrom[i], stripSize[i]);
        if (out.size() & 1) out += '\0';
    }
    return out;
}

/// A TIFF file in memory, for libtiff's client interface.
struct Memory {
    QByteArray bytes;
    toff_t at = 0;
};

tmsize_t Read(thandle_t h, void* into, tmsize_t size) {
    auto* m = static_cast<Memory*>(h);
    if (m->at >= static_cast<toff_t>(m->bytes.size())) return 0;
    const tmsize_t n = std::min<tmsize_t>(size, m->bytes.size() - static_cast<qsizetype>(m->at));
    std::memcpy(into, m->bytes.constData() + m->at, static_cast<size_t>(n));
    m->at += static_cast<toff_t>(n);
    return n;
}

tmsize_t Write(thandle_t h, void* from, tmsize_t size) {
    auto* m = static_cast<Memory*>(h);
    const qsizetype end = static_cast<qsizetype>(m->at) + size;
    if (end > m->bytes.size()) m->bytes.resize(end, '\0');
    std::memcpy(m->bytes.data() + m->at, from, static_cast<size_t>(size));
    m->at = static_cast<toff_t>(end);
    return size;
}

toff_t Seek(thandle_t h, toff_t offset, int whence) {
    auto* m = static_cast<Memory*>(h);
    const toff_t base = whence == SEEK_CUR   ? m->at
                        : whence == SEEK_END ? static_cast<toff_t>(m->bytes.size())
                                             : 0;
    m->at = base + offset;
    return m->at;
}

int Close(thandle_t) { return 0; }
toff_t Size(thandle_t h) { return static_cast<toff_t>(static_cast<Memory*>(h)->bytes.size()); }
int Map(thandle_t, void**, toff_t*) { return 0; }
void Unmap(thandle_t, void*, toff_t) {}

/// The description added by libtiff, which writes a directory anew at the end of the file: for
/// a file laid out otherwise than WithDescriptionFirst expects.
QString AppendDescription(QByteArray& tiff, const QByteArray& description) {
    // libtiff's own warnings and errors would go to standard error; the callers say what failed.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    Memory m{tiff};
    TIFF* t = TIFFClientOpen("picture", "r+", &m, Read, Write, Seek, Close, Size, Map, Unmap);
    if (!t) return QStringLiteral("the TIFF file could not be opened to add its description");
    const QByteArray text = description + '\0';
    const bool ok = TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, text.constData()) == 1 &&
                    TIFFRewriteDirectory(t) == 1;
    TIFFClose(t);
    if (!ok) return QStringLiteral("the TIFF file's description could not be written");
    tiff = m.bytes;
    return QString();
}

}  // namespace

QString SetTiffDescription(QByteArray& tiff, const QByteArray& description) {
    QByteArray laidOut = WithDescriptionFirst(tiff, description);
    if (laidOut.isEmpty()) return AppendDescription(tiff, description);
    tiff = std::move(laidOut);
    return QString();
}

QByteArray TiffDescription(PictureSource& tiff, qsizetype largest, QString& problem) {
    const QByteArray header = tiff.Read(8);
    const std::optional<ByteOrder> order = OrderOf(header);
    // A stream cannot go back to a directory that lies before where it stands.
    if (!order || !tiff.Seek(order->U32(header, 4))) return QByteArray();
    const QByteArray countBytes = tiff.Read(2);
    if (countBytes.size() < 2) return QByteArray();
    const int count = order->U16(countBytes, 0);
    const QByteArray fields = tiff.Read(12 * qsizetype(count));
    for (qsizetype at = 0; at + 12 <= fields.size(); at += 12) {
        if (order->U16(fields, at) != kDescriptionTag) continue;
        const uint32_t length = order->U32(fields, at + 4);
        if (TypeSize(order->U16(fields, at + 2)) != 1) return QByteArray();
        // Its text and the NUL that ends it.
        if (length > quint64(largest) + 1) {
            problem = TooLongReason(largest);
            return QByteArray();
        }
        QByteArray text = fields.mid(at + 8, length);
        if (length > 4) {
            if (!tiff.Seek(order->U32(fields, at + 8))) return QByteArray();
            text = tiff.Read(length);
            if (text.size() < qsizetype(length)) {
                if (text.startsWith(kRecipeHeading))
                    problem = QStringLiteral("the file is cut short inside its recipe");
                return QByteArray();
            }
        }
        const qsizetype end = text.indexOf('\0');
        return end < 0 ? text : text.left(end);
    }
    return QByteArray();
}
