// SPDX-License-Identifier: GPL-3.0-or-later
// The word a long run says before it starts: runs of minutes say it, with a time of the right
// size, and ordinary runs say nothing.
#include "cli/work_estimate.h"

#include <gtest/gtest.h>

#include "cli/member_assignment.h"
#include "tree/presets.h"

namespace {

/// The options of a command line (after the program's name) and the recipe of its first pass.
struct Planned {
    RenderOptions options;
    PassRecipe first;
};

Planned Of(const QStringList& args) {
    const auto parsed = ParseRenderArguments(QStringList{"sylvanor-render"} + args);
    Planned run;
    EXPECT_TRUE(std::holds_alternative<RenderOptions>(parsed)) << args.join(' ').toStdString();
    if (!std::holds_alternative<RenderOptions>(parsed)) return run;
    run.options = std::get<RenderOptions>(parsed);
    if (run.options.preset) run.first.params = Preset(*run.options.preset);
    for (const QString& set : run.options.sets) {
        const qsizetype equals = set.indexOf(u'=');
        AssignMember(set.left(equals), set.mid(equals + 1), run.first.params, run.first.settings);
    }
    run.first.window =
        WindowGeometry::AtCreation(run.options.windowWidth, run.options.windowHeight);
    return run;
}

TEST(WorkEstimate, LongRunsSayHowLongAndOthersNothing) {
    const struct {
        QStringList args;
        double least, most;  ///< seconds measured on the reference machine, with room both ways
    } cases[] = {
        // Each leaf covers the whole of a large picture, which takes seconds to write.
        {{"--set", "LFOn=1", "--set", "LeafSize=100000", "--size", "8192x8192", "-o", "t.png"},
         3,
         30},
        // Seventeen levels whose forks mostly leave the picture: a fraction of a second.
        {{"--set", "NB=17", "-o", "t.png"}, 0.1, 2},
        {{"-o", "t.png"}, 0, 1},
        {{"--preset", "D", "--count", "20", "-o", "t-%d.png"}, 0, 5},
        // Every frame of the wind is rasterised again: a million leaves a frame.
        {{"--preset", "D", "--set", "NB=12", "--sway", "w.gif", "--frames", "100"}, 10, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Planned run = Of(c.args);
        const double seconds = ExpectedSeconds(run.options, run.first);
        EXPECT_GE(seconds, c.least);
        EXPECT_LE(seconds, c.most);
        EXPECT_EQ(LongRunLine(seconds).isEmpty(), seconds < 5);
    }
    EXPECT_EQ(LongRunLine(4.9), "");
    EXPECT_TRUE(LongRunLine(20).contains("about 20 seconds"));
    EXPECT_TRUE(LongRunLine(185).contains("about 3 minutes"));
    EXPECT_TRUE(LongRunLine(3 * 3600).contains("about 3 hours"));
}

}  // namespace
