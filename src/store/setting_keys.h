// SPDX-License-Identifier: GPL-3.0-or-later
// Every key of the settings store, spelled once. Start-up, close and the saved-tree slots take
// their keys, and the order in which they visit them, from here; nothing else spells a key.
#pragma once

#include <QString>
#include <vector>

#include "tree/member_table.h"

namespace setting_keys {

/// The main window's geometry in pixels.
inline constexpr char kWindowLeft[] = "Window.Left";
inline constexpr char kWindowTop[] = "Window.Top";
inline constexpr char kWindowWidth[] = "Window.Width";
inline constexpr char kWindowHeight[] = "Window.Height";

/// The members kept in the store, in an order the store visits them. Each member's key is its
/// settingsKey (tree/member_table.h); the store keeps an integer member as an integer, a
/// boolean as a boolean, GR as a 32-bit float and a colour as its text.
using MemberOrder = std::vector<const MemberInfo*>;

/// The tree parameters in the order start-up reads them and close writes them back: the
/// table's, with winding after division and direction.
const MemberOrder& StartupOrder();

/// The order in which a slot is written: the table's, winding before division and direction.
const MemberOrder& SlotWriteOrder();

/// The order in which a slot is read back: the level count comes last.
const MemberOrder& SlotReadOrder();

/// The appearance settings, which the application reads and never writes, in the order
/// start-up reads them.
const MemberOrder& AppearanceOrder();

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

}  // namespace setting_keys
