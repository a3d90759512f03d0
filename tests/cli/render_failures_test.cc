// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer when the world says no: a full disk (a small tmpfs in a mount namespace of the
// test's own) and too little memory (an address-space limit). It must say which file and why,
// exit with status 1, and leave what was there before.
#include <gtest/gtest.h>

#include <QFile>
#include <QStandardPaths>

#include "render_fixture.h"
#include "support/run_program.h"

namespace {

/// Runs the renderer with a 24 KiB tmpfs mounted on the test's folder, in a user and mount
/// namespace of its own, so no privilege is needed and nothing outside sees it. A file named
/// in `earlier` is put there first. Gives the renderer's status and standard error, then what
/// the folder held afterwards and the earlier file's contents, on standard output.
struct FullDiskRun {
    bool ran = false;
    int status = -1;
    QString err;
    QString after;
};

FullDiskRun OnFullDisk(const QString& folder, const QString& earlier, const QStringList& args) {
    static const char kScript[] = R"(
        dir=$1; earlier=$2; shift 2
        mount -t tmpfs -o size=24k tmpfs "$dir" || exit 97
        [ -z "$earlier" ] || printf 'a good picture' > "$dir/$earlier"
        "$@"
        echo "status=$?"
        ls -A "$dir"
        [ -z "$earlier" ] || cat "$dir/$earlier"
    )";
    FullDiskRun r;
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (unshare.isEmpty()) return r;
    ProgramSetting setting;
    setting.environment = {"HOME=" + folder};
    const ProgramRun p = RunProgram(unshare,
                                    QStringList{"--user", "--map-root-user", "--mount", "sh", "-c",
                                                kScript, "sh", folder, earlier, RendererPath()} +
                                        args,
                                    setting);
    if (!p.finished || p.status == 97) return r;
    const QString out = QString::fromUtf8(p.out);
    const qsizetype at = out.lastIndexOf("status=");
    if (at < 0) return r;
    r.ran = true;
    r.status = out.mid(at + 7, out.indexOf('\n', at) - at - 7).toInt();
    r.after = out.mid(out.indexOf('\n', at) + 1);
    r.err = QString::fromUtf8(p.err);
    return r;
}

}  // namespace

TEST_F(RenderTest, AFullDiskIsReportedAndKeepsTheEarlierFile) {
    const struct {
        QStringList args;
        const char* file;
        bool earlier;
    } cases[] = {
        {{"-o", "@t.svg"}, "t.svg", true},  {{"-o", "@t.png"}, "t.png", true},
        {{"-o", "@t.png"}, "t.png", false}, {{"-o", "@t.tif"}, "t.tif", false},
        {{"-o", "@t.gif"}, "t.gif", false}, {{"-o", "@t.bmp"}, "t.bmp", false},
        {{"-o", "@t.jpg"}, "t.jpg", false}, {{"--grow", "@t.gif"}, "t.gif", true},
    };
    for (const auto& c : cases) {
        QStringList args{"--defaults", "--seed", "1", "--set", "NB=12", "--set", "LFOn=1"};
        for (const QString& a : c.args) args << (a.startsWith('@') ? Path(a.mid(1)) : a);
        const FullDiskRun r = OnFullDisk(dir.path(), c.earlier ? c.file : "", args);
        if (!r.ran) GTEST_SKIP() << "cannot mount a small tmpfs in a namespace here";
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, "sylvanor-render: Cannot save \"" + Path(c.file) +
                             "\": No space left on device\n")
            << c.file;
        // Only the earlier file is left, as it was: no temporary file, no half picture.
        EXPECT_EQ(r.after, c.earlier ? QString(c.file) + "\na good picture" : QString()) << c.file;
    }
}

TEST_F(RenderTest, TooLittleMemoryForThePictureIsReported) {
    for (const char* file : {"m.png", "m.tif", "m.gif", "m.svg"}) {
        ProgramSetting setting;
        setting.timeoutMs = 120000;
        // 8000 x 8000 pixels take 256 MB before any copy; the address space is held to 400 MB.
        const ProgramRun p =
            RunProgram("sh",
                       {"-c", "ulimit -v 400000 && exec \"$0\" \"$@\"", RendererPath(),
                        "--defaults", "--seed", "1", "--size", "8000x8000", "-o", Path(file)},
                       setting);
        const QString err = QString::fromUtf8(p.err);
        // A sanitizer that cannot map its shadow memory may end by a signal.
        if (err.contains("Sanitizer")) GTEST_SKIP() << "a sanitizer needs more address space";
        ASSERT_TRUE(p.finished) << qPrintable(err);
        if (QByteArray(file).endsWith(".svg")) {
            EXPECT_EQ(p.status, 0) << "an SVG holds no pixels: " << qPrintable(err);
            continue;
        }
        EXPECT_EQ(p.status, 1) << file;
        EXPECT_TRUE(err.startsWith("sylvanor-render: Cannot save \"" + Path(file) + "\": "))
            << qPrintable(err);
        EXPECT_TRUE(err.contains("memory")) << qPrintable(err);
        EXPECT_EQ(err.count('\n'), 1) << qPrintable(err);
        EXPECT_FALSE(QFile::exists(Path(file)));
    }
}

TEST_F(RenderTest, ASettingsFileThatIsNoneIsRefusedAndNothingIsWrittenBesideIt) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"stray-quote.conf", "[General]\nSylvanor.TreeWidth=\"3\n", "a quotation mark"},
        {"random.bin", QByteArray(5'000'000, '\x9c'), "far more than a settings file holds"},
    };
    for (const auto& c : cases) {
        QFile file(Path(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        const RenderResult r = RunAsGiven({"--settings", Path(c.name), "-o", Path("t.png")});
        EXPECT_EQ(r.status, 2) << c.name;
        EXPECT_TRUE(r.err.contains(c.name) && r.err.contains(c.says)) << r.err.toStdString();
        EXPECT_EQ(Written(), QStringList{c.name}) << "only the file as it was";
        EXPECT_EQ(Contents(c.name), c.bytes);
        QFile::remove(Path(c.name));
    }
}
