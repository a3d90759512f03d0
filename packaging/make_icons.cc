// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the desktop's icons from the engine at build time: the panel's tree drawn afresh at
// 48, 128 and 256 pixels and as SVG, so the installed icons are the window's own.
//
// Usage: sylvanor-icons FOLDER  (writes 48.png, 128.png, 256.png and scalable.svg there)
#include <QDir>
#include <QImage>
#include <cstdio>
#include <string>

#include "app/tree_icon.h"
#include "export/atomic_write.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sylvanor-icons FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "sylvanor-icons: cannot make %s\n", argv[1]);
        return 1;
    }
    for (int side : {48, 128, 256}) {
        const QString path = folder.filePath(QStringLiteral("%1.png").arg(side));
        if (!TreeIconImage(side).save(path, "PNG")) {
            std::fprintf(stderr, "sylvanor-icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const std::string svg = TreeIconSvg();
    const QString error = WriteFileAtomically(folder.filePath(QStringLiteral("scalable.svg")),
                                              QByteArrayView(svg.data(), qsizetype(svg.size())));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "sylvanor-icons: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
