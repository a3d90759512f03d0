// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's side of undo and redo, the steady shape and opening a recipe: which
// changes are steps, and putting a step back into the panel and the picture.
#include "app/cut_note.h"
#include "app/main_window.h"
#include "app/pass_runner.h"
#include "app/tree_image.h"

HistoryStep TForm1::Current() const { return {params, passRunner->seenRecipe()}; }

void TForm1::Undo() {
    if (auto step = history.Undo(Current())) Restore(*step);
}

void TForm1::Redo() {
    if (auto step = history.Redo(Current())) Restore(*step);
}

void TForm1::Restore(const HistoryStep& step) {
    params = step.params;
    SetController();
    history.Baseline(params);
    PassRecipe picture = step.picture;
    // At the window's own size: the same tree, laid out for the window as it is now.
    picture.window = PassGeometry();
    const int32_t levelLimit = settings.MaxNB;
    settings = picture.settings;
    settings.MaxNB = levelLimit;
    if (passRunner->steadyState) passRunner->steadyState = picture.startState;
    passRunner->Show(picture);
    cutNote->Follow(params);
    Image1->update();
    DescribeShownTree();
}

void TForm1::OpenRecipe(const PassRecipe& recipe) {
    history.Record(Current());
    Restore({recipe.params, recipe});
}

void TForm1::SetSteadyShape(bool on) {
    if (on)
        passRunner->steadyState = passRunner->seenRecipe().startState;
    else
        passRunner->steadyState.reset();
}

bool TForm1::SteadyShape() const { return passRunner->steadyState.has_value(); }
