// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the settings store, spelled once. Start-up, close and the saved-tree slots take
// their keys, and the order in which they visit them, from here; nothing else spells a key.
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <variant>

#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

namespace setting_keys {

/// The main window's geometry in pixels.
inline constexpr char kWindowLeft[] = "Window.Left";
inline constexpr char kWindowTop[] = "Window.Top";
inline constexpr char kWindowWidth[] = "Window.Width";
inline constexpr char kWindowHeight[] = "Window.Height";

/// One tree parameter: its key and the member that holds it. The store keeps an integer member
/// as an integer, a boolean as a boolean and the rate GR as a 32-bit float.
struct TreeField {
    const char* key;
    std::variant<int32_t TreeParameters::*, bool TreeParameters::*, long double TreeParameters::*>
        member;
};

inline constexpr TreeField kTreeWidth{"Sylvanor.TreeWidth", &TreeParameters::TW};
inline constexpr TreeField kTreeLength{"Sylvanor.TreeLength", &TreeParameters::TL};
inline constexpr TreeField kBranchLength{"Sylvanor.BranchLength", &TreeParameters::BL};
inline constexpr TreeField kBranchWidth{"Sylvanor.BranchWidth", &TreeParameters::BW};
inline constexpr TreeField kGRate{"Sylvanor.GRate", &TreeParameters::GR};
inline constexpr TreeField kCenterBranchLength{"Sylvanor.CenterBranchLength", &TreeParameters::CBL};
inline constexpr TreeField kNumOfBranch{"Sylvanor.NumOfBranch", &TreeParameters::NB};
inline constexpr TreeField kLeaf{"Option.Leaf", &TreeParameters::LFOn};
inline constexpr TreeField kTypeOfLeaf{"Option.TypeOfLeaf", &TreeParameters::LT};
inline constexpr TreeField kBranchLengthVar{"Option.BranchLengthVar", &TreeParameters::BLVar};
inline constexpr TreeField kBranchWidthVar{"Option.BranchWidthVar", &TreeParameters::BWVar};
inline constexpr TreeField kRandomTree{"Option.RandomTree", &TreeParameters::RandDiv};
inline constexpr TreeField kNumberOfDivision{"Option.NumberOfDivision", &TreeParameters::ND};
inline constexpr TreeField kBranchDirection{"Option.BranchDirection", &TreeParameters::BDir};
inline constexpr TreeField kWindingBranch{"Option.WindingBranch", &TreeParameters::WB};

constexpr std::size_t kTreeFieldCount = 15;
using TreeFieldOrder = std::array<TreeField, kTreeFieldCount>;

/// The order in which start-up reads the tree parameters and close writes them back.
inline constexpr TreeFieldOrder kStartupOrder{kTreeWidth,
                                              kTreeLength,
                                              kBranchLength,
                                              kBranchWidth,
                                              kGRate,
                                              kCenterBranchLength,
                                              kNumOfBranch,
                                              kLeaf,
                                              kTypeOfLeaf,
                                              kBranchLengthVar,
                                              kBranchWidthVar,
                                              kRandomTree,
                                              kNumberOfDivision,
                                              kBranchDirection,
                                              kWindingBranch};

/// The order in which a slot is written: winding comes before division and direction.
inline constexpr TreeFieldOrder kSlotWriteOrder{
    kTreeWidth,          kTreeLength,  kBranchLength,  kBranchWidth,      kGRate,
    kCenterBranchLength, kNumOfBranch, kLeaf,          kTypeOfLeaf,       kBranchLengthVar,
    kBranchWidthVar,     kRandomTree,  kWindingBranch, kNumberOfDivision, kBranchDirection};

/// The order in which a slot is read back: the level count comes last.
inline constexpr TreeFieldOrder kSlotReadOrder{
    kTreeWidth,          kTreeLength,    kBranchLength,     kBranchWidth,     kGRate,
    kCenterBranchLength, kLeaf,          kTypeOfLeaf,       kBranchLengthVar, kBranchWidthVar,
    kRandomTree,         kWindingBranch, kNumberOfDivision, kBranchDirection, kNumOfBranch};

/// The appearance settings kept as integers. The application reads them and never writes them.
struct IntegerSettingField {
    const char* key;
    int32_t ApplicationSettings::*member;
};

inline constexpr IntegerSettingField kMaxNumOfBranch{"Application.MaxNumOfBranch",
                                                     &ApplicationSettings::MaxNB};
inline constexpr IntegerSettingField kLeafSize{"Application.LeafSize",
                                               &ApplicationSettings::LeafSize};
inline constexpr IntegerSettingField kDrawRange{"Application.DrawRange",
                                                &ApplicationSettings::DrawRange};

/// A colour kept as text, read-only like the other appearance settings.
struct ColourField {
    const char* key;
    Colour ApplicationSettings::*member;
};

/// The fourteen colours in the order start-up reads them.
inline constexpr std::array<ColourField, 14> kColours{{
    {"Application.TreeColor", &ApplicationSettings::TrColor},
    {"Application.TreeColorParam", &ApplicationSettings::ChgColor},
    {"Application.LeafColor", &ApplicationSettings::LfColor},
    {"Application.CenterLeafColor", &ApplicationSettings::CLfColor},
    {"Application.FlowerColor", &ApplicationSettings::FlColor},
    {"Application.CenterFlowerColor", &ApplicationSettings::CFlColor},
    {"Application.LeafColor2a", &ApplicationSettings::Lf2aColor},
    {"Application.CenterLeafColor2a", &ApplicationSettings::CLf2aColor},
    {"Application.LeafColor2b", &ApplicationSettings::Lf2bColor},
    {"Application.CenterLeafColor2b", &ApplicationSettings::CLf2bColor},
    {"Application.LeafColor2c", &ApplicationSettings::Lf2cColor},
    {"Application.CenterLeafColor2c", &ApplicationSettings::CLf2cColor},
    {"Application.LeafColor2d", &ApplicationSettings::Lf2dColor},
    {"Application.CenterLeafColor2d", &ApplicationSettings::CLf2dColor},
}};

/// How many saved-tree slots there are, numbered from 1.
inline constexpr int kSlotCount = 10;
/// A slot's prefix is this stem followed by the slot number in decimal.
inline constexpr char kSlotStem[] = "Memory";
/// The slot's second copy of the level count, written on every save and never read.
inline constexpr char kSlotLevelCopy[] = "NumOfBranch";
/// The slot's name, the text the user typed when saving.
inline constexpr char kSlotName[] = "Memo";

/// The key of `name` inside the slot with the given prefix: the prefix, a dot and the name, so
/// "Memory3" and "Sylvanor.GRate" give "Memory3.Sylvanor.GRate".
QString SlotKey(const QString& prefix, const char* name);

/// True for the keys of the tables above and the seventeen keys of each of the ten slots,
/// spelled exactly (keys are case-sensitive). A settings file holding any other key was not
/// written by this program, or was edited by hand into something it would not read as meant.
bool IsKnownKey(const QString& key);

}  // namespace setting_keys
