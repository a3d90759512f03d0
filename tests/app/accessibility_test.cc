// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader finds in the windows, read through Qt's accessibility interfaces as the
// desktop's bridge reads them: every control that can be used has a name in the window's
// language, a bar and its value box take the label beside them, the presets say what they set,
// and the tree picture is a named picture whose description follows the tree shown.
#include <QAccessible>
#include <QComboBox>
#include <QSet>

#include "app/window_language.h"
#include "app_fixture.h"
#include "forms/option_form.h"
#include "forms/save_data_form.h"

namespace {

/// The roles of what a user reaches and works with.
bool Interactive(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Slider:
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::Graphic:
            return true;
        default:
            return false;
    }
}

/// Walks the accessibility tree below `window` and checks every visible interactive element's
/// name; returns the widgets it met.
QSet<QObject*> ExpectNamed(QWidget* window) {
    QSet<QObject*> met;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (!node || node->state().invisible) return;
        met.insert(node->object());
        if (Interactive(node->role())) {
            const QString name = node->text(QAccessible::Name);
            EXPECT_FALSE(name.trimmed().isEmpty()) << node->object()->objectName().toStdString()
                                                   << " (role " << node->role() << ") has no name";
        }
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(window));
    return met;
}

std::string Name(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name).toStdString();
}
std::string Description(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)
        ->text(QAccessible::Description)
        .toStdString();
}

class AccessibleWindow : public WindowInLanguage {
protected:
    std::string Say(const char* japanese, const char* inEnglish) const {
        return english() ? inEnglish : japanese;
    }
};

TEST_P(AccessibleWindow, EveryControlOfTheMainWindowHasAName) {
    auto form = OpenShown();
    const QSet<QObject*> met = ExpectNamed(form.get());
    // The walk reached every control, the read-only value boxes and both pictures included.
    for (QWidget* w : form->Panel2->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QSlider*>(w) ||
            qobject_cast<QLineEdit*>(w) || w == form->Image2) {
            EXPECT_TRUE(met.contains(w)) << w->objectName().toStdString();
        }
    }
    EXPECT_TRUE(met.contains(form->Image1));

    // A bar and its box are named by the label beside them, which stands for the bar.
    EXPECT_EQ(Name(form->TrackBarTW), Say("幹の太さ", "Trunk thickness"));
    EXPECT_EQ(Name(form->EditTW), Say("幹の太さ", "Trunk thickness"));
    EXPECT_EQ(Name(form->TrackBarCBL), form->Label6->text().toStdString());
    EXPECT_EQ(form->Label3->buddy(), form->TrackBarBL);
    EXPECT_EQ(Name(form->EditNB), Say("段数", "Levels"));

    // The pictures: the tree is a picture, the icon a button that shows the about message.
    QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(form->Image1);
    EXPECT_EQ(tree->role(), QAccessible::Graphic);
    EXPECT_EQ(tree->text(QAccessible::Name).toStdString(), Say("木の絵", "Tree picture"));
    QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(form->Image2);
    EXPECT_EQ(icon->role(), QAccessible::PushButton);
    EXPECT_EQ(icon->text(QAccessible::Name).toStdString(),
              Say("Sylvanor について", "About Sylvanor"));
    ASSERT_NE(icon->actionInterface(), nullptr);
    EXPECT_EQ(AnswerMessageBox([&] {
                  icon->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
              }),
              AboutMessage());

    // A preset says which tree it gives.
    EXPECT_EQ(Name(form->Button2), Say("プリセット B", "Preset B"));
    EXPECT_EQ(Description(form->Button2), Say("7 段、3 本ずつ分かれる木、葉あり",
                                              "A tree of 7 levels, forking in three, with leaves"));
    EXPECT_EQ(Description(form->Button3),
              Say("12 段、左右交互に分かれる木、花あり",
                  "A tree of 12 levels, branching left and right in turn, with flowers"));
}

TEST_P(AccessibleWindow, ThePicturesDescriptionFollowsTheTreeShown) {
    auto form = OpenShown();
    // What the picture shows once the passes asked for have finished (a large one aside) and
    // the user has seen it.
    const auto shown = [&] {
        form->Passes()->Finish();
        form->Image1->repaint();
        return Description(form->Image1);
    };
    EXPECT_EQ(shown(), Say("5 段、2 本ずつ分かれる木、葉なし",
                           "A tree of 5 levels, forking in two, without leaves"));
    form->Button3->click();  // preset C: twelve levels, one branch a fork, flowers
    EXPECT_EQ(shown(), Say("12 段、左右交互に分かれる木、花あり",
                           "A tree of 12 levels, branching left and right in turn, with flowers"));
    form->CornerButtonBackClick();
    EXPECT_EQ(shown(), Say("11 段、左右交互に分かれる木、花あり",
                           "A tree of 11 levels, branching left and right in turn, with flowers"));
    form->Undo();  // the very picture from before comes back, and its words with it
    EXPECT_EQ(shown(), Say("12 段、左右交互に分かれる木、花あり",
                           "A tree of 12 levels, branching left and right in turn, with flowers"));
    while (form->params.NB > 0) form->CornerButtonBackClick();
    EXPECT_EQ(shown(), Say("白い絵（枝はまだありません）", "A blank picture, no branches yet"));

    // A tree cut short is told by the levels it shows; its leaves, on the last level, are not.
    form->params.ND = 1;  // one branch a fork: cheap to draw however far it goes
    form->params.LFOn = true;
    form->params.NB = 25;
    form->Sylvanor1();
    EXPECT_EQ(shown(),
              Say("19 段、左右交互に分かれる木、葉なし",
                  "A tree of 19 levels, branching left and right in turn, without leaves"));
}

TEST_P(AccessibleWindow, EveryControlOfTheSmallWindowsHasAName) {
    auto form = OpenShown();
    TOptionFrm saveLoad(form.get());
    saveLoad.show();
    const QSet<QObject*> met = ExpectNamed(&saveLoad);
    EXPECT_TRUE(met.contains(saveLoad.Edit[9]));
    EXPECT_TRUE(met.contains(saveLoad.ComboBox1));
    EXPECT_EQ(Name(saveLoad.Edit[9]), Say("木の名前 10", "Tree name 10"));
    // A drop-down is named by its choice on this desktop; what it chooses is its description.
    EXPECT_EQ(Description(saveLoad.ComboBox1), Say("画像の形式", "Image format"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(saveLoad.Image1)->role(),
              QAccessible::PushButton);

    TSaveDataFrm naming(&saveLoad);
    naming.show();
    ExpectNamed(&naming);
    EXPECT_EQ(naming.Label1->buddy(), naming.SaveTreeNameEdit);
    EXPECT_EQ(Name(naming.SaveTreeNameEdit), "Tree Name :");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, AccessibleWindow,
                         ::testing::Values(WindowLanguage::Japanese, WindowLanguage::English),
                         [](const auto& info) {
                             return info.param == WindowLanguage::English ? "English" : "Japanese";
                         });

}  // namespace
