// SPDX-License-Identifier: GPL-3.0-or-later
// The tree picture in words, for those who cannot see it (a screen reader reads it as the
// picture's description) and for the presets' tips: how many levels are drawn, how the branches
// fork and what grows at their ends, in the window's language.
#pragma once

#include <QString>

#include "tree/tree_parameters.h"

/// "12 段、2 本ずつ分かれる木、葉あり" / "A tree of 12 levels, forking in two, with leaves". The
/// levels are those drawn: a count above what a pass draws tells the levels the picture shows.
QString TreeDescription(const TreeParameters& params);
