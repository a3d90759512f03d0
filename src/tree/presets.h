// SPDX-License-Identifier: GPL-3.0-or-later
// The four built-in trees of the panel's buttons A to D.
#pragma once

#include "tree/tree_parameters.h"

/// The parameters of preset 'A' to 'D' (all fifteen members). Any other letter gives the
/// start-up defaults.
TreeParameters Preset(char letter);
