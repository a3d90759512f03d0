// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/memory_slots.h"

#include "store/setting_keys.h"
#include "store/tree_field_io.h"

using namespace setting_keys;

// Writes and reads saved-tree slots and their names in the settings store, each key being the
// slot's prefix, a dot and a member's settings key. Writing and reading take their member orders
// from setting_keys, so the level count is read after the other fields. WriteIniFile and
// StoreSlotNames finish with synchronize, and StoreSlotNames needs the names that LoadSlotNames
// gave as its asLoaded.
QString SlotPrefix(int n) { return QLatin1String(kSlotStem) + QString::number(n); }

void WriteIniFile(SettingsStore& store, const QString& prefix, const TreeParameters& params,
                  const QString& name) {
    for (const MemberInfo* member : SlotWriteOrder()) {
        WriteTreeField(store, SlotKey(prefix, member->settingsKey), *member, params);
    }
    // A second copy of the level count, kept beside the one the field loop wrote.
    store.setInteger(params.NB, SlotKey(prefix, kSlotLevelCopy));
    store.setObject(name, SlotKey(prefix, kSlotName));
    store.synchronize();
}

void ReadUserParam(SettingsStore& store, const QString& prefix, TreeParameters& params) {
    for (const MemberInfo* member : SlotReadOrder()) {
        ReadTreeField(store, SlotKey(prefix, member->settingsKey), *member, params);
    }
}

SlotNames LoadSlotNames(SettingsStore& store) {
    SlotNames names;
    for (int n = 1; n <= kSlotCount; ++n) {
        // An absent key and an empty name both give the empty text, and StoreSlotNames relies on
        // this when it compares with asLoaded.
        names[n - 1] = store.stringForKey(SlotKey(SlotPrefix(n), kSlotName)).value_or(QString());
    }
    return names;
}

void StoreSlotNames(SettingsStore& store, const SlotNames& asLoaded, const SlotNames& names) {
    for (int n = 1; n <= kSlotCount; ++n) {
        const QString key = SlotKey(SlotPrefix(n), kSlotName);
        if (names[n - 1] == asLoaded[n - 1]) {
            // An empty row leaves no key, also one the file held empty; a name that another
            // window saved meanwhile is not this row's to remove.
            if (names[n - 1].isEmpty() && store.stringForKey(key) == QString())
                store.removeObjectForKey(key);
            continue;
        }
        if (names[n - 1].isEmpty()) {
            store.removeObjectForKey(key);
        } else {
            store.setObject(names[n - 1], key);
        }
    }
    store.synchronize();
}
