// SPDX-License-Identifier: GPL-3.0-or-later
// The members of the tree parameters and appearance settings that the renderer's --set reaches:
// their names, kinds, the range the window's panel offers and what each one means. --set,
// --help and --list all read this one table.
#pragma once

#include <QString>
#include <variant>
#include <vector>

#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

struct MemberInfo {
    enum class Kind { Integer, Boolean, Number, Colour };
    /// Where the member lives: one of the tree parameters or one of the appearance settings.
    using Field = std::variant<int32_t TreeParameters::*, bool TreeParameters::*,
                               long double TreeParameters::*, int32_t ApplicationSettings::*,
                               Colour ApplicationSettings::*>;

    const char* name;  ///< as --set spells it: "TW", "LFOn", "TrColor"
    Field field;
    Kind kind;
    const char* range;    ///< what the window offers, in words ("1 to 60"); --set takes more
    const char* meaning;  ///< a few words for --help and --list
};

/// Every member in the order the parameters and settings declare them.
const std::vector<MemberInfo>& MemberTable();

/// The member called name (case matters), or nullptr.
const MemberInfo* FindMember(const QString& name);

/// The kind's name as --list shows it: "integer", "boolean", "number", "colour".
const char* KindName(MemberInfo::Kind kind);

/// The member's value as text in the form --set takes it ("20", "0.87", "1", "$FF54300E").
QString MemberValueText(const MemberInfo& member, const TreeParameters& params,
                        const ApplicationSettings& settings);
