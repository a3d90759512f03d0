// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/member_table.h"

#include "store/colour_text.h"

namespace {

using Kind = MemberInfo::Kind;
using P = TreeParameters;
using S = ApplicationSettings;

// Each row ties a spelled name to a pointer to member, and the pointer's type picks the Field
// alternative. Kind is given separately and has to agree with that type: GR points at a long
// double, so it is Number. TreeParameters rows come first, then ApplicationSettings rows.
std::vector<MemberInfo> MakeTable() {
    return {
        {"TW", &P::TW, Kind::Integer, "1 to 60", "trunk thickness in pixels"},
        {"TL", &P::TL, Kind::Integer, "3 to 400", "trunk length in pixels"},
        {"BL", &P::BL, Kind::Integer, "10 to 150", "side branch length, % of the branch below"},
        {"BW", &P::BW, Kind::Integer, "1 to 150", "spread angle of the branches in degrees"},
        {"GR", &P::GR, Kind::Number, "0.5 to 1.5", "factor on the spread angle per level"},
        {"CBL", &P::CBL, Kind::Integer, "10 to 300", "middle branch length, % of a side branch"},
        {"NB", &P::NB, Kind::Integer, "0 to MaxNB", "levels above the trunk (0 draws nothing)"},
        {"LFOn", &P::LFOn, Kind::Boolean, "0 or 1", "leaves or flowers on the last level"},
        {"LT", &P::LT, Kind::Integer, "1 to 3", "1 green leaves, 2 flowers, 3 autumn leaves"},
        {"BLVar", &P::BLVar, Kind::Boolean, "0 or 1", "length fluctuation"},
        {"BWVar", &P::BWVar, Kind::Boolean, "0 or 1", "spread fluctuation"},
        {"RandDiv", &P::RandDiv, Kind::Boolean, "0 or 1", "branches sometimes break"},
        {"WB", &P::WB, Kind::Boolean, "0 or 1", "branches wind"},
        {"ND", &P::ND, Kind::Integer, "1 to 3",
         "1 left and right alternating, 2 two branches, 3 three"},
        {"BDir", &P::BDir, Kind::Integer, "0 to 2", "0 normal, 1 branches bend up, 2 down"},
        {"MaxNB", &S::MaxNB, Kind::Integer, "any", "level limit for growing (three branches: -5)"},
        {"LeafSize", &S::LeafSize, Kind::Integer, "any", "radius of a leaf's outline in pixels"},
        {"DrawRange", &S::DrawRange, Kind::Integer, "any",
         "margin around the picture where branches still grow"},
        {"TrColor", &S::TrColor, Kind::Colour, "colour", "trunk colour"},
        {"ChgColor", &S::ChgColor, Kind::Colour, "colour", "added to the branch colour per level"},
        {"FlColor", &S::FlColor, Kind::Colour, "colour", "flower outline"},
        {"CFlColor", &S::CFlColor, Kind::Colour, "colour", "flower disc"},
        {"LfColor", &S::LfColor, Kind::Colour, "colour", "green leaf outline"},
        {"CLfColor", &S::CLfColor, Kind::Colour, "colour", "green leaf disc"},
        {"Lf2aColor", &S::Lf2aColor, Kind::Colour, "colour", "autumn leaf outline, first kind"},
        {"CLf2aColor", &S::CLf2aColor, Kind::Colour, "colour", "autumn leaf disc, first kind"},
        {"Lf2bColor", &S::Lf2bColor, Kind::Colour, "colour", "autumn leaf outline, second kind"},
        {"CLf2bColor", &S::CLf2bColor, Kind::Colour, "colour", "autumn leaf disc, second kind"},
        {"Lf2cColor", &S::Lf2cColor, Kind::Colour, "colour", "autumn leaf outline, third kind"},
        {"CLf2cColor", &S::CLf2cColor, Kind::Colour, "colour", "autumn leaf disc, third kind"},
        {"Lf2dColor", &S::Lf2dColor, Kind::Colour, "colour", "autumn leaf outline, fourth kind"},
        {"CLf2dColor", &S::CLf2dColor, Kind::Colour, "colour", "autumn leaf disc, fourth kind"},
    };
}

// Dispatches on the pointer-to-member type, so each overload knows whether to read from p or s.
// There is one overload per Field alternative, so std::visit compiles only while every alternative
// is covered.
struct ValueText {
    const TreeParameters& p;
    const ApplicationSettings& s;
    QString operator()(int32_t P::*m) const { return QString::number(p.*m); }
    QString operator()(bool P::*m) const {
        return p.*m ? QStringLiteral("1") : QStringLiteral("0");
    }
    // The long double is narrowed to double and printed with six significant digits by default.
    QString operator()(long double P::*m) const {
        return QString::number(static_cast<double>(p.*m));
    }
    QString operator()(int32_t S::*m) const { return QString::number(s.*m); }
    QString operator()(Colour S::*m) const { return ColourText(argbOf(s.*m)); }
};

}  // namespace

// Built once, on the first call, as a function-local static. The reference and the pointers
// FindMember returns into it stay valid for the rest of the run.
const std::vector<MemberInfo>& MemberTable() {
    static const std::vector<MemberInfo> table = MakeTable();
    return table;
}

// A linear search that compares exactly: "tw" finds nothing, and the first row with a matching
// name wins.
const MemberInfo* FindMember(const QString& name) {
    for (const MemberInfo& m : MemberTable())
        if (name == QLatin1String(m.name)) return &m;
    return nullptr;
}

// The switch names all four kinds. The empty text is returned only for a value outside the
// enumerators, such as an integer cast to Kind.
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
    return "";
}

// The member's Field variant picks the ValueText overload.
QString MemberValueText(const MemberInfo& member, const TreeParameters& params,
                        const ApplicationSettings& settings) {
    return std::visit(ValueText{params, settings}, member.field);
}
