// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/tree_field_io.h"

#include <type_traits>
#include <variant>

namespace {

template <typename Member>
using MemberType =
    std::remove_reference_t<decltype(std::declval<TreeParameters&>().*std::declval<Member>())>;

}  // namespace

void ReadTreeField(SettingsStore& store, const QString& key, const setting_keys::TreeField& field,
                   TreeParameters& params) {
    std::visit(
        [&](auto member) {
            using T = MemberType<decltype(member)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                params.*member = store.integerForKey(key);
            } else if constexpr (std::is_same_v<T, bool>) {
                params.*member = store.boolForKey(key);
            } else {
                params.*member = static_cast<long double>(store.floatForKey(key));
            }
        },
        field.member);
}

void WriteTreeField(SettingsStore& store, const QString& key, const setting_keys::TreeField& field,
                    const TreeParameters& params) {
    std::visit(
        [&](auto member) {
            using T = MemberType<decltype(member)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                store.setInteger(params.*member, key);
            } else if constexpr (std::is_same_v<T, bool>) {
                store.setBool(params.*member, key);
            } else {
                store.setFloat(static_cast<float>(params.*member), key);
            }
        },
        field.member);
}

void ApplyStartupDefault(const setting_keys::TreeField& field, TreeParameters& params) {
    static const TreeParameters defaults;
    std::visit(
        [&](auto member) {
            if (params.*member == 0) params.*member = defaults.*member;
        },
        field.member);
}
