// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the tree picture as an image file: every format read back at the picture's size with
// the tree's pixels, formats chosen by extension without regard to case, and failures that
// name the file and leave the folder as it was.
#include "export/image_file_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <map>

#include "render/pass_picture.h"
#include "render/qt/image_raster.h"
#include "support/picture_difference.h"
#include "tree/random.h"
#include "tree/tree_drawing.h"

namespace {

// The one exact colour whose pixels the lossy-format checks count in the source picture; KeptShare
// reports how many of them survive in the copy.
constexpr QRgb kTrunkBrown = 0xFF54300E;

/// A real tree of an 800 x 600 window (796 x 402 pixels): seven levels with green leaves,
/// winding and fluctuating, from a fixed seed so every run draws the same picture.
QImage TreePicture() {
    TreeParameters params;
    params.NB = 7;
    params.LFOn = true;
    params.LT = 1;
    params.WB = true;
    params.BLVar = true;
    ApplicationSettings settings;
    PictureRecorder canvas;
    SetRandomState(20240601);
    DrawWholeTree(params, settings, canvas, WindowGeometry::AtCreation(800, 600));
    // Converted to RGB32 so the lossless checks compare two images of the same format, since every
    // read-back image is converted the same way.
    return Rasterise(canvas.picture()).convertToFormat(QImage::Format_RGB32);
}

// A function-local static, so the tree is drawn once, on first use, and every test shares that one
// image.
const QImage& Picture() {
    static const QImage picture = TreePicture();
    return picture;
}

/// Share of the source's pixels of exactly this colour that the copy keeps within tolerance.
double KeptShare(const QImage& source, const QImage& copy, QRgb colour, int tolerance) {
    int total = 0, kept = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.pixel(x, y) == colour) {
                ++total;
                if (ChannelDistance(copy.pixel(x, y), colour) <= tolerance) ++kept;
            }
    // A colour the source lacks gives 0 rather than a division by zero, so a `> 0.9` expectation
    // then fails; for example, 950 of 1000 brown pixels within tolerance gives 0.95.
    return total ? double(kept) / total : 0;
}

/// The most frequent clearly green colour of the picture: the leaves' disc on white.
QRgb LeafGreen(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Green must beat both red and blue by more than 60: (40, 180, 60) counts, while (120,
            // 170, 130) does not, because 170 is not above 180.
            if (qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 60) ++counts[p];
        }
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](auto& a, auto& b) { return a.second < b.second; });
    // An empty map (no green pixel) yields 0, which the GIF test asserts against; on a tie,
    // max_element keeps the first entry, which is the lowest QRgb value.
    return best == counts.end() ? 0 : best->first;
}

QByteArray Head(const QString& path, int n) {
    QFile f(path);
    // Yields up to n bytes; a file that cannot be opened yields an empty array, so the magic
    // comparison fails instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

QStringList Entries(const QString& folder) {
    // Hidden entries are included so a leftover dot-named temporary file would be seen; QDir's
    // default name ordering is what the expected lists follow.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteText(const QString& path, const QByteArray& content) {
    QFile f(path);
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test carries on
    // after a failed open.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

}  // namespace

TEST(FormatOfFile, ExtensionsWithoutRegardToCase) {
    // Only the last extension counts, and only in the file name: "x.tar.png" is png, while
    // "t.png.bak", a dot in a folder name ("/d.png/t"), a trailing dot and an unsupported
    // extension all give no format.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/MyTree01.jpg", "jpeg"},
        {"t.JPEG", "jpeg"},
        {"t.Tif", "tiff"},
        {"t.tiff", "tiff"},
        {"t.GIF", "gif"},
        {"t.png", "png"},
        {"t.BMP", "bmp"},
        {"t.Svg", "svg"},
        {"x.tar.png", "png"},
        {"t.webp", ""},
        {"t", ""},
        {"t.", ""},
        {"t.png.bak", ""},
        {"/d.png/t", ""},
        {"", ""},
    };
    for (const auto& [path, format] : cases) {
        const PictureFormat* found = FormatOfFile(path);
        // A null result is mapped to an empty name so it compares equal to the "" cases.
        EXPECT_EQ(found ? found->name : QString(), QString(format)) << path;
    }
}

// One written format: the file name (its extension picks the format, its case tests
// case-insensitivity), the expected leading bytes, and the format name QImageReader must report.
struct FormatCase {
    const char* name;
    QByteArray magic;
    const char* readAs;
};

// Lets gtest print a parameter by its file name instead of dumping the struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class WrittenFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(WrittenFormat, ReadsBackAsTheTreeAtItsSize) {
    const FormatCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(c.name);
    // An empty string is the writer's success result; anything else is the error message.
    ASSERT_EQ(WriteImageFile(Picture(), path), QString());
    // The written file must be the folder's only entry.
    EXPECT_EQ(Entries(dir.path()), QStringList{c.name}) << "a temporary file was left behind";
    // Compares exactly as many leading bytes as the magic holds, e.g. 4 for "GIF8".
    EXPECT_EQ(Head(path, c.magic.size()), c.magic);

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray(c.readAs));
    const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(back.isNull()) << qPrintable(reader.errorString());
    // The tree picture's own size, as TreePicture's comment gives it.
    ASSERT_EQ(back.size(), QSize(796, 402));

    const QByteArray readAs(c.readAs);
    if (readAs == "jpeg") {
        // JPEG is lossy: the mean error must stay under 3, and 90% of the trunk's pixels must land
        // within 16 of its colour.
        EXPECT_LT(MeanError(Picture(), back), 3.0);
        EXPECT_GT(KeptShare(Picture(), back, kTrunkBrown, 16), 0.9);
    } else if (readAs == "gif") {
        // A real quantiser keeps this picture within a fraction of a level on average.
        EXPECT_LT(MeanError(Picture(), back), 0.5);
        const QRgb green = LeafGreen(Picture());
        ASSERT_NE(green, 0u) << "the fixture has no leaves";
        // GIF gets tighter bounds than JPEG, a tolerance of 6 and 95% kept, for both the trunk
        // colour and the most common leaf green.
        EXPECT_GT(KeptShare(Picture(), back, kTrunkBrown, 6), 0.95);
        EXPECT_GT(KeptShare(Picture(), back, green, 6), 0.95);
    } else {
        // Every other listed format is lossless, so the read-back image must equal the picture
        // exactly.
        EXPECT_EQ(back, Picture()) << "a lossless format changed pixels";
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllFormats, WrittenFormat,
    ::testing::Values(FormatCase{"tree.jpg", QByteArray("\xFF\xD8\xFF", 3), "jpeg"},
                      FormatCase{"TREE.JPEG", QByteArray("\xFF\xD8\xFF", 3), "jpeg"},
                      FormatCase{"tree.tif", QByteArray("II*\0", 4), "tiff"},
                      FormatCase{"Tree.TIFF", QByteArray("II*\0", 4), "tiff"},
                      FormatCase{"tree.gif", QByteArray("GIF8"), "gif"},
                      FormatCase{"tree.png", QByteArray("\x89PNG\r\n\x1a\n", 8), "png"},
                      FormatCase{"TREE.PNG", QByteArray("\x89PNG\r\n\x1a\n", 8), "png"},
                      FormatCase{"tree.bmp", QByteArray("BM"), "bmp"}),
    [](const ::testing::TestParamInfo<FormatCase>& info) {
        // Test names may not contain '.', so "tree.jpg" becomes "tree_jpg"; keeping the case keeps
        // "TREE.JPEG" distinct from "tree.jpg".
        return QString::fromLatin1(info.param.name).replace('.', '_').toStdString();
    });

TEST(WriteImageFile, ReplacesAnExistingFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.png");
    // The old content is not an image at all, so the read-back equality below can only pass if the
    // file was really replaced.
    WriteText(path, "an older picture");
    ASSERT_EQ(WriteImageFile(Picture(), path), QString());
    EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), Picture());
    EXPECT_EQ(Entries(dir.path()), QStringList{"tree.png"});
}

TEST(WriteImageFile, FailuresNameTheFileAndWriteNothing) {
    QTemporaryDir dir;
    WriteText(dir.filePath("plain-file"), "x");
    // A plain file and a folder named like a PNG become the parents and targets of the failing
    // paths; the folder also checks that a directory is not overwritten.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    struct Case {
        QString path;
        QString reason;
    };
    // An empty reason always matches contains(), so for the path failures only the "Cannot save"
    // prefix with the path is checked.
    const Case cases[] = {
        {dir.filePath("tree.webp"),
         "the extension \".webp\" names no supported format (jpg, jpeg, tif, tiff, gif, png, "
         "bmp, svg, pdf)"},
        {dir.filePath("tree"), "no extension"},
        {dir.filePath("missing/tree.png"), ""},
        {dir.filePath("plain-file/tree.gif"), ""},
        {dir.filePath("folder.png"), ""},
    };
    for (const Case& c : cases) {
        const QString error = WriteImageFile(Picture(), c.path);
        EXPECT_TRUE(error.startsWith("Cannot save \"" + c.path + "\": ")) << qPrintable(error);
        EXPECT_TRUE(error.contains(c.reason)) << qPrintable(error);
        // After each failure the folder must still hold exactly its two fixtures, in name order.
        EXPECT_EQ(Entries(dir.path()), (QStringList{"folder.png", "plain-file"}))
            << qPrintable(c.path);
        EXPECT_TRUE(Entries(dir.filePath("folder.png")).isEmpty());
    }
    // The plain file used as a parent folder keeps its one byte.
    EXPECT_EQ(ReadAll(dir.filePath("plain-file")), QByteArray("x"));
}

TEST(WriteImageFile, ReadOnlyFolderKeepsTheEarlierFile) {
    // Root ignores directory permissions, so the write would succeed and the test would prove
    // nothing.
    if (geteuid() == 0) GTEST_SKIP() << "a read-only folder does not stop root";
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.bmp");
    WriteText(path, "earlier");
    // Read and execute without write forbids creating any new entry in the folder; the existing
    // file itself stays writable.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    const QString error = WriteImageFile(Picture(), path);
    // Write permission is restored before any check, so the temporary folder can still be deleted.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(error.startsWith("Cannot save \"" + path + "\": ")) << qPrintable(error);
    EXPECT_EQ(ReadAll(path), QByteArray("earlier"));
    EXPECT_EQ(Entries(dir.path()), QStringList{"tree.bmp"});
}

TEST(WriteImageFile, EmptyPictureIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tree.gif");
    const QString error = WriteImageFile(QImage(), path);
    // Only the prefix up to the closing quote is required here; no ": " is demanded after it.
    EXPECT_TRUE(error.startsWith("Cannot save \"" + path + "\"")) << qPrintable(error);
    EXPECT_TRUE(Entries(dir.path()).isEmpty());
}

/// Caps the size of files this process writes, so a write runs out of room as on a full disk
/// (EFBIG instead of ENOSPC), and lifts the cap again when it goes out of scope.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        // The current limits are kept so the destructor can restore them exactly.
        getrlimit(RLIMIT_FSIZE, &saved);
        // SIGXFSZ's default action ends the process; with it ignored, a write past the cap fails
        // with EFBIG instead.
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit capped = saved;
        // Only the soft limit changes; asking for more than the hard limit makes setrlimit fail,
        // and then `active` stays false.
        capped.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &capped) == 0;
    }
    // Restores the limit first and then the earlier handler, and does so even when the cap never
    // took effect.
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit saved{};
    sighandler_t previousHandler{};
};

TEST(WriteImageFile, FullDiskKeepsTheEarlierFile) {
    QTemporaryDir dir;
    for (const char* name : {"tree.jpg", "tree.tif", "tree.gif", "tree.png", "tree.bmp"}) {
        const QString path = dir.filePath(name);
        const QByteArray earlier = "the picture saved before, which must survive";
        WriteText(path, earlier);
        QString error;
        {
            // The test expects every format's encoding of the tree to exceed 1024 bytes and so to
            // fail.
            FileSizeCap cap(1024);
            // GTEST_SKIP returns from the test, and the cap's destructor still runs and lifts the
            // cap.
            if (!cap.active) GTEST_SKIP() << "cannot cap the file size here";
            error = WriteImageFile(Picture(), path);
        }
        EXPECT_TRUE(error.startsWith("Cannot save \"" + path + "\": ")) << qPrintable(error);
        EXPECT_EQ(ReadAll(path), earlier) << name;
        EXPECT_EQ(Entries(dir.path()), QStringList{name}) << "a temporary file was left behind";
        // Removed so the next format's file is again the folder's only entry.
        QFile::remove(path);
    }
}

TEST(WriteImageFile, TranslucentPictureKeepsAlphaOrLiesOnWhite) {
    QImage translucent(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Half-transparent red; as premultiplied storage its colour channels are already scaled by the
    // alpha.
    translucent.fill(QColor(255, 0, 0, 128));
    QTemporaryDir dir;
    for (const char* name : {"t.png", "t.tif", "t.jpg", "t.bmp", "t.gif"}) {
        const QString path = dir.filePath(name);
        ASSERT_EQ(WriteImageFile(translucent, path), QString());
        const QRgb back = QImage(path).convertToFormat(QImage::Format_ARGB32).pixel(8, 8);
        const bool keepsAlpha =
            QByteArray(name).endsWith("png") || QByteArray(name).endsWith("tif");
        if (keepsAlpha) {
            EXPECT_NEAR(qAlpha(back), 128, 1) << name;
            EXPECT_NEAR(qRed(back), 255, 2) << name;
        } else {
            EXPECT_EQ(qAlpha(back), 255) << name;
            // Flattened on white, green and blue come out as 255 − 128 = 127 while red stays 255,
            // which is where (255, 127, 127) comes from; 6 allows for JPEG loss.
            EXPECT_LE(ChannelDistance(back, qRgb(255, 127, 127)), 6) << name;
        }
    }
}
