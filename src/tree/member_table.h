// SPDX-License-Identifier: GPL-3.0-or-later
// Every member of the tree parameters and the appearance settings, described once: its name,
// where it lives, its kind, what the window's panel offers for it, its settings key, whether a
// recipe carries it and a few words on what it means. The recipe text, the settings keys, the
// renderer's --set, --list and --help, the panel's track bars and TreeParameters' comparison
// are all made from this table, so a new member is one row here and its declaration.
//
// The table holds no values: a member's default is the one its declaration gives
// (tree_parameters.h, application_settings.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

struct MemberInfo {
    enum class Kind { Integer, Boolean, Number, Colour };
    /// Which control of the panel sets the member.
    enum class Control {
        TrackBar,  ///< a track bar: a position from low to high, the member position / scale
        Growth,    ///< the grow and shrink buttons (and presets and slots): from 0 up to MaxNB
        Choice,    ///< a group of radio buttons, one for each value from low to high
        CheckBox,  ///< 0 or 1
        None,      ///< no control: only the store, a recipe or --set supply it; any value
    };
    /// Where the member lives: one of the tree parameters or one of the appearance settings.
    using Field =
        std::variant<int32_t TreeParameters::*, bool TreeParameters::*, Extended TreeParameters::*,
                     int32_t ApplicationSettings::*, Colour ApplicationSettings::*>;

    const char* name;  ///< as the member, --set and a recipe spell it: "TW", "LFOn", "TrColor"
    Field field;
    Kind kind;
    Control control;
    /// The control's range in its own units (track bar positions, radio values); the member
    /// takes position / scale. Only for TrackBar and Choice.
    int32_t low = 0;
    int32_t high = 0;
    int32_t scale = 1;
    /// The key the settings store keeps the member under at start-up and close ("Sylvanor.
    /// TreeWidth"); a slot keeps a tree parameter under its prefix and the same key.
    const char* settingsKey = nullptr;
    /// Whether a picture's recipe carries it: everything that decides a drawing does; the level
    /// limit only bounds growing in the window.
    bool inRecipe = true;
    const char* meaning = "";  ///< a few English words, for --help and --list

    bool isTreeParameter() const { return field.index() < 3; }
};

/// Every member: the fifteen tree parameters and then the appearance settings, each group in
/// the order its struct declares them.
const std::vector<MemberInfo>& MemberTable();

/// The member called name (case matters), or nullptr.
const MemberInfo* FindMember(std::string_view name);

/// The kind's name as --list shows it: "integer", "boolean", "number", "colour".
const char* KindName(MemberInfo::Kind kind);

/// What the panel offers, in words: "1 to 60", "0.5 to 1.5", "0 or 1", "0 to MaxNB", "any" for
/// an integer no control sets, "colour" for a colour.
std::string RangeText(const MemberInfo& member);

/// Whether the panel can show the member's value in params: a track bar's or a radio group's
/// range, 0 or 1 for a check box; always for the level count and for what no control sets.
bool WithinPanelRange(const MemberInfo& member, const TreeParameters& params);

/// The track-bar position that shows a track-bar member's value: the member times scale,
/// unrounded (GR 0.87 gives 870, TW 20 gives 20).
Extended BarPosition(const MemberInfo& member, const TreeParameters& params);

/// What a track-bar position gives the member: an integer member the nearest integer (halves
/// to even), GR the position / 1000 unrounded.
void SetFromBarPosition(const MemberInfo& member, Extended position, TreeParameters& params);

/// The struct a member pointer points into.
template <typename>
struct MemberOwner;
template <typename T, typename Owner>
struct MemberOwner<T Owner::*> {
    using type = Owner;
};

/// Calls f with a reference to the member's value (int32_t&, bool&, Extended& or Colour&,
/// const where params and settings are), in params or in settings as the member lives; returns
/// what f returns, which must be one type for every kind.
template <typename Params, typename Settings, typename F>
decltype(auto) WithMember(const MemberInfo& member, Params& params, Settings& settings, F&& f) {
    return std::visit(
        [&](auto pointer) -> decltype(auto) {
            if constexpr (std::is_same_v<typename MemberOwner<decltype(pointer)>::type,
                                         TreeParameters>) {
                return f(params.*pointer);
            } else {
                return f(settings.*pointer);
            }
        },
        member.field);
}
