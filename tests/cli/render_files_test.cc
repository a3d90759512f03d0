// SPDX-License-Identifier: GPL-3.0-or-later
// What the real program does to the files it is named: its standard output under any name holds
// the picture alone, and every other name, UTF-8 or raw bytes or a path through /proc, is
// replaced the one careful way (permissions kept, links written through, a read-only file
// refused, nothing left over by a kill).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "support/run_program.h"

namespace {

const QStringList kTree{"--defaults", "--seed", "3", "--size", "60x40"};

/// The names in the folder besides the settings file, as the bytes they are.
std::vector<std::string> Entries(const QString& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.toStdString()))
        if (entry.path().filename() != "Sylvanor.conf") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray ReadBytes(const QByteArray& name) {
    QFile file;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return {};
    return file.readAll();
}

// `-o -` is the reference; /dev/stdout and its kin, whether standard output is a file, a pipe
// or a FIFO, give the same bytes and nothing more.
TEST_F(RenderTest, StandardOutputUnderAnyNameHoldsThePictureAlone) {
    const ProgramRun reference = RunProgram(RendererPath(), kTree + QStringList{"-o", "-"});
    ASSERT_TRUE(reference.finished);
    ASSERT_EQ(reference.status, 0) << reference.err.toStdString();
    ASSERT_TRUE(reference.out.startsWith("\x89PNG"));
    for (const char* name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
        const QStringList args = kTree + QStringList{"-o", name, "--format", "png"};
        const ProgramRun piped = RunProgram(RendererPath(), args);
        ASSERT_TRUE(piped.finished);
        EXPECT_EQ(piped.status, 0) << name << piped.err.toStdString();
        EXPECT_EQ(piped.out, reference.out) << name << ", piped";
        ProgramSetting toFile;
        toFile.output = Path("out.png");
        const ProgramRun redirected = RunProgram(RendererPath(), args, toFile);
        ASSERT_TRUE(redirected.finished);
        EXPECT_EQ(redirected.status, 0) << name << redirected.err.toStdString();
        EXPECT_EQ(Contents("out.png"), reference.out) << name << ", redirected to a file";
    }
    // A FIFO that is standard output: cat reads what goes into it.
    ASSERT_EQ(RunProgram("mkfifo", {Path("fifo")}).status, 0);
    static const char kThroughFifo[] = R"(
        cat "$1" > "$2" & reader=$!
        shift 2
        "$@" > "$0"
        status=$?
        wait "$reader"
        exit "$status"
    )";
    const ProgramRun fifo =
        RunProgram("sh", QStringList{"-c", kThroughFifo, Path("fifo"), Path("fifo"),
                                     Path("from-fifo.png"), RendererPath()} +
                             kTree + QStringList{"-o", Path("fifo"), "--format", "png"});
    ASSERT_TRUE(fifo.finished);
    EXPECT_EQ(fifo.status, 0) << fifo.err.toStdString();
    EXPECT_EQ(Contents("from-fifo.png"), reference.out);
}

/// Runs the renderer in `folder` on `name` (a shell word: 'tree.png', "$(printf 'b\377.png')"),
/// after `before` (shell commands that set the scene, with "$n" the name) and with `limit`
/// (shell commands run just before it: a ulimit, or setpriv to run as nobody). Gives its
/// status and standard error.
ProgramRun RunOnName(const QString& folder, const QString& name, const QString& before,
                     const QString& limit) {
    const QString script = "cd \"$1\" || exit 97\nn=" + name + "\n" + before + "\n" + limit +
                           " \"$0\" --defaults --seed 3 --size 200x150 -o \"$n\"\n";
    ProgramSetting setting;
    setting.timeoutMs = 120000;
    return RunProgram("sh", {"-c", script, RendererPath(), folder}, setting);
}

struct NameCase {
    const char* shellName;  ///< the name as a shell word
    QByteArray file;        ///< the file it names, in the folder
};

const NameCase kNames[] = {
    {"tree.png", "tree.png"},
    {"\"$(printf 'b\\377d.png')\"",
     "b\xff"
     "d.png"},
    // A regular file is replaced whatever lies on the way to it.
    {"/proc/self/cwd/tree.png", "tree.png"},
};

TEST_F(RenderTest, EveryNameKeepsItsPermissionsAndLinks) {
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.shellName);
        const QByteArray file = QFile::encodeName(dir.path()) + "/" + c.file;
        const ProgramRun privately =
            RunOnName(dir.path(), c.shellName, "printf earlier > \"$n\" && chmod 600 \"$n\"", "");
        ASSERT_TRUE(privately.finished);
        EXPECT_EQ(privately.status, 0) << privately.err.toStdString();
        struct stat st;
        ASSERT_EQ(::stat(file.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "a private picture stays private";
        EXPECT_TRUE(ReadBytes(file).startsWith("\x89PNG"));
        ::unlink(file.constData());

        const ProgramRun linked = RunOnName(dir.path(), c.shellName, "ln -s target.png \"$n\"", "");
        ASSERT_TRUE(linked.finished);
        EXPECT_EQ(linked.status, 0) << linked.err.toStdString();
        ASSERT_EQ(::lstat(file.constData(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
        EXPECT_TRUE(Contents("target.png").startsWith("\x89PNG")) << "its target is written";
        ::unlink(file.constData());
        QFile::remove(Path("target.png"));
    }
}

TEST_F(RenderTest, EveryNameIsLeftAsItWasByAKillOrARefusal) {
    // Killed by the file size limit in the middle of writing (SIGXFSZ, as a kill -9 would): the
    // earlier picture stays, and nothing else is left.
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.shellName);
        const QByteArray file = QFile::encodeName(dir.path()) + "/" + c.file;
        const ProgramRun killed =
            RunOnName(dir.path(), c.shellName, "printf earlier > \"$n\"", "ulimit -f 1;");
        ASSERT_TRUE(killed.finished);
        EXPECT_NE(killed.status, 0);
        EXPECT_EQ(ReadBytes(file), "earlier");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{c.file.toStdString()});
        ::unlink(file.constData());
    }
    // A file its user may not write is refused, as a program that opened it would be. Root may
    // write anything, so the renderer then runs as nobody.
    const bool root = geteuid() == 0;
    if (root && QStandardPaths::findExecutable("setpriv").isEmpty())
        GTEST_SKIP() << "root, and no setpriv to run as another user";
    const QString asUser = root ? "setpriv --reuid=65534 --regid=65534 --clear-groups" : "";
    if (root) ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.shellName);
        const QByteArray file = QFile::encodeName(dir.path()) + "/" + c.file;
        const ProgramRun refused = RunOnName(dir.path(), c.shellName,
                                             "printf earlier > \"$n\" && chmod 444 \"$n\"", asUser);
        ASSERT_TRUE(refused.finished);
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(refused.err.endsWith(": Permission denied\n")) << refused.err.toStdString();
        EXPECT_EQ(ReadBytes(file), "earlier");
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{c.file.toStdString()});
        ::unlink(file.constData());
    }
}

}  // namespace
