// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/setting_keys.h"

#include <QSet>

namespace setting_keys {

QString SlotKey(const QString& prefix, const char* name) {
    return prefix + QLatin1Char('.') + QLatin1String(name);
}

namespace {

QSet<QString> EveryKey() {
    QSet<QString> keys;
    for (const char* key : {kWindowLeft, kWindowTop, kWindowWidth, kWindowHeight}) {
        keys.insert(QLatin1String(key));
    }
    for (const TreeField& field : kStartupOrder) keys.insert(QLatin1String(field.key));
    for (const IntegerSettingField& field : {kMaxNumOfBranch, kLeafSize, kDrawRange}) {
        keys.insert(QLatin1String(field.key));
    }
    for (const ColourField& field : kColours) keys.insert(QLatin1String(field.key));
    for (int n = 1; n <= kSlotCount; ++n) {
        const QString prefix = QLatin1String(kSlotStem) + QString::number(n);
        for (const TreeField& field : kSlotWriteOrder) keys.insert(SlotKey(prefix, field.key));
        keys.insert(SlotKey(prefix, kSlotLevelCopy));
        keys.insert(SlotKey(prefix, kSlotName));
    }
    return keys;
}

}  // namespace

bool IsKnownKey(const QString& key) {
    static const QSet<QString> keys = EveryKey();
    return keys.contains(key);
}

}  // namespace setting_keys
