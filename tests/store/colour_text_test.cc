// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/colour_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

namespace {

// All 52 identifiers, as the framework defines them (blue in the low byte).
const std::vector<std::pair<const char*, uint32_t>> kIdentifiers{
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
};

// Each identifier has to resolve in its own spelling and also fully upper- and lower-cased, so the
// lookup folds ASCII case. The name is streamed after each check, so a failure shows which
// identifier broke.
TEST(ColourFromText, EveryIdentifierInAnyAsciiCase) {
    // Checking the size first means a lost table line fails here, instead of the loop quietly
    // running over fewer names.
    ASSERT_EQ(kIdentifiers.size(), 52u);
    for (const auto& [name, value] : kIdentifiers) {
        const QString text = QString::fromLatin1(name);
        EXPECT_EQ(ColourFromText(text), value) << name;
        EXPECT_EQ(ColourFromText(text.toUpper()), value) << name;
        EXPECT_EQ(ColourFromText(text.toLower()), value) << name;
    }
}

// Pairs a UTF-16 input with its expected value; std::nullopt means ColourFromText must reject the
// text outright.
struct Case {
    const char16_t* text;
    std::optional<uint32_t> expected;
};

// Worked sign example: "-16777216" negates 0x01000000 modulo 2^32, and 0x100000000 - 0x01000000
// gives 0xFF000000; "-$1" likewise gives 0xFFFFFFFF. Decimal is bounded by the signed range, so
// "4294967295" is rejected although it fits 32 unsigned bits. Leading spaces are accepted before a
// number, as "   $FF000000" shows. They are rejected before an identifier or a "#" form, and a tab
// is rejected everywhere. Trailing characters are never accepted.
TEST(ColourFromText, NumbersAndErrors) {
    const std::vector<Case> cases{
        // The stored form and its spellings.
        {u"$FF54300E", 0xFF54300E},
        {u"$ff54300e", 0xFF54300E},
        {u"0xFF54300E", 0xFF54300E},
        {u"0XFF54300E", 0xFF54300E},
        {u"xFF54300E", 0xFF54300E},
        {u"XFF54300E", 0xFF54300E},
        {u"$00060404", 0x00060404},
        {u"$0", 0},
        {u"$000000001", 1},  // leading zeros never overflow
        // Decimal within the signed 32-bit range; a sign negates modulo 2^32.
        {u"-16777216", 0xFF000000},
        {u"0", 0},
        {u"+5", 5},
        {u"2147483647", 0x7FFFFFFF},
        {u"-2147483648", 0x80000000},
        {u"-$1", 0xFFFFFFFF},
        {u"   $FF000000", 0xFF000000},
        // Errors: left-over characters, no digits, values beyond 32 bits.
        {u"$FF000000 ", std::nullopt},
        {u"$100000000", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"4294967295", std::nullopt},
        {u"-2147483649", std::nullopt},
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"$", std::nullopt},
        {u"0x", std::nullopt},
        {u"x", std::nullopt},
        {u"-", std::nullopt},
        {u"$-1", std::nullopt},
        {u"--1", std::nullopt},
        {u"12a", std::nullopt},
        {u"FF54300E", std::nullopt},
        {u"\t5", std::nullopt},
        {u"1 2", std::nullopt},
        {u"１２", std::nullopt},  // full-width digits are not digits here
        {u" clRed", std::nullopt},
        {u"clRed ", std::nullopt},
        {u"clReds", std::nullopt},
        {u"clBlac\u212A", std::nullopt},  // the Kelvin sign folds to "k" only outside A to Z
        // The forms known from elsewhere, tried last: "#RRGGBB" is opaque, "#AARRGGBB" keeps
        // its alpha, and SVG names in any letter case.
        {u"#FF54300E", 0xFF54300E},
        {u"#54300e", 0xFF54300E},
        {u"#0054300E", 0x0054300E},
        {u"red", 0xFFFF0000},
        {u"SaddleBrown", 0xFF8B4513},
        {u"transparent", 0x00000000},
        {u"#54300", std::nullopt},
        {u"#54300E0", std::nullopt},
        {u"#GG300E", std::nullopt},
        {u" #54300E", std::nullopt},
        {u"#54300E ", std::nullopt},
        {u"red ", std::nullopt},
        {u"dark red", std::nullopt},
        {u"brownish", std::nullopt},
    };
    for (const Case& c : cases) {
        // fromUtf16 keeps the full-width digits and the Kelvin sign as non-ASCII characters, so
        // ColourFromText sees them as written. The text is echoed to name a failing case.
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(ColourFromText(text), c.expected) << text.toStdString();
    }
}

// The written form is "$" followed by exactly eight upper-case hex digits, zero-padded as
// 0x00060404 shows. The last check proves ColourFromText reads that form back to the same value.
TEST(ColourText, DollarAndEightUpperCaseDigits) {
    EXPECT_EQ(ColourText(0xFF54300E), QStringLiteral("$FF54300E"));
    EXPECT_EQ(ColourText(0x00060404), QStringLiteral("$00060404"));
    EXPECT_EQ(ColourFromText(ColourText(0xEEF01A02)), 0xEEF01A02u);
}

}  // namespace
