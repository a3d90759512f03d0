// SPDX-License-Identifier: GPL-3.0-or-later
// What start-up reads from the store and close writes back: the window geometry, the tree
// parameters and the appearance settings, with their defaults.
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

#include "store/settings_store.h"
#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

/// The main window's geometry in pixels; Width and Height are the outer size.
struct WindowPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 800;
    int32_t Height = 600;
};

/// A colour text in the store that is no colour: the key, the text, and the colour text used
/// in its place.
struct ColourNotConverted {
    QString key;
    QString text;
    QString used;
};

struct StartupState {
    WindowPlacement window;
    TreeParameters params;
    ApplicationSettings settings;
    /// What the user must be told once: a settings file that could not be read as written, and
    /// each colour text that did not convert. The window words these in its own language.
    std::optional<SettingsFileTrouble> fileTrouble;
    std::vector<ColourNotConverted> badColours;
    /// The same in English, one sentence each, for the command-line renderer.
    QStringList warnings;
};

/// Reads every key in start-up order and applies the defaults (a stored 0 is a missing key;
/// GR only when exactly 0.0; colours only when there is no text). Never writes the store.
/// A colour text that does not convert keeps the colour's default and adds a warning naming
/// the key, the text and the colour used. When the store's file was damaged, what still reads
/// cleanly is read, and one warning names the file, what was wrong and the copy kept of it.
StartupState ReadStartupState(SettingsStore& store);

/// Writes the nineteen keys of closing (geometry, the fifteen tree parameters), then
/// synchronizes. Nothing under "Application." is written.
void WriteClosingState(SettingsStore& store, const WindowPlacement& window,
                       const TreeParameters& params);
