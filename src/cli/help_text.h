// SPDX-License-Identifier: GPL-3.0-or-later
// What the renderer prints for --help, --list and --version, made from the option and member
// tables so that no option or member can be left out.
#pragma once

#include <QString>

/// Usage, what the program does (and that stored settings apply without --defaults), every
/// option, every member --set reaches, the colour forms and the exit statuses.
QString HelpText();

/// The four presets with all their members, then every member with its type, the range the
/// window offers, its start-up default and its meaning.
QString ListText();

/// "sylvanor-render " and the version.
QString VersionText();
