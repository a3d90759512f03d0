// SPDX-License-Identifier: GPL-3.0-or-later
// Colour texts from a hand-edited settings file, on any bytes: no crash, and every colour that
// reads comes back the same through the text the store keeps it as.
#include "store/colour_text.h"

#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (const std::optional<uint32_t> argb = ColourFromText(text)) {
        if (ColourFromText(ColourText(*argb)) != argb) __builtin_trap();
    }
    return 0;
}
