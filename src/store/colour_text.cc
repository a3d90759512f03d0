// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/colour_text.h"

#include <QColor>
#include <array>

namespace {

struct NamedColour {
    const char* name;
    uint32_t value;
};

// The framework's identifiers keep its own layout (blue in the low byte, system colours with
// $FF on top), so read as ARGB most of them are odd colours; they are accepted all the same
// because hand-edited settings may hold them.
constexpr std::array<NamedColour, 52> kNamedColours{{
    {"clBlack", 0x00000000},
    {"clMaroon", 0x00000080},
    {"clGreen", 0x00008000},
    {"clOlive", 0x00008080},
    {"clNavy", 0x00800000},
    {"clPurple", 0x00800080},
    {"clTeal", 0x00808000},
    {"clGray", 0x00808080},
    {"clSilver", 0x00C0C0C0},
    {"clRed", 0x000000FF},
    {"clLime", 0x0000FF00},
    {"clYellow", 0x0000FFFF},
    {"clBlue", 0x00FF0000},
    {"clFuchsia", 0x00FF00FF},
    {"clAqua", 0x00FFFF00},
    {"clWhite", 0x00FFFFFF},
    {"clMoneyGreen", 0x00C0DCC0},
    {"clSkyBlue", 0x00F0CAA6},
    {"clCream", 0x00F0FBFF},
    {"clMedGray", 0x00A4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", 0xFF000000},
    {"clBackground", 0xFF000001},
    {"clActiveCaption", 0xFF000002},
    {"clInactiveCaption", 0xFF000003},
    {"clMenu", 0xFF000004},
    {"clWindow", 0xFF000005},
    {"clWindowFrame", 0xFF000006},
    {"clMenuText", 0xFF000007},
    {"clWindowText", 0xFF000008},
    {"clCaptionText", 0xFF000009},
    {"clActiveBorder", 0xFF00000A},
    {"clInactiveBorder", 0xFF00000B},
    {"clAppWorkSpace", 0xFF00000C},
    {"clHighlight", 0xFF00000D},
    {"clHighlightText", 0xFF00000E},
    {"clBtnFace", 0xFF00000F},
    {"clBtnShadow", 0xFF000010},
    {"clGrayText", 0xFF000011},
    {"clBtnText", 0xFF000012},
    {"clInactiveCaptionText", 0xFF000013},
    {"clBtnHighlight", 0xFF000014},
    {"cl3DDkShadow", 0xFF000015},
    {"cl3DLight", 0xFF000016},
    {"clInfoText", 0xFF000017},
    {"clInfoBk", 0xFF000018},
    {"clHotLight", 0xFF00001A},
    {"clGradientActiveCaption", 0xFF00001B},
    {"clGradientInactiveCaption", 0xFF00001C},
    {"clMenuHighlight", 0xFF00001D},
    {"clMenuBar", 0xFF00001E},
}};

char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// Only A to Z fold: QString's own case folding would also match, say, the Kelvin sign to "k".
bool EqualsIgnoringAsciiCase(const QString& text, const char* name) {
    int i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i >= text.size() ||
            AsciiLower(text[i].unicode()) != AsciiLower(static_cast<char16_t>(name[i]))) {
            return false;
        }
    }
    return i == text.size();
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<uint32_t> IntegerFromText(const QString& text) {
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        i += 1;
    }

    uint64_t value = 0;
    const qsizetype firstDigit = i;
    if (hex) {
        for (; i < n; ++i) {
            const int d = HexDigit(text[i].unicode());
            if (d < 0 || value * 16 + d > 0xFFFFFFFFu) break;
            value = value * 16 + d;
        }
    } else {
        // The magnitude may reach 2^31 only for a negative number.
        const uint64_t limit = negative ? 0x80000000u : 0x7FFFFFFFu;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9' || value * 10 + (c - u'0') > limit) break;
            value = value * 10 + (c - u'0');
        }
    }
    if (i == firstDigit || i != n) return std::nullopt;
    const uint32_t bits = static_cast<uint32_t>(value);
    return negative ? 0u - bits : bits;
}

// "#RRGGBB" (opaque) or "#AARRGGBB", the web's and the colour pickers' form.
std::optional<uint32_t> HashColourFromText(const QString& text) {
    if (!text.startsWith(u'#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    uint32_t value = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int d = HexDigit(text[i].unicode());
        if (d < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return text.size() == 7 ? 0xFF000000u | value : value;
}

// An SVG colour name ("red", "SaddleBrown", "transparent"), as QColor knows them. Letters only,
// so no blank or other character slips through a looser match.
std::optional<uint32_t> SvgColourFromText(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    for (const QChar c : text)
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return std::nullopt;
    if (!QColor::isValidColorName(text)) return std::nullopt;
    return QColor::fromString(text).rgba();
}

}  // namespace

std::optional<uint32_t> ColourFromText(const QString& text) {
    for (const NamedColour& c : kNamedColours) {
        if (EqualsIgnoringAsciiCase(text, c.name)) return c.value;
    }
    if (const std::optional<uint32_t> value = IntegerFromText(text)) return value;
    if (const std::optional<uint32_t> value = HashColourFromText(text)) return value;
    return SvgColourFromText(text);
}

QString ColourText(uint32_t argb) {
    return QStringLiteral("$%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}
