// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/setting_keys.h"

#include <algorithm>
#include <string_view>

namespace setting_keys {

QString SlotKey(const QString& prefix, const char* name) {
    return prefix + QLatin1Char('.') + QLatin1String(name);
}

namespace {

MemberOrder TreeParametersInTableOrder() {
    MemberOrder order;
    for (const MemberInfo& m : MemberTable())
        if (m.isTreeParameter()) order.push_back(&m);
    return order;
}

/// The order with the member called name moved to just before the one called before.
MemberOrder MovedBefore(MemberOrder order, std::string_view name, std::string_view before) {
    const auto from = std::find_if(order.begin(), order.end(),
                                   [&](const MemberInfo* m) { return name == m->name; });
    const auto to = std::find_if(order.begin(), order.end(),
                                 [&](const MemberInfo* m) { return before == m->name; });
    if (from > to) std::rotate(to, from, from + 1);
    return order;
}

/// The order with the member called name moved to its end.
MemberOrder MovedLast(MemberOrder order, std::string_view name) {
    std::stable_partition(order.begin(), order.end(),
                          [&](const MemberInfo* m) { return name != m->name; });
    return order;
}

}  // namespace

const MemberOrder& StartupOrder() {
    static const MemberOrder order = MovedLast(TreeParametersInTableOrder(), "WB");
    return order;
}

const MemberOrder& SlotWriteOrder() {
    static const MemberOrder order = TreeParametersInTableOrder();
    return order;
}

const MemberOrder& SlotReadOrder() {
    static const MemberOrder order = MovedLast(TreeParametersInTableOrder(), "NB");
    return order;
}

const MemberOrder& AppearanceOrder() {
    // As start-up has always read them: the green leaf's colours before the flower's, and the
    // drawing range last; the order in which warnings about them are told.
    static const MemberOrder order = [] {
        MemberOrder settings;
        for (const MemberInfo& m : MemberTable())
            if (!m.isTreeParameter()) settings.push_back(&m);
        settings = MovedBefore(settings, "LfColor", "FlColor");
        settings = MovedBefore(settings, "CLfColor", "FlColor");
        return MovedLast(settings, "DrawRange");
    }();
    return order;
}

}  // namespace setting_keys
