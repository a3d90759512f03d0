#include "app/tree_icon.h"

#include "render/image_canvas.h"
#include "tree/tree_drawing.h"

QPixmap TreeIcon() {
    constexpr int kSide = 32;
    TreeParameters p;
    p.TW = 3;
    p.TL = 10;
    p.BL = 72;
    p.BW = 34;
    p.NB = 6;
    p.LFOn = true;  // green leaves; no random option, so no random draw
    ApplicationSettings s;
    s.LeafSize = 1;
    ImageCanvas canvas;
    // The pass sizes its bitmap at the window's width less 4 and height less 198; ask for the
    // window whose bitmap is exactly the icon.
    Sylvanor1(p, s, canvas, WindowGeometry{kSide + 4, kSide + 198, kSide, kSide});
    return QPixmap::fromImage(canvas.image());
}
