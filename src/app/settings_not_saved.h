// SPDX-License-Identifier: GPL-3.0-or-later
// Telling the user that settings did not reach the disk. A close that loses this run's
// settings without a word would be believed; the user must learn it while there is still
// something to do about it (free some space, keep the tree by other means).
#pragma once

#include <QString>

#include "store/write_failure.h"

class QWidget;

/// What could not be saved, for the message's first words.
enum class UnsavedSettings {
    Window,     ///< the window's settings and tree, at its close
    SlotNames,  ///< the saved trees' names, at the close of the save/load window
};

/// Shows an error box over `parent` naming the file and the reason, in the window's language,
/// and waits until it is dismissed.
void TellSettingsNotSaved(QWidget* parent, UnsavedSettings what, const QString& file,
                          const WriteFailure& failure);
