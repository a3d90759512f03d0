#include "cli/member_assignment.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <variant>

#include "store/colour_text.h"

namespace {

using Member = std::variant<int32_t*, bool*, long double*, Colour*>;

std::map<QString, Member> Members(TreeParameters& p, ApplicationSettings& s) {
    return {
        {"TW", &p.TW},
        {"TL", &p.TL},
        {"BL", &p.BL},
        {"BW", &p.BW},
        {"GR", &p.GR},
        {"CBL", &p.CBL},
        {"NB", &p.NB},
        {"LFOn", &p.LFOn},
        {"LT", &p.LT},
        {"BLVar", &p.BLVar},
        {"BWVar", &p.BWVar},
        {"RandDiv", &p.RandDiv},
        {"WB", &p.WB},
        {"ND", &p.ND},
        {"BDir", &p.BDir},
        {"MaxNB", &s.MaxNB},
        {"LeafSize", &s.LeafSize},
        {"DrawRange", &s.DrawRange},
        {"TrColor", &s.TrColor},
        {"ChgColor", &s.ChgColor},
        {"FlColor", &s.FlColor},
        {"CFlColor", &s.CFlColor},
        {"LfColor", &s.LfColor},
        {"CLfColor", &s.CLfColor},
        {"Lf2aColor", &s.Lf2aColor},
        {"CLf2aColor", &s.CLf2aColor},
        {"Lf2bColor", &s.Lf2bColor},
        {"CLf2bColor", &s.CLf2bColor},
        {"Lf2cColor", &s.Lf2cColor},
        {"CLf2cColor", &s.CLf2cColor},
        {"Lf2dColor", &s.Lf2dColor},
        {"CLf2dColor", &s.CLf2dColor},
    };
}

struct Assign {
    const QString& value;
    QString operator()(int32_t* member) const {
        bool ok = false;
        const qlonglong v = value.trimmed().toLongLong(&ok, 10);
        if (!ok) return "\"" + value + "\" is not a whole number";
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return value + " does not fit a 32-bit integer";
        *member = static_cast<int32_t>(v);
        return {};
    }
    QString operator()(bool* member) const {
        const QString v = value.trimmed().toLower();
        if (v == "1" || v == "true")
            *member = true;
        else if (v == "0" || v == "false")
            *member = false;
        else
            return "\"" + value + "\" is not 0, 1, true or false";
        return {};
    }
    QString operator()(long double* member) const {
        const QByteArray text = value.trimmed().toLatin1();
        char* end = nullptr;
        const long double v = std::strtold(text.constData(), &end);
        if (text.isEmpty() || *end != '\0') return "\"" + value + "\" is not a number";
        if (!std::isfinite(v)) return value + " is not a finite number";
        *member = v;
        return {};
    }
    QString operator()(Colour* member) const {
        const std::optional<uint32_t> argb = ColourFromText(value);
        if (!argb) return "\"" + value + "\" is not a colour text (for example $FF54300E)";
        *member = colourFromArgb(*argb);
        return {};
    }
};

}  // namespace

QString AssignMember(const QString& name, const QString& value, TreeParameters& params,
                     ApplicationSettings& settings) {
    const auto members = Members(params, settings);
    const auto found = members.find(name);
    if (found == members.end()) return "no member is called \"" + name + "\"";
    return std::visit(Assign{value}, found->second);
}
