// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/tiff_description.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace {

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

TIFF* Open(Memory& m, const char* mode) {
    // libtiff's own warnings and errors would go to standard error; the callers say what failed.
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    return TIFFClientOpen("picture", mode, &m, Read, Write, Seek, Close, Size, Map, Unmap);
}

}  // namespace

QString SetTiffDescription(QByteArray& tiff, const QByteArray& description) {
    Memory m{tiff};
    TIFF* t = Open(m, "r+");
    if (!t) return QStringLiteral("the TIFF file could not be opened to add its description");
    const QByteArray text = description + '\0';
    const bool ok = TIFFSetField(t, TIFFTAG_IMAGEDESCRIPTION, text.constData()) == 1 &&
                    TIFFRewriteDirectory(t) == 1;
    TIFFClose(t);
    if (!ok) return QStringLiteral("the TIFF file's description could not be written");
    tiff = m.bytes;
    return QString();
}

QByteArray TiffDescription(const QByteArray& tiff) {
    Memory m{tiff};
    TIFF* t = Open(m, "r");
    if (!t) return QByteArray();
    const char* text = nullptr;
    QByteArray description;
    if (TIFFGetField(t, TIFFTAG_IMAGEDESCRIPTION, &text) == 1 && text) description = text;
    TIFFClose(t);
    return description;
}
