// SPDX-License-Identifier: GPL-3.0-or-later
// The window's two small pieces of state, each in one place: what the tree image shows and what
// its next paint does, and what one step to take back is.
#include <gtest/gtest.h>

#include "app/shown_state.h"
#include "app/undo_history.h"
#include "tree/presets.h"

namespace {

using Kind = ShownState::Kind;

struct Transition {
    const char* what;
    Kind from;
    void (*event)(ShownState&);
    Kind to;
};

void PassDone(ShownState& s) { s.PassDone(); }
void PassAside(ShownState& s) { s.PassAside(); }
void PresentDone(ShownState& s) { s.PresentDone(); }
void PresentAside(ShownState& s) { s.PresentAside(); }
void Arrived(ShownState& s) { s.Arrived(); }
void Painted(ShownState& s) { s.Painted(); }
void WindTick(ShownState& s) { s.WindTick(); }

/// Brings a state to `kind` through the transitions themselves.
ShownState In(Kind kind) {
    ShownState s;
    if (kind == Kind::ToPresent) s.PresentDone();
    if (kind == Kind::Aside) s.PassAside();
    if (kind == Kind::AsideToPresent) s.PresentAside();
    if (kind == Kind::Shown || kind == Kind::WindFrame) s.Painted();
    if (kind == Kind::AsideShown || kind == Kind::AsideWindFrame) {
        s.PassAside();
        s.Painted();
    }
    if (kind == Kind::WindFrame || kind == Kind::AsideWindFrame) s.WindTick();
    return s;
}

TEST(ShownState, EveryTransition) {
    const Transition table[] = {
        {"a pass at once", Kind::ToPresent, PassDone, Kind::Drawn},
        {"a change goes aside", Kind::Drawn, PassAside, Kind::Aside},
        {"a change behind an undone large tree", Kind::AsideToPresent, PassAside, Kind::Aside},
        {"undo of an ordinary tree", Kind::Drawn, PresentDone, Kind::ToPresent},
        {"undo of a large tree", Kind::Drawn, PresentAside, Kind::AsideToPresent},
        {"undo while passes run aside", Kind::Aside, PresentAside, Kind::AsideToPresent},
        {"the last pass aside arrives", Kind::Aside, Arrived, Kind::ToPresent},
        {"the undone large tree arrives", Kind::AsideToPresent, Arrived, Kind::ToPresent},
        {"a paint is over", Kind::Drawn, Painted, Kind::Shown},
        {"a paint is over while passes run aside", Kind::Aside, Painted, Kind::AsideShown},
        {"the wind moves the tree shown", Kind::Shown, WindTick, Kind::WindFrame},
        {"the wind moves it while passes run aside", Kind::AsideShown, WindTick,
         Kind::AsideWindFrame},
        // A paint owed to a change is not swallowed by the wind: it runs its pass.
        {"the wind while a change's paint is owed", Kind::Drawn, WindTick, Kind::Drawn},
        {"the wind while a pass aside's paint is owed", Kind::Aside, WindTick, Kind::Aside},
        {"the wind while an undone picture waits", Kind::ToPresent, WindTick, Kind::ToPresent},
        // Frames the window cannot keep up with are dropped, not queued.
        {"the wind again before its frame was shown", Kind::WindFrame, WindTick, Kind::WindFrame},
        {"a change while a frame waits", Kind::WindFrame, PassDone, Kind::Drawn},
        {"a change aside while a frame waits", Kind::WindFrame, PassAside, Kind::Aside},
        {"undo while a frame waits", Kind::WindFrame, PresentDone, Kind::ToPresent},
        {"the last pass aside arrives while a frame waits", Kind::AsideWindFrame, Arrived,
         Kind::ToPresent},
    };
    for (const Transition& t : table) {
        ShownState s = In(t.from);
        t.event(s);
        EXPECT_EQ(s.kind(), t.to) << t.what;
    }
}

TEST(ShownState, APaintRunsAPassUnlessThereIsAPictureToShowAsItIs) {
    const struct {
        Kind from;
        bool runsPass;
        Kind to;
    } table[] = {
        {Kind::Drawn, true, Kind::Drawn},
        {Kind::Aside, true, Kind::Aside},  // a resize while working: one more pass, aside
        {Kind::ToPresent, false, Kind::Drawn},
        {Kind::AsideToPresent, false, Kind::Aside},
        {Kind::Shown, true, Kind::Shown},            // an expose draws anew, as ever
        {Kind::AsideShown, true, Kind::AsideShown},  // one more pass aside
        {Kind::WindFrame, false, Kind::Drawn},       // a frame of the wind runs no pass
        {Kind::AsideWindFrame, false, Kind::Aside},
    };
    for (const auto& row : table) {
        ShownState s = In(row.from);
        EXPECT_EQ(s.Paint(), row.runsPass) << static_cast<int>(row.from);
        EXPECT_EQ(s.kind(), row.to) << static_cast<int>(row.from);
    }
    // Only the first paint after a picture came shows it as it is.
    ShownState s = In(Kind::ToPresent);
    EXPECT_FALSE(s.Paint());
    EXPECT_TRUE(s.Paint());
}

TEST(UndoSteps, NothingIsAStepUntilTheUserChangesSomething) {
    UndoHistory history;
    TreeParameters p = Preset('A');
    history.Baseline(p);
    history.NoteChange(p, {});
    EXPECT_FALSE(history.CanUndo());

    {
        // The program moving the controls (even where a control moves a value) is no step.
        const UndoHistory::ProgramChange guard(history);
        const UndoHistory::ProgramChange nested(history);
        p.TW = 60;
        history.NoteChange(p, {});
    }
    EXPECT_FALSE(history.CanUndo());
    history.Baseline(p);
    history.NoteChange(p, {});
    EXPECT_FALSE(history.CanUndo());

    p.TL = 200;
    history.NoteChange(p, {});
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.Undo({p, {}})->params.TL, Preset('A').TL);
}

TEST(UndoSteps, ADragIsOneStepAndTheNextDragAnother) {
    UndoHistory history;
    TreeParameters p = Preset('B');
    history.Baseline(p);
    for (int drag = 0; drag < 2; ++drag) {
        history.DragStarted();
        for (int tw = 20; tw < 25; ++tw) {
            p.TW = tw + drag * 10;
            history.NoteChange(p, {});
        }
        history.DragEnded();
    }
    ASSERT_TRUE(history.CanUndo());
    EXPECT_EQ(history.Undo({p, {}})->params.TW, 24);
    EXPECT_EQ(history.Undo({p, {}})->params.TW, Preset('B').TW);
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace
