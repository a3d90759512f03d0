// SPDX-License-Identifier: GPL-3.0-or-later
// What the tree image shows and what its next paint does: the one state of the window's
// picture, and every way it changes. A paint runs a drawing pass, as every repaint draws the
// tree anew, except the paint that shows a picture worked out without a paint of its own: one
// taken back by undo, opened from a recipe, or finished aside (its pass ran when it was asked
// for).
#pragma once

class ShownState {
public:
    enum class Kind {
        Drawn,           ///< the last finished pass; the next paint runs a pass
        ToPresent,       ///< a finished picture the next paint shows as it is, without a pass
        Aside,           ///< passes are being worked out aside; the image shows the last
                         ///< finished picture, and a paint asks for one more pass
        AsideToPresent,  ///< the same, but the next paint only shows: the pass under way is
                         ///< the picture that paint is to show (undo or a recipe of a large tree)
    };

    Kind kind() const { return kind_; }
    bool Busy() const { return kind_ == Kind::Aside || kind_ == Kind::AsideToPresent; }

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
                kind_ = Kind::Drawn;
                return false;
            case Kind::AsideToPresent:
                kind_ = Kind::Aside;
                return false;
            case Kind::Drawn:
            case Kind::Aside:
                break;
        }
        return true;
    }

private:
    Kind kind_ = Kind::Drawn;
};
