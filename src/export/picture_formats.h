// SPDX-License-Identifier: GPL-3.0-or-later
// The picture formats Sylvanor writes and reads, one row each: the names its files go by, what
// it keeps, where it carries the tree's recipe, its writer and its reader. The renderer's
// options and help, the window's save dialogs and the recipe reader all take the formats from
// here, so a new format is one row and its writer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

#include "export/picture_source.h"
#include "render/pass_picture.h"

/// How one picture is encoded.
struct ImageEncoding {
    QString format;    ///< a row's name: "jpeg", "png" ...
    int quality = -1;  ///< formats that take one: 0 (smallest) to 100 (best); -1 the default
    /// The recipe of the tree, as text, kept inside the file where the format keeps it; empty:
    /// none.
    QString recipe{};
};

struct PictureFormat {
    QString name;            ///< "jpeg": what --format and the code call it
    QString label;           ///< "JPEG": what messages and dialogs show
    QStringList extensions;  ///< "jpg", "jpeg": the first is the one proposed for new files
    /// A background left transparent stays transparent; the others show the tree on white.
    bool keepsTransparency = false;
    /// Whether --quality means something to it.
    bool takesQuality = false;
    /// The operations themselves rather than pixels: no pixel caps, and a scale only shows the
    /// same drawing larger.
    bool vector = false;
    /// Where the recipe travels, in a few words ("a zTXt chunk under the key Sylvanor-Recipe").
    const char* recipePlace = "";

    /// Pixel formats: encodes the image, keeping encoding.recipe inside. Returns the empty text
    /// or the reason it failed, in words without a file name.
    QString (*writeImage)(const QImage& image, const ImageEncoding& encoding,
                          QByteArray& bytes) = nullptr;
    /// Vector formats: writes the operations at a scale, on the picture's own background,
    /// keeping the recipe text inside.
    QByteArray (*writeOperations)(const PassPicture& picture, double scale,
                                  const std::string& recipe) = nullptr;

    /// Whether the bytes begin as a file of this format does.
    bool (*recognises)(const QByteArray& bytes) = nullptr;
    /// The recipe text the file keeps, read from its start no further than `largest` bytes of
    /// text; empty when there is none. A recipe that is there but cannot be read (damaged, cut
    /// short, too long) gives the empty text and the reason in `problem`.
    QString (*readRecipe)(PictureSource& file, qsizetype largest, QString& problem) = nullptr;
};

/// Every format, in the order the save/load window's box lists the pixel formats.
const std::vector<PictureFormat>& PictureFormats();

/// The format called name ("jpeg"), or nullptr.
const PictureFormat* FormatNamed(const QString& name);

/// The format an extension names, compared without regard to case ("JPG" gives JPEG), or
/// nullptr.
const PictureFormat* FormatOfExtension(const QString& extension);

/// The format the file name's extension names, or nullptr.
const PictureFormat* FormatOfFile(const QString& path);

/// The format whose signature the bytes begin with, or nullptr.
const PictureFormat* FormatOfBytes(const QByteArray& bytes);

/// Every extension of every format, in the table's order: "jpg, jpeg, tif, tiff, ...".
QString ExtensionList(const QString& separator = QStringLiteral(", "));

/// The filter of a file dialog, one entry a format ("PNG (*.png)"), of the formats that pass.
QString FileDialogFilter(bool (*passes)(const PictureFormat&) = nullptr);

/// The dialog filter entry of one format ("JPEG (*.jpg *.jpeg)").
QString FileDialogEntry(const PictureFormat& format);
