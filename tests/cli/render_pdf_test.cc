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

/// The page as poppler draws it shows the tree as our rasteriser does: two antialiasing
/// rasterisers differ along the edges, nowhere else.
void ExpectTheSameDrawing(const QImage& page, const QImage& pixels) {
    long differ = 0, drawn = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (ChannelDistance(page.pixel(x, y), pixels.pixel(x, y)) > 64) ++differ;
            if (qGray(pixels.pixel(x, y)) < 200) ++drawn;
        }
    EXPECT_GT(drawn, 2000);
    EXPECT_LT(differ, drawn / 20);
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
    ExpectTheSameDrawing(page, pixels);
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

/// Whether every object the cross-reference table lists starts where it says.
bool CrossReferencesHold(const QByteArray& pdf) {
    const qsizetype table = pdf.lastIndexOf("\nxref\n0 ");
    const qsizetype first = pdf.indexOf('\n', table + 6) + 1;
    const int count = pdf.mid(table + 8, first - table - 9).toInt();
    if (table < 0 || count < 2) return false;
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(first + 20 * i, 20);
        if (entry[17] != 'n') continue;
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return false;
    }
    const qsizetype start = pdf.lastIndexOf("startxref\n") + 10;
    return pdf.mid(start, pdf.indexOf('\n', start) - start).trimmed().toLongLong() == table + 1;
}

// A page is 3 to 14,400 units on a side in every reader; a picture smaller or larger keeps its
// size in points through the page's unit (PDF 1.6), and one within the limits is as it was.
TEST_F(RenderTest, APdfPageStaysWithinReadersLimitsAtItsSize) {
    if (const QString why = Missing({"pdfinfo", "pdftocairo"}); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const struct {
        QStringList size;
        const char* version;
        const char* box;  ///< the page's MediaBox and unit as written
    } cases[] = {
        {{"--size", "796x402"}, "%PDF-1.4", "/MediaBox [0 0 796.000000 402.000000]\n>>"},
        {{"--size", "1x2"},
         "%PDF-1.6",
         "/MediaBox [0 0.000000 3.000000 6.000000]\n/UserUnit 0.333333"},
        {{"--size", "9000x6000", "--scale", "2"},
         "%PDF-1.6",
         "/MediaBox [0 0.000000 14400.000000 9600.000000]\n/UserUnit 1.250000"},
        {{"--size", "16384x3", "--scale", "16384"},
         "%PDF-1.6",
         "/MediaBox [0 0.363281 14400.000000 3.000000]\n/UserUnit 18641.351111"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.join(' ').toStdString());
        ASSERT_EQ(
            Run(QStringList{"--seed", "12"} + c.size + QStringList{"-o", Path("u.pdf")}).status, 0);
        const QByteArray pdf = Contents("u.pdf");
        EXPECT_TRUE(pdf.startsWith(c.version));
        EXPECT_TRUE(pdf.contains(c.box)) << pdf.mid(pdf.indexOf("/MediaBox"), 70).toStdString();
        EXPECT_TRUE(CrossReferencesHold(pdf));
        const ProgramRun info = RunProgram("pdfinfo", {Path("u.pdf")});
        EXPECT_EQ(info.status, 0);
        EXPECT_EQ(info.err, "") << "a reader finds nothing amiss";
    }
    // The poster is the same drawing: its page of 18,000 x 12,000 points fitted into 480 x 320
    // pixels against the pixels of that tree at that scale.
    const QStringList poster{"--seed", "12", "--preset", "D", "--size", "600x400"};
    ASSERT_EQ(Run(poster + QStringList{"--scale", "30", "-o", Path("poster.pdf")}).status, 0);
    ASSERT_EQ(Run(poster + QStringList{"--scale", "0.8", "-o", Path("poster.png")}).status, 0);
    Poppler("pdftocairo", {"-png", "-scale-to", "480", "-transp", "-singlefile", Path("poster.pdf"),
                           Path("page")});
    const QImage page = QImage(Path("page.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage pixels = Picture("poster.png");
    ASSERT_EQ(page.size(), pixels.size());
    ExpectTheSameDrawing(page, pixels);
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
