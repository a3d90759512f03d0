// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing one member through the store with the operation its kind asks for;
// start-up, close and the slots share it so that a member is stored alike everywhere.
#pragma once

#include <QString>

#include "store/settings_store.h"
#include "tree/member_table.h"

/// Reads the value under `key` into the tree parameter `member` of `params`: integerForKey for
/// an integer, boolForKey for a boolean, floatForKey widened to extended precision for GR. No
/// default: a missing key gives 0, false or 0.0.
void ReadTreeField(SettingsStore& store, const QString& key, const MemberInfo& member,
                   TreeParameters& params);

/// Writes the tree parameter `member` of `params` under `key`: GR rounded to the nearest 32-bit
/// float.
void WriteTreeField(SettingsStore& store, const QString& key, const MemberInfo& member,
                    const TreeParameters& params);

/// Replaces a member that reads as zero (GR: exactly 0.0) with its start-up default, the
/// member's value in a default-constructed TreeParameters. A member whose default is 0 or false
/// is left as it is.
void ApplyStartupDefault(const MemberInfo& member, TreeParameters& params);
