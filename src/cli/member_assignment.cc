// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/member_assignment.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "cli/member_table.h"
#include "store/colour_text.h"

namespace {

QString ReadInteger(const QString& value, int32_t& out) {
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok, 10);
    if (!ok) return "\"" + value + "\" is not a whole number";
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return value + " does not fit a 32-bit integer (-2147483648 to 2147483647)";
    out = static_cast<int32_t>(v);
    return {};
}

struct Assign {
    const QString& value;
    TreeParameters& p;
    ApplicationSettings& s;

    QString operator()(int32_t TreeParameters::*m) const { return ReadInteger(value, p.*m); }
    QString operator()(int32_t ApplicationSettings::*m) const { return ReadInteger(value, s.*m); }
    QString operator()(bool TreeParameters::*m) const {
        const QString v = value.trimmed().toLower();
        if (v == "1" || v == "true")
            p.*m = true;
        else if (v == "0" || v == "false")
            p.*m = false;
        else
            return "\"" + value + "\" is not 0, 1, true or false";
        return {};
    }
    QString operator()(long double TreeParameters::*m) const {
        const QByteArray text = value.trimmed().toLatin1();
        char* end = nullptr;
        const long double v = std::strtold(text.constData(), &end);
        if (text.isEmpty() || *end != '\0') return "\"" + value + "\" is not a number";
        if (!std::isfinite(v)) return value + " is not a finite number";
        p.*m = v;
        return {};
    }
    QString operator()(Colour ApplicationSettings::*m) const {
        const std::optional<uint32_t> argb = ColourFromText(value);
        if (!argb)
            return "\"" + value +
                   "\" is not a colour (for example $FF54300E, #54300E, #FF54300E or "
                   "saddlebrown)";
        s.*m = colourFromArgb(*argb);
        return {};
    }
};

}  // namespace

QString AssignMember(const QString& name, const QString& value, TreeParameters& params,
                     ApplicationSettings& settings) {
    const MemberInfo* member = FindMember(name);
    if (!member) return "no member is called \"" + name + "\" (--list shows them all)";
    return std::visit(Assign{value, params, settings}, member->field);
}
