// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/member_table.h"

#include "tree/extended.h"

namespace {

using Kind = MemberInfo::Kind;
using Control = MemberInfo::Control;
using P = TreeParameters;
using S = ApplicationSettings;

/// A member set by a track bar from low to high; the member is the position / scale.
template <typename T>
MemberInfo Bar(const char* name, T P::*field, int32_t low, int32_t high, int32_t scale,
               const char* key, const char* meaning) {
    // Only an Extended field is a Number. Every other field passed here is an int32_t and becomes
    // an Integer, whose track-bar position is rounded when it is set.
    const Kind kind = std::is_same_v<T, Extended> ? Kind::Number : Kind::Integer;
    // The initializer follows MemberInfo's declaration order: name, field, kind, control, low,
    // high, scale, settings key, inRecipe, meaning. Every track-bar member goes into a recipe.
    return {name, field, kind, Control::TrackBar, low, high, scale, key, true, meaning};
}

/// A member set by a group of radio buttons, one per value from low to high.
MemberInfo Choice(const char* name, int32_t P::*field, int32_t low, int32_t high, const char* key,
                  const char* meaning) {
    // The scale is 1, so each radio value is the member's value itself. With low 1 and high 3, for
    // example, the member takes 1, 2 or 3.
    return {name, field, Kind::Integer, Control::Choice, low, high, 1, key, true, meaning};
}

// A check box always spans 0 to 1 at scale 1, which is what RangeText and WithinPanelRange report
// for it.
MemberInfo CheckBox(const char* name, bool P::*field, const char* key, const char* meaning) {
    return {name, field, Kind::Boolean, Control::CheckBox, 0, 1, 1, key, true, meaning};
}

/// An appearance setting: no control sets it.
template <typename T>
MemberInfo Stored(const char* name, T S::*field, const char* key, const char* meaning,
                  bool inRecipe = true) {
    // A Colour field becomes Kind::Colour and an int32_t field becomes Integer. With Control::None
    // the low and high of 0 are never read, and RangeText gives "colour" or "any".
    const Kind kind = std::is_same_v<T, Colour> ? Kind::Colour : Kind::Integer;
    return {name, field, kind, Control::None, 0, 0, 1, key, inRecipe, meaning};
}

// clang-format off
std::vector<MemberInfo> MakeTable() {
    // The rows come back in this order from MemberTable. FindMember returns the first row with a
    // matching name, so a repeated name would hide the later row. NB is spelled out by hand
    // because its Growth control takes no range.
    return {
        Bar("TW", &P::TW, 1, 60, 1, "Sylvanor.TreeWidth", "trunk thickness in pixels"),
        Bar("TL", &P::TL, 3, 400, 1, "Sylvanor.TreeLength", "trunk length in pixels"),
        Bar("BL", &P::BL, 10, 150, 1, "Sylvanor.BranchLength",
            "side branch length, % of the branch below"),
        Bar("BW", &P::BW, 1, 150, 1, "Sylvanor.BranchWidth",
            "spread angle of the branches in degrees"),
        Bar("GR", &P::GR, 500, 1500, 1000, "Sylvanor.GRate", "factor on the spread angle per level"),
        Bar("CBL", &P::CBL, 10, 300, 1, "Sylvanor.CenterBranchLength",
            "middle branch length, % of a side branch"),
        {"NB", &P::NB, Kind::Integer, Control::Growth, 0, 0, 1, "Sylvanor.NumOfBranch", true,
         "levels above the trunk (0 draws nothing)"},
        CheckBox("LFOn", &P::LFOn, "Option.Leaf", "leaves or flowers on the last level"),
        Choice("LT", &P::LT, 1, 3, "Option.TypeOfLeaf",
               "1 green leaves, 2 flowers, 3 autumn leaves"),
        CheckBox("BLVar", &P::BLVar, "Option.BranchLengthVar", "length fluctuation"),
        CheckBox("BWVar", &P::BWVar, "Option.BranchWidthVar", "spread fluctuation"),
        CheckBox("RandDiv", &P::RandDiv, "Option.RandomTree", "branches sometimes break"),
        CheckBox("WB", &P::WB, "Option.WindingBranch", "branches wind"),
        Choice("ND", &P::ND, 1, 3, "Option.NumberOfDivision",
               "1 left and right alternating, 2 two branches, 3 three"),
        Choice("BDir", &P::BDir, 0, 2, "Option.BranchDirection",
               "0 normal, 1 branches bend up, 2 down"),
        Stored("MaxNB", &S::MaxNB, "Application.MaxNumOfBranch",
               "level limit for growing (three branches: -5)", false),
        Stored("LeafSize", &S::LeafSize, "Application.LeafSize",
               "radius of a leaf's outline in pixels"),
        Stored("DrawRange", &S::DrawRange, "Application.DrawRange",
               "margin around the picture where branches still grow"),
        Stored("TrColor", &S::TrColor, "Application.TreeColor", "trunk colour"),
        Stored("ChgColor", &S::ChgColor, "Application.TreeColorParam",
               "added to the branch colour per level"),
        Stored("FlColor", &S::FlColor, "Application.FlowerColor", "flower outline"),
        Stored("CFlColor", &S::CFlColor, "Application.CenterFlowerColor", "flower disc"),
        Stored("LfColor", &S::LfColor, "Application.LeafColor", "green leaf outline"),
        Stored("CLfColor", &S::CLfColor, "Application.CenterLeafColor", "green leaf disc"),
        Stored("Lf2aColor", &S::Lf2aColor, "Application.LeafColor2a",
               "autumn leaf outline, first kind"),
        Stored("CLf2aColor", &S::CLf2aColor, "Application.CenterLeafColor2a",
               "autumn leaf disc, first kind"),
        Stored("Lf2bColor", &S::Lf2bColor, "Application.LeafColor2b",
               "autumn leaf outline, second kind"),
        Stored("CLf2bColor", &S::CLf2bColor, "Application.CenterLeafColor2b",
               "autumn leaf disc, second kind"),
        Stored("Lf2cColor", &S::Lf2cColor, "Application.LeafColor2c",
               "autumn leaf outline, third kind"),
        Stored("CLf2cColor", &S::CLf2cColor, "Application.CenterLeafColor2c",
               "autumn leaf disc, third kind"),
        Stored("Lf2dColor", &S::Lf2dColor, "Application.LeafColor2d",
               "autumn leaf outline, fourth kind"),
        Stored("CLf2dColor", &S::CLf2dColor, "Application.CenterLeafColor2d",
               "autumn leaf disc, fourth kind"),
    };
}
// clang-format on

/// A control unit as the member's units: 500 thousandths give "0.5".
std::string InMemberUnits(int32_t position, int32_t scale) {
    // At scale 1 the position is already in member units, so 60 gives "60".
    if (scale == 1) return std::to_string(position);
    // std::to_string of a double writes six decimals. For example, 500 / 1000 gives "0.500000",
    // and the loops below trim it to "0.5". 1000 / 1000 gives "1.000000", which becomes "1." and
    // then "1".
    std::string text = std::to_string(static_cast<double>(position) / scale);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

}  // namespace

const std::vector<MemberInfo>& MemberTable() {
    // The table is built once, on the first call, so the references that FindMember and callers
    // keep stay valid until the program ends.
    static const std::vector<MemberInfo> table = MakeTable();
    return table;
}

const MemberInfo* FindMember(std::string_view name) {
    // The search is linear and compares exact, case-sensitive text, so "tw" finds nothing.
    for (const MemberInfo& m : MemberTable())
        if (name == m.name) return &m;
    return nullptr;
}

const char* KindName(MemberInfo::Kind kind) {
    switch (kind) {
        case Kind::Integer:
            return "integer";
        case Kind::Boolean:
            return "boolean";
        case Kind::Number:
            return "number";
        case Kind::Colour:
            return "colour";
    }
    // This is reached only for a value outside the four enumerators.
    return "";
}

std::string RangeText(const MemberInfo& m) {
    // The range is shown in member units, so GR's 500 and 1000 at scale 1000 give "0.5 to 1.5".
    switch (m.control) {
        case Control::TrackBar:
        case Control::Choice:
            return InMemberUnits(m.low, m.scale) + " to " + InMemberUnits(m.high, m.scale);
        case Control::CheckBox:
            return "0 or 1";
        case Control::Growth:
            return "0 to MaxNB";
        case Control::None:
            break;
    }
    // What no control sets has no range to show.
    return m.kind == Kind::Colour ? "colour" : "any";
}

bool WithinPanelRange(const MemberInfo& m, const TreeParameters& params) {
    // A check box's bool is always 0 or 1. Growth and None members are not checked here.
    if (m.control != Control::TrackBar && m.control != Control::Choice) return true;
    // WithMember needs a settings reference. This default one is read only if the member lived in
    // the settings.
    const ApplicationSettings unused;
    return WithMember(m, params, unused, [&](const auto& value) {
        // The value is scaled in Extended and not rounded. For example, GR 0.4995 gives 499.5,
        // which is below 500 and so outside the panel's range.
        const Extended position = static_cast<Extended>(value) * m.scale;
        return m.low <= position && position <= m.high;
    });
}

Extended BarPosition(const MemberInfo& m, const TreeParameters& params) {
    // WithMember needs a settings reference. This default one is read only if the member lived in
    // the settings.
    const ApplicationSettings unused;
    return WithMember(m, params, unused,
                      [&](const auto& value) { return static_cast<Extended>(value) * m.scale; });
}

void SetFromBarPosition(const MemberInfo& m, Extended position, TreeParameters& params) {
    ApplicationSettings unused;
    // Only Extended and int32_t members are written. A bool or Colour member is left unchanged.
    WithMember(m, params, unused, [&](auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Extended>) {
            // GR takes the position divided by 1000 exactly, so 870 gives 0.87 at Extended
            // precision.
            value = position / m.scale;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            // The quotient is rounded to the nearest integer with halves to even. For example,
            // position 20.5 at scale 1 gives 20, and 21.5 gives 22.
            value = static_cast<int32_t>(Round(position / m.scale));
        }
    });
}

// Only tree parameters are compared, each with its own type's ==. Appearance settings count as
// equal, so two recipes that differ only in colours compare equal.
bool operator==(const TreeParameters& a, const TreeParameters& b) {
    for (const MemberInfo& m : MemberTable()) {
        const bool same = std::visit(
            [&](auto pointer) {
                if constexpr (std::is_same_v<typename MemberOwner<decltype(pointer)>::type,
                                             TreeParameters>) {
                    return a.*pointer == b.*pointer;
                } else {
                    return true;
                }
            },
            m.field);
        // The comparison stops at the first member that differs.
        if (!same) return false;
    }
    return true;
}
