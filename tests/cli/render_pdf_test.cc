// SPDX-License-Identifier: GPL-3.0-or-later
// The tree as a PDF: a page of the picture's size in points, the same drawing as the pixels (as
// poppler shows it), the background kept or left out, and the recipe read back. What the file
// holds is looked at with poppler's tools, not with our own reader.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>

#include "render_fixture.h"
#include "support/run_program.h"

namespace {

/// Which of poppler's tools are missing, in words; empty when all are there.
QString Missing(const QStringList& tools) {
    QStringList missing;
    for (const QString& tool : tools)
        if (QStandardPaths::findExecutable(tool).isEmpty()) missing << tool;
    return missing.isEmpty() ? QString() : missing.join(", ") + " missing (Debian: poppler-utils)";
}

QString Poppler(const QString& tool, const QStringList& arguments) {
    const ProgramRun run = RunProgram(tool, arguments);
    EXPECT_TRUE(run.finished) << tool.toStdString();
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    return QString::fromUtf8(run.out);
}

/// The page size pdfinfo gives: "300 x 226".
QString PageSize(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression("Page size: +([0-9.]+ x [0-9.]+) pts").match(Poppler("pdfinfo", {pdf}));
    return m.captured(1);
}

/// The page drawn by poppler at 72 dpi, one pixel a point, transparent where nothing is drawn.
QImage Drawn(const QString& pdf, const QString& png) {
    Poppler("pdftocairo", {"-png", "-r", "72", "-transp", "-singlefile", pdf, png.chopped(4)});
    return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

TEST_F(RenderTest, APdfIsTheSameDrawingAsVectorsOnAPageOfItsSize) {
    if (const QString why = Missing({"pdfinfo", "pdftocairo"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QStringList tree{"--seed", "12", "--preset", "D", "--size", "200x151", "--scale", "1.5"};
    ASSERT_EQ(Run(tree + QStringList{"-o", Path("t.pdf")}).status, 0);
    ASSERT_EQ(Run(tree + QStringList{"-o", Path("t.png")}).status, 0);
    // Sides rounded up to a whole point, as the pixels are to a whole pixel.
    EXPECT_EQ(PageSize(Path("t.pdf")), "300 x 227");

    const QImage pixels = Picture("t.png").convertToFormat(QImage::Format_ARGB32);
    const QImage page = Drawn(Path("t.pdf"), Path("page.png"));
    ASSERT_EQ(page.size(), pixels.size());
    // Two antialiasing rasterisers differ along the edges, nowhere else.
    long differ = 0, drawn = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (ChannelDistance(page.pixel(x, y), pixels.pixel(x, y)) > 64) ++differ;
            if (qGray(pixels.pixel(x, y)) < 200) ++drawn;
        }
    EXPECT_GT(drawn, 2000);
    EXPECT_LT(differ, drawn / 20);
}

TEST_F(RenderTest, APdfKeepsItsBackgroundOrNone) {
    if (const QString why = Missing({"pdftocairo"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        const char* background;
        QRgb corner;
    } cases[] = {{"none", 0u}, {"skyblue", 0xFF87CEEBu}, {"white", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        ASSERT_EQ(Run({"--seed", "3", "--size", "120x90", "--background", c.background, "-o",
                       Path("b.pdf")})
                      .status,
                  0);
        const QImage page = Drawn(Path("b.pdf"), Path("b.png"));
        EXPECT_EQ(page.pixel(0, 0), c.corner);
        EXPECT_EQ(page.pixel(119, 89), c.corner);
    }
}

TEST_F(RenderTest, APdfSheetHoldsEachTreeWithItsLabel) {
    if (const QString why = Missing({"pdfinfo", "pdftotext"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(Run({"--preset", "D", "--size", "200x150", "--seed", "40", "--sheet", "3x2", "-o",
                   Path("s.pdf")})
                  .status,
              0);
    EXPECT_TRUE(Contents("s.pdf").startsWith("%PDF-"));
    EXPECT_EQ(PageSize(Path("s.pdf")), "600 x 300");
    const QString text = Poppler("pdftotext", {Path("s.pdf"), "-"});
    for (int seed = 40; seed < 46; ++seed)
        EXPECT_TRUE(text.contains(QString("seed %1").arg(seed))) << text.toStdString();
}

}  // namespace
