/*
 * Tests undo and redo of map edits through the main window: the Edit menu items found by object
 * name, the Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z shortcuts, and the " *" mark in the title, which
 * follows whether the map differs from its saved state. Edits are made by key presses on the map,
 * by editor check boxes and by typing a name, and each of them must form exactly one history step
 * whose name the menu shows.
 */
#include "app/AppTestSupport.h"
#include "core/edit/MapDocument.h"
#include "core/model/Location.h"
#include "core/model/Vocabulary.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

using namespace orvelle;

namespace {

class UndoRedoTest : public MainWindowTest {
protected:
    QAction* UndoItem() { return Child<QAction>("undoAction"); }
    QAction* RedoItem() { return Child<QAction>("redoAction"); }
    // The title ends with " *" only while the map has unsaved changes.
    bool Marked() { return Window().windowTitle().endsWith(" *"); }
};

// Each key is one step: undone and redone through the menu and through the three shortcuts,
// with the menu naming the step and the caption's mark following the saved state.
TEST_F(UndoRedoTest, KeysAreUndoneAndRedoneThroughTheMenuAndTheShortcuts) {
    StartOn({"Alpha"});
    Location& location = *At(12, -40);
    View().SetSelected(&location);
    EXPECT_FALSE(UndoItem()->isEnabled());
    EXPECT_EQ(UndoItem()->text(), "Отменить");
    EXPECT_FALSE(RedoItem()->isEnabled());

    // Each case gives a key, the step name the menu must show, and a check that the key's edit is
    // in place.
    const struct {
        int key;
        const char* step;
        std::function<bool()> done;
    } cases[] = {
        {Qt::Key_C, "купол [12/-40]", [&] { return location.Has(LocationFlag::Dome); }},
        {Qt::Key_H, "дорога [12/-40]", [&] { return location.RoadType() == kRoadTypeHighway; }},
        {Qt::Key_3, "значок [12/-40]", [&] { return location.Sign() == 3; }},
    };
    for (const auto& c : cases) {
        Press(c.key);
        ASSERT_TRUE(c.done()) << c.step;
        EXPECT_TRUE(Marked());
        EXPECT_EQ(UndoItem()->text(), QString("Отменить: ") + c.step);

        UndoItem()->trigger();
        EXPECT_FALSE(c.done()) << c.step;
        EXPECT_FALSE(Marked()) << "back at the saved state";
        EXPECT_EQ(RedoItem()->text(), QString("Повторить: ") + c.step);
        RedoItem()->trigger();
        EXPECT_TRUE(c.done()) << c.step;
        EXPECT_TRUE(Marked());

        // Ctrl+Z undoes and both Ctrl+Y and Ctrl+Shift+Z redo; the last Ctrl+Z leaves the case
        // undone, so each case starts from the saved state and the undo item is disabled at the
        // end.
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(c.done()) << c.step;
        Press(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_TRUE(c.done()) << c.step;
        Press(Qt::Key_Z, Qt::ControlModifier);
        Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(c.done()) << c.step;
        Press(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_FALSE(Marked());
    }
    EXPECT_FALSE(UndoItem()->isEnabled());
}

// Undoing shows what came back: the step's zone becomes current and its location selected.
TEST_F(UndoRedoTest, UndoSelectsTheStepsLocationInItsZone) {
    StartOn({"Alpha", "Beta"});
    View().SetSelected(At(-100, 100));
    Press(Qt::Key_C);
    Zone& alpha = *View().CurrentZone();
    // M changes the current zone without adding a step, so the undo below takes back the dome.
    Press(Qt::Key_M);
    ASSERT_NE(View().CurrentZone(), &alpha);
    UndoItem()->trigger();
    // The undo makes the step's zone current again and selects the location at (-100, 100).
    EXPECT_EQ(View().CurrentZone(), &alpha);
    ASSERT_NE(View().Selected(), nullptr);
    EXPECT_EQ(View().Selected()->X(), -100);
    EXPECT_FALSE(View().Selected()->Has(LocationFlag::Dome));
}

TEST_F(UndoRedoTest, EditorCheckBoxesAreSteps) {
    StartOn({"Alpha"});
    View().SetSelected(At(1, 1));
    auto* quest = Child<QCheckBox>("questCheck");
    quest->click();
    EXPECT_TRUE(At(1, 1)->Has(LocationFlag::Quest));
    // The check box's edit is named in the menu like a key's step, with the flag and the
    // coordinates.
    EXPECT_EQ(UndoItem()->text(), "Отменить: квест [1/1]");
    UndoItem()->trigger();
    EXPECT_FALSE(At(1, 1)->Has(LocationFlag::Quest));
    EXPECT_FALSE(quest->isChecked()) << "the page shows what the undo put back";
}

// Typing a name is one step however many letters it takes; inside the field Ctrl+Z is the
// field's own, and the map's history still holds the field's text as that one step.
TEST_F(UndoRedoTest, TypingANameIsOneStepAndTheFieldKeepsItsOwnUndo) {
    StartOn({"Alpha"});
    View().SetSelected(At(4, 5));
    auto* name = Child<QLineEdit>("nameEdit");
    name->setFocus();
    QTest::keyClicks(name, "Post");
    EXPECT_EQ(At(4, 5)->Name(), "Post");
    // Four typed letters still make a single step in the history.
    EXPECT_EQ(Document().History().Count(), 1u);
    EXPECT_EQ(UndoItem()->text(), "Отменить: название [4/5]");

    // With focus in the field, Ctrl+Z goes to the field's own undo, and the location's name
    // follows the field's text.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(name->text(), "Post") << "the field undid its own typing";
    EXPECT_EQ(At(4, 5)->Name(), name->text().toStdString());
    // The count may drop to zero here, since the field's undo can take the name back to the saved
    // state.
    EXPECT_LE(Document().History().Count(), 1u);
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Post") << "and redid it";
    EXPECT_EQ(At(4, 5)->Name(), "Post");
    ASSERT_EQ(Document().History().Count(), 1u);

    // With focus moved to the map surface, Ctrl+Z undoes the whole name as one step, and the field
    // shows the emptied name.
    Window().MapSurface().setFocus();
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(At(4, 5)->Name(), "");
    EXPECT_EQ(name->text(), "");
    EXPECT_FALSE(Marked());
}

} // namespace
