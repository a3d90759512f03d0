// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/startup_state.h"

#include <type_traits>

#include "store/colour_text.h"
#include "store/setting_keys.h"
#include "store/tree_field_io.h"

namespace {

using namespace setting_keys;

// Builds the one English warning for a damaged file from the reason, the kept copy when there is
// one, and one closing sentence chosen by writesBlocked: either this run's changes stay in memory
// only, or the clean part carried over.
QString FileTroubleInEnglish(const SettingsFileTrouble& trouble) {
    QString text = QStringLiteral("The settings file \"%1\" could not be read as written (%2).")
                       .arg(trouble.file, trouble.reason());
    if (!trouble.keptCopy.isEmpty())
        text += QStringLiteral(" The file as it was is kept as \"%1\".").arg(trouble.keptCopy);
    text += trouble.writesBlocked
                ? QStringLiteral(
                      " The settings and saved trees that read cleanly are used, but since no "
                      "copy could be kept, nothing is written to the file: this run's changes "
                      "are not saved.")
                : QStringLiteral(" The settings and saved trees that read cleanly carried over.");
    return text;
}

// A missing key and a stored 0 both read as 0, so both take the fallback. For example, a Width
// stored as 0 comes back as 800 from WindowPlacement.
int32_t IntegerOrDefault(SettingsStore& store, const char* key, int32_t fallback) {
    const int32_t value = store.integerForKey(QLatin1String(key));
    return value == 0 ? fallback : value;
}

// A colour text that does not convert must not stop the program: the colour keeps its default
// and the user is told which key held what. The stored text is left for the user to mend.
Colour ReadColour(SettingsStore& store, const char* key, Colour fallback, StartupState& state) {
    // No text at all keeps the default silently; only text that fails to convert is reported.
    const std::optional<QString> text = store.stringForKey(QLatin1String(key));
    if (!text) return fallback;
    if (const std::optional<uint32_t> argb = ColourFromText(*text)) return colourFromArgb(*argb);
    // The record keeps the key, the text as stored, and the fallback written back as colour text,
    // so the warning can name all three.
    const ColourNotConverted bad{QLatin1String(key), *text, ColourText(argbOf(fallback))};
    state.badColours.push_back(bad);
    state.warnings << QStringLiteral(
                          "The setting \"%1\" holds \"%2\", which is not a colour; %3 was used "
                          "instead. The stored text was left unchanged.")
                          .arg(bad.key, bad.text, bad.used);
    return fallback;
}

}  // namespace

// The file trouble is recorded before any key is read, so its warning comes first in warnings.
StartupState ReadStartupState(SettingsStore& store) {
    StartupState state;
    // A damaged file has been replaced by what still reads cleanly; that is read as usual.
    if (const std::optional<SettingsFileTrouble>& trouble = store.fileTrouble()) {
        state.fileTrouble = trouble;
        state.warnings << FileTroubleInEnglish(*trouble);
    }

    const WindowPlacement placement;
    // Left and Top take no fallback, since 0 is a real position.
    state.window.Left = store.integerForKey(QLatin1String(kWindowLeft));
    state.window.Top = store.integerForKey(QLatin1String(kWindowTop));
    state.window.Width = IntegerOrDefault(store, kWindowWidth, placement.Width);
    state.window.Height = IntegerOrDefault(store, kWindowHeight, placement.Height);

    // Each tree member is read and then given its start-up default, in StartupOrder.
    for (const MemberInfo* member : StartupOrder()) {
        ReadTreeField(store, QLatin1String(member->settingsKey), *member, state.params);
        ApplyStartupDefault(*member, state.params);
    }

    // An integer that reads as 0 and a colour without text take their defaults.
    const ApplicationSettings defaults;
    const TreeParameters none;
    // The fallback for each appearance member comes from a default ApplicationSettings and
    // TreeParameters and is cast to Colour. The integer case casts that same value back to
    // int32_t. Members of any other type are left as constructed.
    for (const MemberInfo* member : AppearanceOrder()) {
        const Colour fallback = WithMember(
            *member, none, defaults, [](const auto& value) { return static_cast<Colour>(value); });
        WithMember(*member, state.params, state.settings, [&](auto& value) {
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                value =
                    IntegerOrDefault(store, member->settingsKey, static_cast<int32_t>(fallback));
            } else if constexpr (std::is_same_v<T, Colour>) {
                value = ReadColour(store, member->settingsKey, fallback, state);
            }
        });
    }
    return state;
}

void WriteClosingState(SettingsStore& store, const WindowPlacement& window,
                       const TreeParameters& params) {
    // Only the geometry and the StartupOrder members are written; appearance settings are never
    // saved here.
    store.setInteger(window.Left, QLatin1String(kWindowLeft));
    store.setInteger(window.Top, QLatin1String(kWindowTop));
    store.setInteger(window.Width, QLatin1String(kWindowWidth));
    store.setInteger(window.Height, QLatin1String(kWindowHeight));
    for (const MemberInfo* member : StartupOrder()) {
        WriteTreeField(store, QLatin1String(member->settingsKey), *member, params);
    }
    // Runs after every set, so all changes reach the file in one replacement; a failure shows in
    // store.writeFailure().
    store.synchronize();
}
