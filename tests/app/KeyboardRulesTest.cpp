/*
 * Checks two keyboard helpers against tables of cases: LayoutIndependentKey, which turns a press
 * into the Latin key at the same physical position, and FocusTakesKeys, which tells whether a
 * focused widget keeps typed keys for itself. Each failing case is reported with its scan code or
 * widget name.
 */
#include "app/KeyboardRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace orvelle;

namespace {

// The native virtual key and native modifiers stay zero, so only the reported key, the modifiers
// and the scan code vary between cases.
QKeyEvent Press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
    return QKeyEvent(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
}

TEST(LayoutIndependentKey, ReadsThePositionWhenTheLayoutGivesAnotherCharacter) {
    // The expected keys hold only where scan codes are X11 keycodes, so other platforms skip the
    // whole table instead of failing it.
    if (QGuiApplication::platformName() != "xcb") {
        GTEST_SKIP() << "key positions are read from X11 keycodes";
    }
    struct Case {
        int reported;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        int expected;
    } cases[] = {
        {0x0421, Qt::NoModifier, 54, Qt::Key_C},            // Russian layout: key C types С
        {0x0417, Qt::NoModifier, 33, Qt::Key_P},            // key P types З
        {Qt::Key_Exclam, Qt::ShiftModifier, 10, Qt::Key_1}, // Shift+1
        {0x0401, Qt::NoModifier, 49, Qt::Key_QuoteLeft},    // Ё
        {Qt::Key_C, Qt::NoModifier, 0, Qt::Key_C},          // no keycode: as reported
        {Qt::Key_Asterisk, Qt::KeypadModifier, 63, Qt::Key_Asterisk}, // keypad stays keypad
        {Qt::Key_F3, Qt::AltModifier, 69, Qt::Key_F3},                // not a position we map
        {Qt::Key_Plus, Qt::ShiftModifier, 21, Qt::Key_Plus},          // already Latin
    };
    for (const Case& c : cases) {
        const QKeyEvent event = Press(c.reported, c.modifiers, c.scanCode);
        EXPECT_EQ(LayoutIndependentKey(event), c.expected) << "scan code " << c.scanCode;
    }
}

TEST(FocusTakesKeys, EditsAndListsKeepKeysButCheckListsAndButtonsDoNot) {
    struct Case {
        const char* what;
        std::function<QWidget*()> make;
        bool takesKeys;
    } cases[] = {
        {"line edit", [] { return new QLineEdit; }, true},
        {"spin box", [] { return new QSpinBox; }, true},
        {"memo", [] { return new QPlainTextEdit; }, true},
        {"rich memo", [] { return new QTextEdit; }, true},
        {"drop-down list", [] { return new QComboBox; }, true},
        {"list box", [] { return new QListWidget; }, true},
        {"check list",
         [] {
             // The only difference from the plain list box case is the user-checkable flag and
             // check state on an item, and that is enough to make the list give up keys.
             auto* list = new QListWidget;
             auto* item = new QListWidgetItem("Мутанты", list);
             item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
             item->setCheckState(Qt::Unchecked);
             return list;
         },
         false},
        {"check box", [] { return new QCheckBox; }, false},
        {"radio button", [] { return new QRadioButton; }, false},
        {"button", [] { return new QPushButton; }, false},
        {"tabs", [] { return new QTabBar; }, false},
    };
    for (const Case& c : cases) {
        // Each widget is made without a parent, so the unique_ptr deletes it at the end of its own
        // iteration.
        std::unique_ptr<QWidget> widget(c.make());
        EXPECT_EQ(FocusTakesKeys(widget.get()), c.takesKeys) << c.what;
    }
    // No focus widget means no widget takes the keys.
    EXPECT_FALSE(FocusTakesKeys(nullptr));
}

} // namespace
