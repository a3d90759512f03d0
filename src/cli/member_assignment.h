// SPDX-License-Identifier: GPL-3.0-or-later
// Setting one member of the tree parameters or appearance settings from "NAME=VALUE" text, as
// the renderer's --set option takes it.
#pragma once

#include <QString>

#include "tree/application_settings.h"
#include "tree/tree_parameters.h"

/// Assigns value to the member called name (TW, GR, LFOn, TrColor ...): integers must fit 32
/// bits, booleans are 0/1/true/false, GR is read straight into extended precision, colours are
/// colour texts such as "$FF54300E". Returns the empty text on success, otherwise what was
/// wrong, in words; nothing is changed then. Colours also take "#RRGGBB", "#AARRGGBB" and SVG
/// colour names.
QString AssignMember(const QString& name, const QString& value, TreeParameters& params,
                     ApplicationSettings& settings);
