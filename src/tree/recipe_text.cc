// SPDX-License-Identifier: GPL-3.0-or-later
#include "tree/recipe_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <type_traits>
#include <vector>

#include "tree/extended_text.h"
#include "tree/member_table.h"
#include "tree/number_text.h"
#include "tree/window_picture.h"

namespace {

/// One key of the text: how it is written and how it is read into a recipe.
struct Field {
    const char* key;
    std::function<std::string(const PassRecipe&)> write;
    /// Returns what is wrong with the value, or the empty text.
    std::function<std::string(std::string_view, PassRecipe&)> read;
    /// A field a recipe may leave out, and is left out when it holds its default: recipes
    /// written before it was known, and every recipe that does not need it, stay as they were.
    bool optional = false;
    // Only consulted for optional fields: RecipeText tests optional first, so required fields may
    // leave it null.
    std::function<bool(const PassRecipe&)> isDefault = nullptr;
};

std::string Integer(int64_t v) { return std::to_string(v); }

// "$" and eight upper-case hex digits of the ARGB value, e.g. opaque white gives "$FFFFFFFF"; 16
// bytes hold those nine characters and the terminator.
std::string ColourText(Colour c) {
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", argbOf(c));
    return text;
}

std::string FloatText(float v) { return ShortestFloatText(v); }

// from_chars takes a leading minus but no plus sign or space, and the whole text must be used:
// "12x" stops at 'x' and fails. A value beyond 64 bits or outside [lowest, highest] fails too, and
// out is left as it was on any failure.
bool ReadInteger(std::string_view text, int64_t lowest, int64_t highest, int64_t& out) {
    if (text.empty()) return false;
    int64_t v = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), v);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    if (v < lowest || v > highest) return false;
    out = v;
    return true;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Exactly "$" and eight characters; from_chars in base 16 reads upper- or lower-case digits and,
// the target being unsigned, no sign, so "$-0000001" fails. argb is untouched on failure.
std::string ReadColour(std::string_view v, uint32_t& argb) {
    if (v.size() != 9 || v[0] != '$') return "is not a colour such as $FF54300E";
    uint32_t parsed = 0;
    const auto result = std::from_chars(v.data() + 1, v.data() + v.size(), parsed, 16);
    if (result.ec != std::errc() || result.ptr != v.data() + v.size())
        return "is not a colour such as $FF54300E";
    argb = parsed;
    return {};
}

/// "WxH" with both sides read by `side`.
template <typename T>
bool ReadPair(std::string_view v, T& w, T& h, bool (*side)(std::string_view, T&)) {
    // Splits at the first 'x': "800x600" gives "800" and "600"; a second 'x' stays in the height
    // and makes it fail. w may be set even when h then fails.
    const size_t x = v.find('x');
    return x != std::string_view::npos && side(v.substr(0, x), w) && side(v.substr(x + 1), h);
}

bool ReadInt(std::string_view v, int& out) {
    int64_t n;
    if (!ReadInteger(v, INT32_MIN, INT32_MAX, n)) return false;
    out = static_cast<int>(n);
    return true;
}

// Infinities and not-a-number are refused whatever ReadFloatText makes of them.
bool ReadFloat(std::string_view v, float& out) {
    if (v.empty()) return false;
    float read;
    if (!ReadFloatText(v, read) || !std::isfinite(read)) return false;
    out = read;
    return true;
}

/// The fields after the members: the window and image sizes, the generator and the fill.
std::vector<Field> SizesStateAndFill() {
    return {
        {"Window",
         [](const PassRecipe& r) {
             return Integer(r.window.width) + "x" + Integer(r.window.height);
         },
         [](std::string_view v, PassRecipe& r) -> std::string {
             int w, h;
             if (!ReadPair<int>(v, w, h, ReadInt))
                 return "is not WIDTHxHEIGHT, for example 800x600";
             // Worked out in 64 bits, since a side near -2^31 has no int below it.
             const PixelSize picture = PictureSizeForWindow({w, h});
             // The bounds apply to the picture the window gives, not to the window's sides
             // themselves.
             if (picture.width < 1 || picture.height < 1 || picture.width > kLargestRecipeSide ||
                 picture.height > kLargestRecipeSide)
                 return "gives a picture outside 1x1 to " + Integer(kLargestRecipeSide) + "x" +
                        Integer(kLargestRecipeSide);
             // Both sides are stored only once both have been read and the picture checked.
             r.window.width = w;
             r.window.height = h;
             return {};
         }},
        {"Image",
         [](const PassRecipe& r) {
             return FloatText(r.window.imageWidth) + "x" + FloatText(r.window.imageHeight);
         },
         [](std::string_view v, PassRecipe& r) -> std::string {
             float w, h;
             if (!ReadPair<float>(v, w, h, ReadFloat))
                 return "is not WIDTHxHEIGHT of two finite numbers";
             r.window.imageWidth = w;
             r.window.imageHeight = h;
             return {};
         }},
        {"State", [](const PassRecipe& r) { return Integer(r.startState); },
         [](std::string_view v, PassRecipe& r) -> std::string {
             int64_t n;
             // UINT32_MAX fits in 64 bits, so every state from 0 to 4294967295 is accepted and a
             // negative one is not.
             if (!ReadInteger(v, 0, UINT32_MAX, n))
                 return "is not a whole number from 0 to 4294967295";
             r.startState = static_cast<uint32_t>(n);
             return {};
         }},
        {"Fill", [](const PassRecipe& r) { return ColourText(colourFromArgb(r.fillColor)); },
         [](std::string_view v, PassRecipe& r) -> std::string {
             return ReadColour(v, r.fillColor);
         }},
        {"Background",
         [](const PassRecipe& r) { return ColourText(colourFromArgb(r.background.value_or(0))); },
         [](std::string_view v, PassRecipe& r) -> std::string {
             uint32_t argb;
             const std::string problem = ReadColour(v, argb);
             // A Background read in, even transparent, makes the optional hold a value, so it is
             // written again and the text survives a round trip.
             if (problem.empty()) r.background = argb;
             return problem;
         },
         true, [](const PassRecipe& r) { return !r.background.has_value(); }},
    };
}

// The copy gives ReadExtended a terminated string. An empty text never reaches the test of end,
// which would still be null. The character test refuses any text with a character other than
// digits, signs, '.', 'e' or 'E', whatever ReadExtended made of it.
std::string ReadNumber(std::string_view v, Extended& out) {
    const std::string text(v);
    const char* end = nullptr;
    const Extended g = text.empty() ? 0 : ReadExtended(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !IsFinite(g) ||
        text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return "is not a finite number";
    out = g;
    return {};
}

/// A member of the recipe, written and read as its kind asks.
Field MemberField(const MemberInfo& m) {
    // m is captured by reference, so the MemberInfo must live as long as the field table does.
    return {m.name,
            [&m](const PassRecipe& r) {
                // WithMember hands over the member as its own kind; any kind not bool, Extended or
                // int32_t is written as a colour.
                return WithMember(m, r.params, r.settings, [&](const auto& value) -> std::string {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, bool>) {
                        return value ? "1" : "0";
                    } else if constexpr (std::is_same_v<T, Extended>) {
                        return ExtendedText(value);
                    } else if constexpr (std::is_same_v<T, int32_t>) {
                        return Integer(value);
                    } else {
                        return ColourText(value);
                    }
                });
            },
            [&m](std::string_view v, PassRecipe& r) {
                return WithMember(m, r.params, r.settings, [&](auto& value) -> std::string {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, bool>) {
                        // Only the exact texts "0" and "1" are read; "true" or "01" are not.
                        if (v != "0" && v != "1") return "is not 0 or 1";
                        value = v == "1";
                        return {};
                    } else if constexpr (std::is_same_v<T, Extended>) {
                        return ReadNumber(v, value);
                    } else if constexpr (std::is_same_v<T, int32_t>) {
                        int64_t n;
                        // The 32-bit range is checked before narrowing, so the cast never cuts a
                        // value.
                        if (!ReadInteger(v, INT32_MIN, INT32_MAX, n))
                            return "is not a whole number from -2147483648 to 2147483647";
                        value = static_cast<int32_t>(n);
                        return {};
                    } else {
                        uint32_t argb;
                        const std::string problem = ReadColour(v, argb);
                        // The member changes only when the colour reads.
                        if (problem.empty()) value = colourFromArgb(argb);
                        return problem;
                    }
                });
            }};
}

// Built once, on first use: the recipe's members in MemberTable order, then the sizes, state and
// fill. This order is the order of writing and of the Missing check; a member not inRecipe is
// neither written nor read, so its key is an UnknownKey.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> all;
        for (const MemberInfo& m : MemberTable())
            if (m.inRecipe) all.push_back(MemberField(m));
        for (Field& f : SizesStateAndFill()) all.push_back(std::move(f));
        return all;
    }();
    return fields;
}

// Spaces and tabs go from both ends, '\r' only from the end, so lines ending "\r\n" read like
// those ending "\n".
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::string RecipeText(const PassRecipe& recipe) {
    std::string text = std::string(kRecipeHeading) + " " + std::to_string(kRecipeVersion) + "\n";
    // A required field is always written, an optional one only when it is not at its default.
    for (const Field& f : Fields())
        if (!f.optional || !f.isDefault(recipe))
            text += std::string(f.key) + "=" + f.write(recipe) + "\n";
    return text;
}

std::optional<RecipeProblem> ReadRecipe(std::string_view text, PassRecipe& out) {
    // The keys view the fields' own key texts, which live with the static field table.
    std::map<std::string_view, const Field*> byKey;
    for (const Field& f : Fields()) byKey[f.key] = &f;

    PassRecipe recipe;
    // How often each key was read; operator[] adds 0 for a key not yet seen, which the Missing
    // check relies on.
    std::map<std::string_view, int> seen;
    bool headed = false;
    int lineNumber = 0;
    auto problem = [&lineNumber](RecipeProblemKind kind, std::string_view key = {},
                                 std::string_view detail = {}) {
        RecipeProblem p;
        p.kind = kind;
        p.line = lineNumber;
        p.key = std::string(key);
        p.text = std::string(detail);
        return p;
    };
    // A last line without "\n" is still read; a text ending in "\n" ends the loop without an extra
    // empty line.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Every line is counted, blank and "#" lines too, so a problem names the line as it stands
        // in the text.
        ++lineNumber;
        // Blank and "#" lines are skipped before the heading as well, so a text may begin with
        // them; an indented "#" counts, the line being trimmed.
        if (line.empty() || line.front() == '#') continue;
        if (!headed) {
            const std::string_view heading(kRecipeHeading);
            // The heading is matched as a prefix: "Sylvanor-RecipeX 1" leaves "X 1", which is no
            // number, so it is NoVersion, not NotARecipe; "Sylvanor-Recipe1" reads as version 1.
            if (line.substr(0, heading.size()) != heading)
                return problem(RecipeProblemKind::NotARecipe);
            int64_t version;
            if (!ReadInteger(Trimmed(line.substr(heading.size())), 0, INT32_MAX, version))
                return problem(RecipeProblemKind::NoVersion);
            if (version != kRecipeVersion) {
                RecipeProblem p = problem(RecipeProblemKind::UnknownVersion);
                p.version = version;
                return p;
            }
            headed = true;
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            return problem(RecipeProblemKind::NotKeyValue, {}, line);
        // Key and value are both trimmed, so "TW = 20" reads; the split is at the first '=', so a
        // value may hold further '=' signs.
        const std::string_view key = Trimmed(line.substr(0, equals));
        const auto found = byKey.find(key);
        if (found == byKey.end()) return problem(RecipeProblemKind::UnknownKey, key);
        // The count is taken before it is raised: 0 the first time; a second line with the same
        // key fails even with the same value.
        if (seen[found->first]++) return problem(RecipeProblemKind::KeyTwice, key);
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // Values go into the local recipe; returning here leaves the caller's untouched.
        if (std::string reason = found->second->read(value, recipe); !reason.empty()) {
            RecipeProblem p = problem(RecipeProblemKind::BadValue, key, value);
            p.reason = std::move(reason);
            return p;
        }
    }
    lineNumber = 0;
    // A text of only blank and "#" lines is Empty, as is one with no lines at all.
    if (!headed) return problem(RecipeProblemKind::Empty);
    for (const Field& f : Fields())
        if (!seen[f.key] && !f.optional) return problem(RecipeProblemKind::Missing, f.key);
    // out is set only here, once every line and every required key has passed.
    out = recipe;
    return std::nullopt;
}

std::string RecipeProblemInEnglish(const RecipeProblem& p) {
    // Built for every kind, used only by the kinds that name a line.
    const std::string where = "line " + std::to_string(p.line) + ": ";
    switch (p.kind) {
        case RecipeProblemKind::Empty:
            return "this is not a recipe: it is empty";
        case RecipeProblemKind::NotARecipe:
            return "this is not a recipe: it does not begin with \"" + std::string(kRecipeHeading) +
                   "\"";
        case RecipeProblemKind::NoVersion:
            return where + "the recipe's version is missing or not a number";
        case RecipeProblemKind::UnknownVersion:
            return "recipe version " + std::to_string(p.version) +
                   " is not known (this program reads version " + std::to_string(kRecipeVersion) +
                   ")";
        case RecipeProblemKind::NotKeyValue:
            return where + Quoted(p.text) + " is not KEY=VALUE";
        case RecipeProblemKind::UnknownKey:
            return where + "unknown key " + Quoted(p.key);
        case RecipeProblemKind::KeyTwice:
            return where + p.key + " is given twice";
        case RecipeProblemKind::BadValue:
            return where + p.key + ": " + Quoted(p.text) + " " + p.reason;
        case RecipeProblemKind::Missing:
            return p.key + " is missing (the recipe may be cut short)";
    }
    // Reached only with a kind outside the enumerators; it gives the empty text.
    return {};
}
