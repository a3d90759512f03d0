// SPDX-License-Identifier: GPL-3.0-or-later
// The ten saved-tree slots, "Memory1" ... "Memory10", kept in the settings store beside the
// ordinary keys.
#pragma once

#include <QString>
#include <array>

#include "store/setting_keys.h"
#include "store/settings_store.h"
#include "tree/tree_parameters.h"

using setting_keys::kSlotCount;

/// "Memory1" ... "Memory10", without leading zeros. n from 1 to 10.
QString SlotPrefix(int n);

/// Writes the seventeen keys of the slot with the given prefix (the level count twice, the
/// name last), then synchronizes.
void WriteIniFile(SettingsStore& store, const QString& prefix, const TreeParameters& params,
                  const QString& name);

/// Reads fifteen keys of the slot into params, the level count last; no defaults, no range
/// checks: a missing key loads 0, false or 0.0.
void ReadUserParam(SettingsStore& store, const QString& prefix, TreeParameters& params);

/// The ten slot names, slot 1 first.
using SlotNames = std::array<QString, kSlotCount>;

/// The ten slot names; a slot without a name key gives the empty text.
SlotNames LoadSlotNames(SettingsStore& store);

/// Stores the names that differ from `asLoaded`, the names as they were read when the caller
/// began to change them: a non-empty name is written to its slot's name key, an empty one
/// removes the key. Then synchronizes. A name the caller did not change is left as the store
/// has it by now, so another window that saved or cleared that slot meanwhile keeps its change;
/// only an unchanged empty row whose key the store still holds empty loses that key.
void StoreSlotNames(SettingsStore& store, const SlotNames& asLoaded, const SlotNames& names);
