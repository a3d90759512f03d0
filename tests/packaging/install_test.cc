// SPDX-License-Identifier: GPL-3.0-or-later
// What `cmake --install` puts under a prefix: both programs, the desktop entry, the icons, the
// metainfo, the manual pages, the README and the licence, each where the desktop (or a reader)
// looks for it, and each accepted by its validator (skipped where it is not installed).
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "support/run_program.h"
#include "support/virtual_display.h"

namespace {

// The application id names the desktop entry, the metainfo file and every icon.
constexpr char kId[] = "org.sylvanor.sylvanor";

struct Ran {
    int status = -1;
    QString out;  ///< standard output and error together
};

// Merges standard error into the output, so a failed assertion can print one stream. The timeout
// is two minutes. A note is put first when the program had to be stopped, so the printed output
// explains a missing status.
Ran RunMerged(const QString& program, const QStringList& args) {
    ProgramSetting setting;
    setting.errorToOutput = true;
    setting.timeoutMs = 120000;
    const ProgramRun run = RunProgram(program, args, setting);
    Ran r;
    r.status = run.status;
    r.out = QString::fromUtf8(run.out);
    if (!run.finished) r.out.prepend("did not end by itself in time: " + program + "\n");
    return r;
}

// The install runs once for the whole suite into a temporary prefix. SetUp then fails every test
// with the install's output if the install did not succeed.
class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prefix = std::make_unique<QTemporaryDir>();
        installed = RunMerged(QStringLiteral(SYLVANOR_TEST_CMAKE),
                              {"--install", SYLVANOR_TEST_BUILD_DIR, "--prefix", prefix->path()});
    }
    // Resetting the QTemporaryDir deletes the directory and everything installed under it.
    static void TearDownTestSuite() { prefix.reset(); }
    void SetUp() override { ASSERT_EQ(installed.status, 0) << qPrintable(installed.out); }

    static QString Under(const QString& path) { return prefix->filePath(path); }
    // Returns an empty string when the tool is not on PATH. The tests use that to skip rather than
    // fail.
    static QString Tool(const char* name) {
        return QStandardPaths::findExecutable(QString::fromLatin1(name));
    }

    static std::unique_ptr<QTemporaryDir> prefix;
    static Ran installed;
};

std::unique_ptr<QTemporaryDir> Installed::prefix;
Ran Installed::installed;

}  // namespace

TEST_F(Installed, EverythingIsWhereTheDesktopLooks) {
    const QString id = QString::fromLatin1(kId);
    for (const char* program : {"bin/sylvanor", "bin/sylvanor-render"})
        EXPECT_TRUE(QFileInfo(Under(program)).isExecutable()) << program;
    for (const QString& file : QStringList{
             "share/applications/" + id + ".desktop", "share/metainfo/" + id + ".metainfo.xml",
             "share/man/man1/sylvanor.1", "share/man/man1/sylvanor-render.1",
             "share/doc/sylvanor/README.md", "share/doc/sylvanor/COPYING"})
        EXPECT_TRUE(QFileInfo(Under(file)).isFile()) << qPrintable(file);
    // Each raster icon must have exactly its nominal size and an alpha channel.
    for (int side : {48, 128, 256}) {
        const QImage icon(
            Under(QString("share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(id)));
        EXPECT_EQ(icon.size(), QSize(side, side));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
    QFile svg(Under("share/icons/hicolor/scalable/apps/" + id + ".svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));

    const Ran version = RunMerged(Under("bin/sylvanor-render"), {"--version"});
    EXPECT_EQ(version.status, 0);
    // The version output must be exactly one line, with nothing else on either stream.
    EXPECT_EQ(version.out, "sylvanor-render " SYLVANOR_VERSION "\n");
}

TEST_F(Installed, DesktopEntryNamesTheProgramAndPassesItsValidator) {
    const QString entry = Under(QString("share/applications/%1.desktop").arg(kId));
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The surrounding newlines make the check match the whole Exec line, not a prefix of a longer
    // command.
    EXPECT_TRUE(text.contains("\nExec=sylvanor\n"));
    EXPECT_TRUE(text.contains(QString("\nIcon=%1\n").arg(kId)));
    const QString validator = Tool("desktop-file-validate");
    if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed";
    const Ran r = RunMerged(validator, {entry});
    EXPECT_EQ(r.status, 0) << qPrintable(r.out);
    // An empty output means the validator printed not even hints.
    EXPECT_EQ(r.out, QString()) << "no hints either";
}

TEST_F(Installed, MetainfoPassesItsValidator) {
    const QString validator = Tool("appstreamcli");
    if (validator.isEmpty()) GTEST_SKIP() << "appstreamcli is not installed";
    // --no-net keeps the validation offline. --pedantic also reports the smallest hints.
    const Ran r = RunMerged(validator, {"validate", "--pedantic", "--no-net", "--explain",
                                        Under(QString("share/metainfo/%1.metainfo.xml").arg(kId))});
    EXPECT_EQ(r.status, 0) << qPrintable(r.out);
    // A hint, even a pedantic one, is counted on the closing line ("successful: pedantic: 1").
    EXPECT_TRUE(r.out.trimmed().endsWith("Validation was successful.")) << qPrintable(r.out);
}

TEST_F(Installed, ManualPagesFormatWithoutWarnings) {
    const QString man = Tool("man");
    if (man.isEmpty()) GTEST_SKIP() << "man is not installed";
    for (const char* page : {"sylvanor.1", "sylvanor-render.1"}) {
        ProgramSetting setting;
        // MANWIDTH fixes the line width, so the formatting does not depend on the terminal that
        // runs the test.
        setting.environment = {"MANWIDTH=80"};
        const ProgramRun p = RunProgram(
            man, {"--warnings", "-l", Under(QString("share/man/man1/") + page)}, setting);
        ASSERT_TRUE(p.finished);
        EXPECT_EQ(p.status, 0) << page;
        EXPECT_EQ(p.err, QByteArray()) << page;
        EXPECT_TRUE(p.out.contains("NAME")) << page;
    }
}

TEST_F(Installed, StartsFromTheDesktopEntryWithItsIcon) {
    // WhyNoLiveTests returns a reason when the live test cannot run, for example when the named
    // tools are missing. An empty reason means the test goes on.
    if (const QString why = WhyNoLiveTests({"xdotool", "xprop"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // The entry's Exec line, run with the prefix's programs first on the path, on a virtual
    // display with an empty home: the window appears with its class and its icon at every size.
    static const char kScript[] = R"(
        exec_line=$(sed -n 's/^Exec=//p' "$1")
        $exec_line & pid=$!
        window=$(timeout 60 xdotool search --sync --onlyvisible --class Sylvanor | head -n 1)
        xprop -id "$window" WM_CLASS _NET_WM_ICON | grep -e WM_CLASS -e 'Icon ('
        kill $pid
    )";
    const VirtualDisplay display("1024x768x24");
    ASSERT_TRUE(display.started()) << display.problem().toStdString();
    QTemporaryDir home;
    // The window the script starts keeps the script's output open until it has gone; RunProgram
    // would wait for that, QProcess only for the script.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    // With the prefix's bin directory first on PATH, the bare "sylvanor" in the Exec line starts
    // the installed program.
    env.insert("PATH", Under("bin") + ":" + env.value("PATH"));
    env.insert("DISPLAY", display.name());
    // These two are removed so that neither the caller's X authority file nor a forced Qt platform
    // steers the program away from the virtual display.
    env.remove("XAUTHORITY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    // In sh -c the word after the script becomes $0, so the desktop entry's path arrives as $1.
    p.start("sh", {"-c", kScript, "sh", Under(QString("share/applications/%1.desktop").arg(kId))});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // WM_CLASS must carry both the instance name and the class the script searched for.
    EXPECT_TRUE(out.contains("WM_CLASS(STRING) = \"sylvanor\", \"Sylvanor\"")) << qPrintable(out);
    for (int side : {16, 32, 48, 128})
        EXPECT_TRUE(out.contains(QString("Icon (%1 x %1)").arg(side))) << side << qPrintable(out);
}

// With no display variables set, or with a display nobody serves, the program must exit with
// status 1 and print exactly one line on standard error that gives the reason.
TEST_F(Installed, WithoutADisplayTheProgramSaysSoInOneLine) {
    const struct {
        const char* display;
        const char* reason;
    } cases[] = {
        {nullptr, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {":4711", "could not connect to display :4711"},
    };
    for (const auto& c : cases) {
        QTemporaryDir home;
        // env takes the display's variables out, then sets what the case gives.
        QStringList args{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};
        if (c.display) args << QStringLiteral("DISPLAY=") + c.display;
        args << "HOME=" + home.path() << Under("bin/sylvanor");
        const ProgramRun p = RunProgram("env", args);
        ASSERT_TRUE(p.finished) << "ended by a signal or did not end";
        EXPECT_EQ(p.status, 1);
        const QString err = QString::fromUtf8(p.err);
        EXPECT_TRUE(err.startsWith("sylvanor: cannot show the window: ")) << qPrintable(err);
        EXPECT_TRUE(err.contains(c.reason)) << qPrintable(err);
        EXPECT_EQ(err.count('\n'), 1) << qPrintable(err);
    }
}
