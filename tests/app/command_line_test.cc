// SPDX-License-Identifier: GPL-3.0-or-later
// The window program answers --help and --version and refuses other arguments, without
// opening its window.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string Read(std::FILE* f) {
    // The position is at the end after the writes, so it goes back to the start before reading to
    // EOF.
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(WindowCommandLine, HelpVersionAndAnythingElse) {
    // A status of nullopt, on the bare program name, means no exit status is returned and no
    // output is expected.
    const struct {
        std::vector<const char*> args;
        std::optional<int> status;
        const char* out;  ///< a text the standard output holds
        const char* err;  ///< a text the error output holds
    } table[] = {
        {{"sylvanor"}, std::nullopt, "", ""},
        {{"sylvanor", "--help"}, 0, "Usage: sylvanor", ""},
        {{"sylvanor", "-h"}, 0, "--version", ""},
        {{"sylvanor", "--version"}, 0, "sylvanor " SYLVANOR_VERSION "\n", ""},
        {{"sylvanor", "-V"}, 0, "sylvanor ", ""},
        {{"sylvanor", "--hlep"}, 2, "", "unknown option '--hlep'"},
        {{"sylvanor", "tree.png"}, 2, "", "unexpected argument 'tree.png'"},
    };
    for (const auto& row : table) {
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        // Exit 0 for help and version, 2 for an unknown option or an unexpected argument.
        EXPECT_EQ(AnswerCommandLine(static_cast<int>(row.args.size()), row.args.data(), out, err),
                  row.status)
            << row.args.back();
        EXPECT_NE(Read(out).find(row.out), std::string::npos) << row.args.back();
        EXPECT_NE(Read(err).find(row.err), std::string::npos) << row.args.back();
        std::fclose(out);
        std::fclose(err);
    }
}

TEST(WindowCommandLine, AHelpThatCannotBeWrittenIsAnError) {
    // Every write to /dev/full fails for lack of space, so the help cannot be written; this
    // answers 1 and reports a write error.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    const char* args[] = {"sylvanor", "--help"};
    EXPECT_EQ(AnswerCommandLine(2, args, full, err), 1);
    EXPECT_NE(Read(err).find("write error"), std::string::npos);
    std::fclose(full);
    std::fclose(err);
}

}  // namespace
