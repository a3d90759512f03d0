#include "scenes.h"

Scene DefaultScene() { return Scene{TreeParameters{}, {}, WindowGeometry::AtCreation(800, 600)}; }

Scene PresetDScene() {
    Scene s = DefaultScene();
    TreeParameters& p = s.params;
    p.TW = 11;
    p.TL = 109;
    p.BL = 59;
    p.BW = 69;
    p.GR = 0.813L;
    p.CBL = 152;
    p.LFOn = true;
    p.LT = 3;
    p.BLVar = true;
    p.BWVar = true;
    p.RandDiv = false;
    p.WB = true;
    p.ND = 3;
    p.BDir = 1;
    p.NB = 7;
    return s;
}

Scene TwelveLevelsFullHdScene() {
    Scene s{TreeParameters{}, {}, WindowGeometry::AtCreation(1924, 1278)};
    s.params.NB = 12;
    s.params.ND = 2;
    s.params.LFOn = true;
    s.params.WB = true;
    return s;
}

Scene ThreeBranchesFullHdScene() {
    Scene s{TreeParameters{}, {}, WindowGeometry::AtCreation(1924, 1278)};
    s.params.NB = 7;
    s.params.ND = 3;
    s.params.LFOn = true;
    return s;
}
