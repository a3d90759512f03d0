// SPDX-License-Identifier: GPL-3.0-or-later
// A member of the tree parameters or appearance settings as the renderer's --set option takes it
// ("NAME=VALUE") and as --list shows it. Which members there are says tree/member_table.h.
#pragma once

#include <QString>

#include "tree/member_table.h"

/// Assigns value to the member called name (TW, GR, LFOn, TrColor ...): integers must fit 32
/// bits, booleans are 0/1/true/false, GR is read straight into extended precision, colours are
/// colour texts such as "$FF54300E". Returns the empty text on success, otherwise what was
/// wrong, in words; nothing is changed then. Colours also take "#RRGGBB", "#AARRGGBB" and SVG
/// colour names.
QString AssignMember(const QString& name, const QString& value, TreeParameters& params,
                     ApplicationSettings& settings);

/// The member's value as text in the form --set takes it ("20", "0.87", "1", "$FF54300E").
QString MemberValueText(const MemberInfo& member, const TreeParameters& params,
                        const ApplicationSettings& settings);
