// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/tree_field_io.h"

#include <type_traits>

namespace {

/// Tree parameters have no appearance settings to reach; WithMember is handed this in their
/// place.
ApplicationSettings& NoSettings() {
    // A function-local static is built once, on the first call, and every call returns that same
    // object.
    static ApplicationSettings none;
    return none;
}

}  // namespace

void ReadTreeField(SettingsStore& store, const QString& key, const MemberInfo& member,
                   TreeParameters& params) {
    // The lambda is instantiated for each member kind WithMember can hand over; a kind other than
    // int32_t, bool or Extended is left unchanged.
    WithMember(member, params, NoSettings(), [&](auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            value = store.integerForKey(key);
        } else if constexpr (std::is_same_v<T, bool>) {
            value = store.boolForKey(key);
        } else if constexpr (std::is_same_v<T, Extended>) {
            // The Extended holds the float exactly, so a stored 0.87 reads back as 0.87f widened,
            // not as 0.87.
            value = Extended(store.floatForKey(key));
        }
    });
}

void WriteTreeField(SettingsStore& store, const QString& key, const MemberInfo& member,
                    const TreeParameters& params) {
    const ApplicationSettings& none = NoSettings();
    WithMember(member, params, none, [&](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) {
            store.setInteger(value, key);
        } else if constexpr (std::is_same_v<T, bool>) {
            store.setBool(value, key);
        } else if constexpr (std::is_same_v<T, Extended>) {
            // Narrowing here and widening in ReadTreeField mean a value survives a write and a
            // read only as its nearest float.
            store.setFloat(static_cast<float>(value), key);
        }
    });
}

void ApplyStartupDefault(const MemberInfo& member, TreeParameters& params) {
    static const TreeParameters defaults;
    const ApplicationSettings& none = NoSettings();
    const Extended fallback =
        WithMember(member, defaults, none, [](const auto& value) -> Extended { return value; });
    WithMember(member, params, NoSettings(), [&](auto& value) {
        using T = std::remove_reference_t<decltype(value)>;
        // For a bool, false compares equal to 0. The Extended default is cast back to the member's
        // kind, so an int member read as 0 whose default is 5 becomes 5.
        if (value == 0) value = static_cast<T>(fallback);
    });
}
