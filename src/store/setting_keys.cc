#include "store/setting_keys.h"

namespace setting_keys {

QString SlotKey(const QString& prefix, const char* name) {
    return prefix + QLatin1Char('.') + QLatin1String(name);
}

}  // namespace setting_keys
