// SPDX-License-Identifier: GPL-3.0-or-later
// What the tree image shows and what its next paint does: the one state of the window's
// picture, and every way it changes. A paint runs a drawing pass, as every repaint draws the
// tree anew, except the paint that shows a picture worked out without a paint of its own: one
// taken back by undo, opened from a recipe, or finished aside (its pass ran when it was asked
// for), and the paint that shows the next frame of the tree swaying in the wind (the wind moves
// the picture there is; it is no repaint of the tree).
#pragma once

class ShownState {
public:
    enum class Kind {
        Drawn,           ///< the last finished pass; its paint is owed, and runs a pass
        ToPresent,       ///< a finished picture the next paint shows as it is, without a pass
        Aside,           ///< passes are being worked out aside; the image shows the last
                         ///< finished picture, and a paint asks for one more pass
        AsideToPresent,  ///< the same, but the next paint only shows: the pass under way is
                         ///< the picture that paint is to show (undo or a recipe of a large tree)
        Shown,           ///< Drawn once its paint is over: nothing is owed; a paint (an
                         ///< expose, a resize) still runs a pass
        AsideShown,      ///< Aside once its paint is over
        WindFrame,       ///< Shown, and the wind moved on: the next paint shows the next frame
                         ///< of the picture there is, without a pass
        AsideWindFrame,  ///< the same while passes are worked out aside
    };

    Kind kind() const { return kind_; }
    bool Busy() const {
        return kind_ == Kind::Aside || kind_ == Kind::AsideToPresent || kind_ == Kind::AsideShown ||
               kind_ == Kind::AsideWindFrame;
    }

    /// Whether nothing is owed: the picture shown is the last finished one (or a frame of it in
    /// the wind), and no paint is waiting.
    bool NothingOwed() const { return kind_ == Kind::Shown || kind_ == Kind::AsideShown; }

    /// A pass was worked out at once (nothing was aside) or handed to the worker.
    void PassDone() { kind_ = Kind::Drawn; }
    void PassAside() { kind_ = Kind::Aside; }
    /// A picture to be shown as it is was worked out at once, or handed to the worker.
    void PresentDone() { kind_ = Kind::ToPresent; }
    void PresentAside() { kind_ = Kind::AsideToPresent; }
    /// The last pass aside arrived: the next paint shows it.
    void Arrived() { kind_ = Kind::ToPresent; }

    /// A paint comes. Returns whether it runs a pass; when it does not, it shows what is there.
    bool Paint() {
        switch (kind_) {
            case Kind::ToPresent:
            case Kind::WindFrame:
                kind_ = Kind::Drawn;
                return false;
            case Kind::AsideToPresent:
            case Kind::AsideWindFrame:
                kind_ = Kind::Aside;
                return false;
            case Kind::Drawn:
            case Kind::Aside:
            case Kind::Shown:
            case Kind::AsideShown:
                break;
        }
        return true;
    }

    /// The paint is over (with its pass or without): nothing is owed any more.
    void Painted() {
        if (kind_ == Kind::Drawn) kind_ = Kind::Shown;
        if (kind_ == Kind::Aside) kind_ = Kind::AsideShown;
    }

    /// A frame of the wind is ready, or the wind stopped and the still picture is to come back.
    /// Returns whether a paint is to be asked for, to show it. Only when nothing is owed: a
    /// paint owed to a change still runs its pass (and shows the tree it draws), and a frame not
    /// yet shown is not asked for twice.
    bool WindTick() {
        if (kind_ == Kind::Shown) {
            kind_ = Kind::WindFrame;
            return true;
        }
        if (kind_ == Kind::AsideShown) {
            kind_ = Kind::AsideWindFrame;
            return true;
        }
        return false;
    }

private:
    Kind kind_ = Kind::Drawn;
};
