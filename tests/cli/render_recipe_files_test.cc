// SPDX-License-Identifier: GPL-3.0-or-later
// The real program reading recipes from files made to cost: tens of megabytes of comments or
// chunks around the recipe, a description far too long, devices, pipes, sockets and a sparse
// file past the largest picture. Memory and time are held by limits on the process (address
// space, processor seconds) far above what a sound reader needs, not by a clock.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>

#include "export/bmp_gap.h"
#include "export/tiff_description.h"
#include "render_fixture.h"
#include "support/run_program.h"

namespace {

/// Unrelated bytes around a recipe: far more than a reader that keeps them could hold within
/// the address space it is given, far less than a test should write.
constexpr qsizetype kPadding = 48 << 20;

/// The renderer with its address space held to 250 MB (it needs some 150 MB to draw a small
/// tree) and its processor time to 60 s, run by a shell so that standard input can be
/// anything; `shell` is what comes before the program ("cat f |", "< /dev/zero").
ProgramRun Limited(const QString& shell, const QStringList& args) {
    ProgramSetting setting;
    setting.timeoutMs = 180000;
    QString script = QStringLiteral("ulimit -v 250000; ulimit -t 60; ") + shell + " \"$0\"";
    for (int i = 1; i <= args.size(); ++i) script += QStringLiteral(" \"$%1\"").arg(i);
    return RunProgram("sh", QStringList{"-c", script, RendererPath()} + args, setting);
}

bool SanitizerNeedsMore(const ProgramRun& run) { return run.err.contains("Sanitizer"); }

class RecipeFiles : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        for (const char* ext : {"png", "jpg", "tif", "gif", "svg", "pdf"})
            ASSERT_EQ(
                Run({"--seed", "6", "--size", "120x90", "-o", Path(QString("t.") + ext)}).status,
                0);
    }
    void Write(const QString& name, const QByteArray& bytes) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
};

// Each file holds its recipe behind (or around) far more than the recipe: it is read, and the
// same tree is drawn. JPEG comments are segments of at most 64 KiB; a GIF's comment is read
// past, not kept; an SVG's comment inside the very metadata is left out of its text.
TEST_F(RecipeFiles, ARecipeBehindTensOfMegabytesIsReadInLittleMemory) {
    const QByteArray jpg = Contents("t.jpg"), png = Contents("t.png"), gif = Contents("t.gif");
    const QByteArray svg = Contents("t.svg"), pdf = Contents("t.pdf");
    QByteArray comments;
    const QByteArray segment = "\xFF\xFE\xFF\xFF" + QByteArray(65533, 'c');
    while (comments.size() < kPadding) comments += segment;
    QByteArray gifComment("\x21\xFE", 2);
    for (qsizetype n = 0; n < kPadding; n += 255) gifComment += '\xFF' + QByteArray(255, 'g');
    gifComment += '\0';
    const qsizetype gifBlocks = 13 + 3 * (2 << (static_cast<uint8_t>(gif[10]) & 7));
    const qsizetype metadata = svg.indexOf("<metadata>") + 10;
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"comments.jpg", jpg.left(2) + comments + jpg.mid(2)},
        // A private chunk of the same size before the recipe's.
        {"chunk.png", png.left(33) + QByteArray::fromHex("02FFFFFF") + "prVt" +
                          QByteArray(0x02FFFFFF, 'p') + "CRC!" + png.mid(33)},
        {"comment.gif", gif.left(gifBlocks) + gifComment + gif.mid(gifBlocks)},
        {"comment.svg", svg.left(metadata) + "<!--" +
                            QByteArray(kPadding, '-').replace("--", "- ") + "-->" +
                            svg.mid(metadata)},
        {"comment.pdf", pdf.left(9) + "%" + QByteArray(kPadding, 'x') + "\n" + pdf.mid(9)},
    };
    ASSERT_EQ(Run({"--recipe", Path("t.png"), "-o", Path("direct.png")}).status, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        for (const QString& shell : {QString(), "<" + Path(c.name), "cat " + Path(c.name) + " |"}) {
            const QString from = shell.isEmpty() ? Path(c.name) : "-";
            const ProgramRun run = Limited(shell, {"--recipe", from, "-o", Path("again.png")});
            if (SanitizerNeedsMore(run)) GTEST_SKIP() << "a sanitizer needs more address space";
            ASSERT_TRUE(run.finished) << shell.toStdString();
            EXPECT_EQ(run.status, 0) << shell.toStdString() << run.err.toStdString();
            EXPECT_EQ(Picture("again.png"), Picture("direct.png")) << shell.toStdString();
            QFile::remove(Path("again.png"));
        }
        QFile::remove(Path(c.name));
    }
}

// What cannot be read is refused without reading it: a description longer than any recipe, a
// device, a socket, a file larger than any picture; standard input that is no picture is
// refused from its first bytes. A FIFO is waited on, as cat waits, and read when written.
TEST_F(RecipeFiles, WhatCannotHoldARecipeIsRefusedWithoutReadingIt) {
    QByteArray tiff = Contents("t.tif");
    ASSERT_EQ(SetTiffDescription(tiff, QByteArray(kPadding, 'd')), "");
    Write("long.tif", tiff);
    QFile sparse(Path("sparse.png"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
    ASSERT_TRUE(sparse.resize((qint64(1) << 30) + 1));
    sparse.close();
    const QByteArray socketName = QFile::encodeName(Path("socket"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const struct {
        QString shell;
        QString recipe;
        const char* says;
    } cases[] = {
        {"", Path("long.tif"), "its recipe text is longer than 1048576 bytes"},
        {"", "/dev/zero", "\"/dev/zero\": it is neither a file nor a pipe"},
        {"", "/dev/urandom", "\"/dev/urandom\": it is neither a file nor a pipe"},
        {"", Path("socket"), "it is neither a file nor a pipe"},
        {"", Path("sparse.png"), "the file is too large"},
        {"< /dev/zero", "-", "\"standard input\": it is not a picture of a known kind"},
        {"< /dev/zero", "/dev/stdin", "it is not a picture of a known kind"},
        {"< " + Path("long.tif"), "-", "its recipe text is longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe.toStdString());
        const ProgramRun run = Limited(c.shell, {"--recipe", c.recipe, "-o", Path("t2.png")});
        if (SanitizerNeedsMore(run)) GTEST_SKIP() << "a sanitizer needs more address space";
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(Path("t2.png")));
    }
    ::close(listening);

    ASSERT_EQ(RunProgram("mkfifo", {Path("fifo")}).status, 0);
    static const char kLateWriter[] = R"(
        (sleep 1; cat "$1" > "$2") &
        "$0" --recipe "$2" -o "$3"
    )";
    const ProgramRun waited = RunProgram(
        "sh", {"-c", kLateWriter, RendererPath(), Path("t.gif"), Path("fifo"), Path("f.png")});
    ASSERT_TRUE(waited.finished);
    EXPECT_EQ(waited.status, 0) << waited.err.toStdString();
    ASSERT_EQ(Run({"--recipe", Path("t.gif"), "-o", Path("g.png")}).status, 0);
    EXPECT_EQ(Picture("f.png"), Picture("g.png"));
}

}  // namespace
