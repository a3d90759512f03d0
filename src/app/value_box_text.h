// SPDX-License-Identifier: GPL-3.0-or-later
// What a value box beside a track bar shows: a whole member as its decimal text, the rate as a
// percentage with one decimal ("%3.1f": 0.87 shows 87.0).
#pragma once

#include <QString>

#include "tree/member_table.h"

/// The text for the member's value in params, as the panel shows it when it is put in.
QString MemberBoxText(const MemberInfo& member, const TreeParameters& params);

/// The text for a bar's position, as its handler shows it: the position rounded (halves to
/// even) to a whole member, or, for the rate, to tenths of a percent.
QString PositionBoxText(const MemberInfo& member, Extended position);
