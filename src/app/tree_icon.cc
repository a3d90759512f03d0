// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tree_icon.h"

#include "render/pass_picture.h"
#include "render/qt/image_raster.h"
#include "render/svg_canvas.h"
#include "tree/tree_drawing.h"

namespace {

/// The side the panel's tree is designed at; other sizes scale this picture.
constexpr int kDesignSide = 32;
/// The desktop's icon shows the same tree whole and centred: on a larger square, nothing of it
/// is cut off at the edges.
constexpr int kDesktopSide = 40;

PassPicture IconPicture(int side) {
    TreeParameters p;
    p.TW = 3;
    p.TL = 10;
    p.BL = 72;
    p.BW = 34;
    p.NB = 6;
    p.LFOn = true;  // green leaves; no random option, so no random draw
    ApplicationSettings s;
    s.LeafSize = 1;
    PictureRecorder recorder;
    // The pass sizes its bitmap from the window's outer size; ask for the window whose bitmap is
    // exactly the icon.
    const PixelSize window = WindowSizeForPicture({side, side});
    DrawWholeTree(p, s, recorder,
                  WindowGeometry{int(window.width), int(window.height), float(side), float(side)});
    return recorder.TakePicture();
}

/// Rasterising at a scale on a background; the other options keep their defaults, whatever
/// options the rasteriser gains.
RasterOptions At(double scale, std::optional<uint32_t> background) {
    RasterOptions options;
    options.scale = scale;
    options.background = background;
    return options;
}

const PassPicture& Picture() {
    static const PassPicture picture = IconPicture(kDesignSide);
    return picture;
}

/// The tree on the desktop's square, transparent. The pass stands the trunk at half the
/// window's width, 2 pixels right of the picture's middle; it is moved back to the middle.
const PassPicture& DesktopPicture() {
    static const PassPicture picture = [] {
        PassPicture centred = IconPicture(kDesktopSide);
        centred.cleared = false;
        for (Path::Element& e : centred.elements)
            for (PointF& point : e.points) point.X -= 2;
        for (DrawOperation& op : centred.operations) {
            op.rect.Left -= 2;
            op.rect.Right -= 2;
        }
        return centred;
    }();
    return picture;
}

}  // namespace

QPixmap TreeIcon(int side) {
    return QPixmap::fromImage(Rasterise(Picture(), At(double(side) / kDesignSide, std::nullopt)));
}

QImage TreeIconImage(int side) {
    return Rasterise(DesktopPicture(), At(double(side) / kDesktopSide, 0u));
}

std::string TreeIconSvg() {
    SvgCanvas canvas;
    Replay(DesktopPicture(), canvas);
    return canvas.Document(256.0 / kDesktopSide);
}

QIcon TreeWindowIcon() {
    QIcon icon;
    for (int side : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(TreeIconImage(side)));
    return icon;
}
