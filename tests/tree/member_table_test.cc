// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/member_table.h"

#include <gtest/gtest.h>

#include "tree/recipe_text.h"

namespace {

// Finds a member by its name; when the table has none, the failure is reported with the name that
// was asked for.
const MemberInfo& Member(const char* name) {
    const MemberInfo* m = FindMember(name);
    EXPECT_NE(m, nullptr) << name;
    return *m;
}

// Each row must be the one its own name finds and must have a settings key, and no tree parameter
// may come after the first row that is not one; the counts fix 15 tree parameters and 17 settings.
TEST(MemberTable, EveryMemberOnceWithAKeyAndTheTreeParametersFirst) {
    int treeParameters = 0;
    bool settingsBegun = false;
    for (const MemberInfo& m : MemberTable()) {
        EXPECT_EQ(FindMember(m.name), &m) << m.name;
        EXPECT_NE(m.settingsKey, nullptr) << m.name;
        if (m.isTreeParameter()) {
            EXPECT_FALSE(settingsBegun) << m.name;
            ++treeParameters;
        } else {
            settingsBegun = true;
        }
    }
    EXPECT_EQ(treeParameters, 15);
    EXPECT_EQ(MemberTable().size(), 15u + 17u);
    // Names are matched with their case, since TW is a member and tw is not.
    EXPECT_EQ(FindMember("tw"), nullptr);
}

TEST(MemberTable, RangesAsThePanelOffersThem) {
    const struct {
        const char* name;
        const char* range;
    } cases[] = {{"TW", "1 to 60"},    {"TL", "3 to 400"},   {"BL", "10 to 150"},
                 {"BW", "1 to 150"},   {"GR", "0.5 to 1.5"}, {"CBL", "10 to 300"},
                 {"NB", "0 to MaxNB"}, {"LT", "1 to 3"},     {"BDir", "0 to 2"},
                 {"WB", "0 or 1"},     {"MaxNB", "any"},     {"TrColor", "colour"}};
    for (const auto& c : cases) EXPECT_EQ(RangeText(Member(c.name)), c.range) << c.name;

    // The bounds are inclusive: TW takes 60 but not 61, GR takes 1.5 but not 0.4999, and NB is let
    // through at 999 whatever its range text says.
    TreeParameters p;
    p.TW = 60;
    EXPECT_TRUE(WithinPanelRange(Member("TW"), p));
    p.TW = 61;
    EXPECT_FALSE(WithinPanelRange(Member("TW"), p));
    p.GR = 1.5;
    EXPECT_TRUE(WithinPanelRange(Member("GR"), p));
    p.GR = ExtendedRatio(4999, 10000);
    EXPECT_FALSE(WithinPanelRange(Member("GR"), p));
    p.NB = 999;
    EXPECT_TRUE(WithinPanelRange(Member("NB"), p)) << "the level box shows any count";
    p.LT = 4;
    EXPECT_FALSE(WithinPanelRange(Member("LT"), p));
}

TEST(MemberTable, TrackBarPositionsAndBack) {
    TreeParameters p;
    // The defaults set the bar's positions: GR's 87/100 sits at 870 and TW at 20. Whole-number
    // members round halves to even (20.5 to 20, 25.5 to 26), while GR takes position / 1000 with
    // no rounding.
    EXPECT_EQ(BarPosition(Member("GR"), p), ExtendedRatio(87, 100) * 1000);
    EXPECT_EQ(BarPosition(Member("TW"), p), 20);
    SetFromBarPosition(Member("TW"), 20.5, p);
    EXPECT_EQ(p.TW, 20) << "halves to even";
    SetFromBarPosition(Member("CBL"), 25.5, p);
    EXPECT_EQ(p.CBL, 26);
    SetFromBarPosition(Member("GR"), ExtendedRatio(8734, 10), p);
    EXPECT_EQ(p.GR, ExtendedRatio(8734, 10) / 1000) << "unrounded";
}

TEST(MemberTable, EqualityComparesEveryTreeParameter) {
    const TreeParameters a;
    for (const MemberInfo& m : MemberTable()) {
        if (!m.isTreeParameter()) continue;
        TreeParameters b;
        ApplicationSettings unused;
        // Negating turns zero into 1 and anything else into 0, so the copy differs from the
        // default in that one member only.
        WithMember(m, b, unused, [](auto& value) { value = !value; });
        EXPECT_NE(a, b) << m.name;
    }
    EXPECT_EQ(a, TreeParameters{});
}

TEST(MemberTable, EveryMemberARecipeCarriesReadsBackAlone) {
    // One member changed at a time, so a row whose recipe key or field is wrong shows by name.
    for (const MemberInfo& m : MemberTable()) {
        if (!m.inRecipe) continue;
        PassRecipe written;
        // Booleans are flipped and numbers raised by 3, so each member moves off its default.
        WithMember(m, written.params, written.settings, [](auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>)
                value = !value;
            else
                value += 3;
        });
        PassRecipe read;
        // An empty result means the text read; the values, and the text written again from them,
        // must then match the original.
        ASSERT_FALSE(ReadRecipe(RecipeText(written), read)) << m.name;
        EXPECT_EQ(read.params, written.params) << m.name;
        EXPECT_EQ(RecipeText(read), RecipeText(written)) << m.name;
    }
}

}  // namespace
