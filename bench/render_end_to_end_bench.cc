// SPDX-License-Identifier: GPL-3.0-or-later
// sylvanor-render end to end, where its users feel it: the heavy tree (HeavyTreeScene: twelve
// levels, two branches, leaves, winding, 1920 x 1080, seed 3) drawn to a PNG file, twenty such
// trees in a row (--count 20), and a 60-frame loop of it in the wind as an animated GIF. Each is
// timed as a whole process (RenderProcess: start-up, a first pass in a new process, encoding,
// writing) and inside this one (RenderCommand: the same command line, warm). Set them beside
// ImagePass/HeavyTree and PlainQPainterReplay/HeavyTree, in the same run and interleaved:
//
//   sylvanor_bench --benchmark_filter='HeavyTree|Render'
//       --benchmark_enable_random_interleaving=true --benchmark_repetitions=10
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextStream>
#include <string>
#include <vector>

#include "cli/render_command.h"

extern char** environ;

namespace {

/// The heavy tree's options, from the start-up defaults so that no settings are read.
QStringList HeavyTree() {
    return {"--defaults", "--set", "NB=12",    "--set",     "ND=2",   "--set", "LFOn=1",
            "--set",      "WB=1",  "--window", "1924x1278", "--seed", "3",     "-q"};
}

enum class Batch { OnePng, Count20, Sway60Gif };

/// The options after the tree's for a batch, writing into folder.
QStringList Output(Batch batch, const QString& folder) {
    switch (batch) {
        case Batch::OnePng:
            return {"-o", folder + "/tree.png"};
        case Batch::Count20:
            return {"--count", "20", "-o", folder + "/tree-%02d.png"};
        case Batch::Sway60Gif:
            return {"--sway", folder + "/sway.gif", "--frames", "60"};
    }
    return {};
}

/// The command line run as a program of its own, the way a user runs it.
void RenderProcess(benchmark::State& state, Batch batch) {
    QTemporaryDir folder;
    std::vector<std::string> words{SYLVANOR_RENDER_PROGRAM};
    for (const QString& word : HeavyTree() + Output(batch, folder.path()))
        words.push_back(word.toStdString());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t child = 0;
        int status = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("sylvanor-render failed");
            break;
        }
    }
}

/// The same command line inside this process: no start-up, and the rasteriser's stores warm.
void RenderCommand(benchmark::State& state, Batch batch) {
    QTemporaryDir folder;
    const QStringList arguments =
        QStringList{"sylvanor-render"} + HeavyTree() + Output(batch, folder.path());
    QByteArray said;
    QBuffer out(&said);
    out.open(QIODevice::WriteOnly);
    QString errors;
    QTextStream err(&errors);
    RenderStreams streams{out, err, false};
    for (auto _ : state) {
        if (RunRender(arguments, streams) != 0) {
            state.SkipWithError(qPrintable("sylvanor-render failed: " + errors));
            break;
        }
    }
}

}  // namespace

#define RENDER_BENCHMARK(fn, name, batch) \
    BENCHMARK_CAPTURE(fn, name, batch)->Unit(benchmark::kMillisecond)->UseRealTime()

RENDER_BENCHMARK(RenderProcess, HeavyTreePng, Batch::OnePng);
RENDER_BENCHMARK(RenderProcess, Count20Png, Batch::Count20);
RENDER_BENCHMARK(RenderProcess, Sway60Gif, Batch::Sway60Gif);
RENDER_BENCHMARK(RenderCommand, HeavyTreePng, Batch::OnePng);
RENDER_BENCHMARK(RenderCommand, Count20Png, Batch::Count20);
RENDER_BENCHMARK(RenderCommand, Sway60Gif, Batch::Sway60Gif);
