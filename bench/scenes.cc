// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes.h"

#include "tree/presets.h"
#include "tree/random.h"

// Settings are left at their defaults and the seed at the struct's 12345; the other 800 x 600
// scenes start from this one.
Scene DefaultScene() { return Scene{TreeParameters{}, {}, WindowGeometry::AtCreation(800, 600)}; }

Scene PresetDScene() {
    Scene s = DefaultScene();
    s.params = Preset('D');
    return s;
}

// Built from PresetDScene, so only the level count differs from Preset D.
Scene PresetDTwelveLevelsScene() {
    Scene s = PresetDScene();
    s.params.NB = 12;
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

// Identical to TwelveLevelsFullHdScene except the seed, so it draws a different tree of the same
// shape.
Scene HeavyTreeScene() {
    Scene s = TwelveLevelsFullHdScene();
    s.seed = 3;
    return s;
}

Scene VastLeavesScene() {
    Scene s{TreeParameters{}, {}, WindowGeometry::AtCreation(800, 600)};
    s.params.NB = 14;
    s.params.LFOn = true;
    s.params.BL = 50;
    // 2147483647 is the largest 32-bit int, so size and range are pushed to their limit.
    s.settings.LeafSize = 2147483647;
    s.settings.DrawRange = 2147483647;
    return s;
}

Scene ThreeBranchesFullHdScene() {
    Scene s{TreeParameters{}, {}, WindowGeometry::AtCreation(1924, 1278)};
    s.params.NB = 7;
    s.params.ND = 3;
    s.params.LFOn = true;
    return s;
}

// The generator is reset to the scene's seed first, so every call records the same picture.
PassPicture WorkedOut(const Scene& scene) {
    PictureRecorder recorder;
    SetRandomState(scene.seed);
    DrawWholeTree(scene.params, scene.settings, recorder, scene.window);
    return recorder.TakePicture();
}
