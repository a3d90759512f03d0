// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/native_name.h"

namespace {

// Lone low surrogates stand for the bytes 0x80 to 0xFF. A byte below 0x80 is always a whole UTF-8
// sequence, so it never needs one.
constexpr char16_t kFirstRaw = 0xDC80;
constexpr char16_t kLastRaw = 0xDCFF;

/// The length of the UTF-8 sequence at bytes[at], or 0 when none starts there.
qsizetype Utf8Length(const QByteArray& bytes, qsizetype at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    // The lead byte fixes the length. 0xC0, 0xC1, 0xF5 and above, and the continuation bytes 0x80
    // to 0xBF start nothing. A lone 0xE9 claims 3 bytes, fails below and is kept raw.
    const qsizetype length = lead < 0x80                   ? 1
                             : lead >= 0xC2 && lead < 0xE0 ? 2
                             : lead >= 0xE0 && lead < 0xF0 ? 3
                             : lead >= 0xF0 && lead < 0xF5 ? 4
                                                           : 0;
    if (length == 0 || at + length > bytes.size()) return 0;
    const QByteArrayView piece(bytes.constData() + at, length);
    return piece.isValidUtf8() ? length : 0;
}

/// Whether name[i] stands for a raw byte: in the range, and not the second half of a pair.
bool IsRaw(const QString& name, qsizetype i) {
    const char16_t c = name[i].unicode();
    // U+10080 is the pair D800 DC80: its second half lies in the range but is text, not a byte.
    return c >= kFirstRaw && c <= kLastRaw && (i == 0 || !name[i - 1].isHighSurrogate());
}

}  // namespace

QString NameOfBytes(const QByteArray& bytes) {
    QString name;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = Utf8Length(bytes, at);
        if (length == 0) {
            // Byte 0xE9 becomes U+DCE9. Only that byte is taken, so a valid sequence right after
            // it is still read as text.
            name += QChar(char16_t(0xDC00 + static_cast<unsigned char>(bytes[at])));
            ++at;
            continue;
        }
        name += QString::fromUtf8(bytes.constData() + at, length);
        at += length;
    }
    return name;
}

QByteArray BytesOfName(const QString& name) {
    QByteArray bytes;
    QString run;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (IsRaw(name, i)) {
            // The text gathered before the byte goes out first, so the bytes keep their order;
            // U+DCE9 gives back 0xE9.
            bytes += run.toUtf8();
            run.clear();
            bytes += static_cast<char>(name[i].unicode() - 0xDC00);
        } else {
            run += name[i];
        }
    }
    return bytes + run.toUtf8();
}

bool HoldsRawBytes(const QString& name) {
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsRaw(name, i)) return true;
    return false;
}
