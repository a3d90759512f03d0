// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/member_assignment.h"

#include <gtest/gtest.h>

TEST(AssignMember, ReadsEachKindOfMember) {
    TreeParameters p;
    ApplicationSettings s;
    // An empty string means accepted; integer members take negative numbers.
    EXPECT_EQ(AssignMember("TW", "-7", p, s), "");
    EXPECT_EQ(p.TW, -7);
    EXPECT_EQ(AssignMember("WB", "true", p, s), "");
    EXPECT_TRUE(p.WB);
    // Booleans take 0 as well as true.
    EXPECT_EQ(AssignMember("WB", "0", p, s), "");
    EXPECT_FALSE(p.WB);
    // 2147483647, the largest 32-bit int, is still accepted.
    EXPECT_EQ(AssignMember("MaxNB", "2147483647", p, s), "");
    EXPECT_EQ(s.MaxNB, 2147483647);
    // $-hex is read as 32 bits and stored signed: 0xFF000000 is 4278190080, and minus 2^32 that is
    // -16777216.
    EXPECT_EQ(AssignMember("TrColor", "$FF000000", p, s), "");
    EXPECT_EQ(s.TrColor, -16777216);
    // A cl name stores red in the lowest byte, unlike the # forms below.
    EXPECT_EQ(AssignMember("CLf2dColor", "clRed", p, s), "");
    EXPECT_EQ(s.CLf2dColor, 0x000000FF);
    // #AARRGGBB keeps its alpha; a named colour such as red is opaque.
    EXPECT_EQ(AssignMember("LfColor", "#80FF0000", p, s), "");
    EXPECT_EQ(s.LfColor, colourFromArgb(0x80FF0000));
    EXPECT_EQ(AssignMember("LfColor", "red", p, s), "");
    EXPECT_EQ(s.LfColor, colourFromArgb(0xFFFF0000));
}

TEST(AssignMember, GrIsTheSameExtendedValueAsTheTrackBarsThousandths) {
    TreeParameters p;
    ApplicationSettings s;
    EXPECT_EQ(AssignMember("GR", "0.919", p, s), "");
    EXPECT_EQ(p.GR, Extended(919) / 1000);
}

TEST(AssignMember, RefusesWithoutChangingAnything) {
    TreeParameters p;
    ApplicationSettings s;
    // One past the int range, a fraction for an integer, nan and empty numbers, a boolean of 2, an
    // unknown colour and a name in the wrong case each give a message.
    for (const auto& [name, value] : {std::pair{"TW", "2147483648"},
                                      {"TW", "1.5"},
                                      {"GR", "nan"},
                                      {"GR", ""},
                                      {"LFOn", "2"},
                                      {"TrColor", "brownish"},
                                      {"tw", "3"}}) {
        EXPECT_NE(AssignMember(name, value, p, s), "") << name << "=" << value;
    }
    // The members still hold their defaults, so a refused value changes nothing.
    EXPECT_EQ(p.TW, 20);
    EXPECT_EQ(p.GR, ExtendedRatio(87, 100));
    EXPECT_EQ(s.TrColor, colourFromArgb(0xFF54300E));
}
