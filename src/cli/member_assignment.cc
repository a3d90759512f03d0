// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/member_assignment.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "store/colour_text.h"
#include "tree/extended_text.h"

namespace {

// Parses as a 64-bit number first, so a value too large for 32 bits is caught before narrowing:
// "3000000000" reads fine as a qlonglong but is above 2147483647, so it is refused. Spaces around
// the number are trimmed.
QString ReadInteger(const QString& value, int32_t& out) {
    bool ok = false;
    const qlonglong v = value.trimmed().toLongLong(&ok, 10);
    if (!ok) return "\"" + value + "\" is not a whole number";
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return value + " does not fit a 32-bit integer (-2147483648 to 2147483647)";
    // out is written only after both checks pass, so a refused value leaves the member as it was.
    out = static_cast<int32_t>(v);
    return {};
}

/// Reads value into a member of the kind its reference is.
struct Assign {
    const QString& value;

    QString operator()(int32_t& member) const { return ReadInteger(value, member); }
    // Trimmed and lowered before comparing, so " TRUE " counts as true; anything else, such as
    // "yes", is refused.
    QString operator()(bool& member) const {
        const QString v = value.trimmed().toLower();
        if (v == "1" || v == "true")
            member = true;
        else if (v == "0" || v == "false")
            member = false;
        else
            return "\"" + value + "\" is not 0, 1, true or false";
        return {};
    }
    // The whole trimmed text must be read: end has to reach the terminator, so "0.8x" is refused.
    // Empty text is refused on its own account, and infinities or NaN are refused after parsing.
    QString operator()(Extended& member) const {
        const QByteArray text = value.trimmed().toLatin1();
        const char* end = nullptr;
        const Extended v = ReadExtended(text.constData(), &end);
        if (text.isEmpty() || *end != '\0') return "\"" + value + "\" is not a number";
        if (!IsFinite(v)) return value + " is not a finite number";
        member = v;
        return {};
    }
    // The untrimmed value goes to ColourFromText; the error names the accepted forms.
    QString operator()(Colour& member) const {
        const std::optional<uint32_t> argb = ColourFromText(value);
        if (!argb)
            return "\"" + value +
                   "\" is not a colour (for example $FF54300E, #54300E, #FF54300E or "
                   "saddlebrown)";
        member = colourFromArgb(*argb);
        return {};
    }
};

struct ValueText {
    QString operator()(int32_t v) const { return QString::number(v); }
    QString operator()(bool v) const { return v ? QStringLiteral("1") : QStringLiteral("0"); }
    // Shown through double with QString::number's default of six significant digits: 0.1234567
    // prints as "0.123457".
    QString operator()(Extended v) const { return QString::number(static_cast<double>(v)); }
    QString operator()(Colour v) const { return ColourText(argbOf(v)); }
};

}  // namespace

// An unknown name is reported here; otherwise the result is the Assign overload's message for the
// member's type.
QString AssignMember(const QString& name, const QString& value, TreeParameters& params,
                     ApplicationSettings& settings) {
    const MemberInfo* member = FindMember(name.toStdString());
    if (!member) return "no member is called \"" + name + "\" (--list shows them all)";
    return WithMember(*member, params, settings, Assign{value});
}

QString MemberValueText(const MemberInfo& member, const TreeParameters& params,
                        const ApplicationSettings& settings) {
    return WithMember(member, params, settings, ValueText{});
}
