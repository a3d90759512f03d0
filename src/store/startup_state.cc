// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/startup_state.h"

#include <type_traits>

#include "store/colour_text.h"
#include "store/setting_keys.h"
#include "store/tree_field_io.h"

namespace {

using namespace setting_keys;

// Told in the window, so in Japanese like the panel.
QString FileTroubleWarning(const SettingsFileTrouble& trouble) {
    QString text =
        QStringLiteral("設定ファイル「%1」を正しく読めませんでした（%2）。")
            .arg(trouble.file, ProblemsInJapanese(trouble.problems, trouble.problemCount));
    if (!trouble.keptCopy.isEmpty()) {
        text += QStringLiteral("元のファイルは「%1」として残しました。").arg(trouble.keptCopy);
    }
    text += trouble.writesBlocked
                ? QStringLiteral(
                      "読める設定と保存した木は使えますが、控えを作れないため、"
                      "この設定ファイルには書き込みません。今回の変更は保存されません。")
                : QStringLiteral("読める設定と保存した木はそのまま引き継ぎました。");
    return text;
}

int32_t IntegerOrDefault(SettingsStore& store, const char* key, int32_t fallback) {
    const int32_t value = store.integerForKey(QLatin1String(key));
    return value == 0 ? fallback : value;
}

// A colour text that does not convert must not stop the program: the colour keeps its default
// and the user is told which key held what. The stored text is left for the user to mend.
Colour ReadColour(SettingsStore& store, const char* key, Colour fallback, QStringList& warnings) {
    const std::optional<QString> text = store.stringForKey(QLatin1String(key));
    if (!text) return fallback;
    if (const std::optional<uint32_t> argb = ColourFromText(*text)) return colourFromArgb(*argb);
    warnings << QStringLiteral(
                    "The setting \"%1\" holds \"%2\", which is not a colour; %3 was used instead. "
                    "The stored text was left unchanged.")
                    .arg(QLatin1String(key), *text, ColourText(argbOf(fallback)));
    return fallback;
}

}  // namespace

StartupState ReadStartupState(SettingsStore& store) {
    StartupState state;
    // A damaged file has been replaced by what still reads cleanly; that is read as usual.
    if (const std::optional<SettingsFileTrouble>& trouble = store.fileTrouble()) {
        state.warnings << FileTroubleWarning(*trouble);
    }

    const WindowPlacement placement;
    state.window.Left = store.integerForKey(QLatin1String(kWindowLeft));
    state.window.Top = store.integerForKey(QLatin1String(kWindowTop));
    state.window.Width = IntegerOrDefault(store, kWindowWidth, placement.Width);
    state.window.Height = IntegerOrDefault(store, kWindowHeight, placement.Height);

    for (const MemberInfo* member : StartupOrder()) {
        ReadTreeField(store, QLatin1String(member->settingsKey), *member, state.params);
        ApplyStartupDefault(*member, state.params);
    }

    // An integer that reads as 0 and a colour without text take their defaults.
    const ApplicationSettings defaults;
    const TreeParameters none;
    for (const MemberInfo* member : AppearanceOrder()) {
        const Colour fallback =
            WithMember(*member, none, defaults, [](const auto& value) -> Colour { return value; });
        WithMember(*member, state.params, state.settings, [&](auto& value) {
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int32_t>) {
                value =
                    IntegerOrDefault(store, member->settingsKey, static_cast<int32_t>(fallback));
            } else if constexpr (std::is_same_v<T, Colour>) {
                value = ReadColour(store, member->settingsKey, fallback, state.warnings);
            }
        });
    }
    return state;
}

void WriteClosingState(SettingsStore& store, const WindowPlacement& window,
                       const TreeParameters& params) {
    store.setInteger(window.Left, QLatin1String(kWindowLeft));
    store.setInteger(window.Top, QLatin1String(kWindowTop));
    store.setInteger(window.Width, QLatin1String(kWindowWidth));
    store.setInteger(window.Height, QLatin1String(kWindowHeight));
    for (const MemberInfo* member : StartupOrder()) {
        WriteTreeField(store, QLatin1String(member->settingsKey), *member, params);
    }
    store.synchronize();
}
