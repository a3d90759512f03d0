#include "scenes.h"

#include "tree/presets.h"

Scene DefaultScene() { return Scene{TreeParameters{}, {}, WindowGeometry::AtCreation(800, 600)}; }

Scene PresetDScene() {
    Scene s = DefaultScene();
    s.params = Preset('D');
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
