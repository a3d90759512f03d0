// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstring>

namespace {

// Printed to `out` with exit status 0 for -h or --help.
constexpr char kHelp[] =
    "Usage: sylvanor [--help | --version]\n"
    "Draw a recursive tree in a window: set the trunk, the branches and a few options in the\n"
    "panel, grow or shrink the tree a level at a time, keep ten named trees and save the\n"
    "picture. The window's settings are kept in ~/.config/Sylvanor/Sylvanor.conf (under\n"
    "$XDG_CONFIG_HOME where that is set). sylvanor-render draws the same trees without a window.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n";

// Only whole-argument matches count, so "--help=x" or "-hV" are not taken as help and are refused
// as unknown options.
bool Is(const char* arg, const char* shortName, const char* longName) {
    return std::strcmp(arg, shortName) == 0 || std::strcmp(arg, longName) == 0;
}

/// Prints and flushes; a failed write (a full disk, a closed pipe) is an error of its own.
int Print(std::FILE* to, const char* text, int status, std::FILE* err) {
    // A negative return from fputs is a failed write, and the flush is where buffered output to a
    // closed pipe or a full disk fails. Either failure turns the exit status into 1.
    if (std::fputs(text, to) < 0 || std::fflush(to) != 0) {
        std::fputs("sylvanor: write error\n", err);
        return 1;
    }
    return status;
}

}  // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    // With only the program's name, the window opens. Only argv[1] is looked at, so anything after
    // a help or version request is ignored.
    if (argc < 2) return std::nullopt;
    const char* arg = argv[1];
    if (Is(arg, "-h", "--help")) return Print(out, kHelp, 0, err);
    if (Is(arg, "-V", "--version")) return Print(out, "sylvanor " SYLVANOR_VERSION "\n", 0, err);
    // An argument that starts with '-' is called an unknown option and anything else an unexpected
    // argument. Both end the program with status 2 and no window.
    std::fprintf(err, "sylvanor: %s '%s'\nTry 'sylvanor --help' for more information.\n",
                 arg[0] == '-' ? "unknown option" : "unexpected argument", arg);
    return 2;
}
