// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/value_box_text.h"

#include <type_traits>

#include "tree/extended.h"

// An Extended member is shown as a percentage, so 0.8734 becomes "87.3". Any other type is turned
// into a qint64, which drops any fraction toward zero.
QString MemberBoxText(const MemberInfo& member, const TreeParameters& params) {
    const ApplicationSettings none;
    return WithMember(member, params, none, [](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Extended>)
            return QString::asprintf("%3.1f", static_cast<double>(value * 100));
        else
            return QString::number(static_cast<qint64>(value));
    });
}

// A Number bar's position is in tenths of a percent, so 873.4 rounds to 873 and shows as "87.3";
// every other kind shows the rounded whole value.
QString PositionBoxText(const MemberInfo& member, Extended position) {
    if (member.kind == MemberInfo::Kind::Number)
        return QString::asprintf("%3.1f", static_cast<double>(Round(position)) / 10.0);
    return QString::number(Round(position));
}
