// SPDX-License-Identifier: GPL-3.0-or-later
// The window program's command line: it opens no file and takes no setting from there, but
// like any program with a command line it answers --help and --version, and refuses anything
// else instead of opening the window as if nothing had been said.
#pragma once

#include <cstdio>
#include <optional>

/// Looks at the arguments after the program's name. Returns the exit status when the program is
/// to end without opening its window (after printing help or the version to `out`, or a
/// complaint to `err`); nothing when the window is to open.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);
