// SPDX-License-Identifier: GPL-3.0-or-later
#include "render_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "cli/render_command.h"
#include "store/settings_store.h"

// Gives each test a temporary folder holding an empty settings file, and runs the renderer in
// process through RunRender, with standard output collected in a byte buffer, standard error in a
// string, and RunRender's return value as the status. Run puts --settings and that file before the
// given arguments, while RunAsGiven adds only the program name in front. TearDown resets the
// store's file, so a test's SettingsStore::UseFile does not carry over into the next test.
void RenderTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    settingsFile = dir.filePath("Sylvanor.conf");
    QFile empty(settingsFile);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
}

void RenderTest::TearDown() { SettingsStore::UseFile({}); }

RenderResult RenderTest::Run(QStringList args, bool errIsTerminal) {
    args.prepend(settingsFile);
    args.prepend("--settings");
    return RunAsGiven(args, errIsTerminal);
}

RenderResult RenderTest::RunAsGiven(QStringList args, bool errIsTerminal) {
    RenderResult r;
    QBuffer out(&r.out);
    out.open(QIODevice::WriteOnly);
    QTextStream err(&r.err);
    RenderStreams streams{out, err, errIsTerminal};
    args.prepend("sylvanor-render");
    r.status = RunRender(args, streams);
    // The stream buffers what it writes; flushing it before returning makes all of standard error
    // appear in r.err.
    err.flush();
    return r;
}

QByteArray RenderTest::Contents(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage RenderTest::Picture(const QString& name) const {
    return QImage(Path(name)).convertToFormat(QImage::Format_ARGB32);
}

QStringList RenderTest::Written() const {
    QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    files.removeAll("Sylvanor.conf");
    return files;
}

QString RendererPath() { return QStringLiteral(SYLVANOR_TEST_BUILD_DIR "/src/sylvanor-render"); }
