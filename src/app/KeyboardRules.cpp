/*
 * Reads key presses independently of the keyboard layout and classifies the focused widget.
 * LayoutIndependentKey keeps Latin and keypad keys as Qt reports them and, on X11 or Wayland where
 * scan codes name positions, maps other keys back to the Latin key at the same position.
 * FocusTakesKeys decides by widget type whether the one-key map commands step aside.
 */
#include "app/KeyboardRules.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvelle {

namespace {

// X11 and evdev keycodes (evdev + 8) of the main block, which name a position, not a character.
int KeyAtScanCode(quint32 scanCode) {
    static constexpr struct {
        quint32 code;
        int key;
    } kPositions[] = {
        {10, Qt::Key_1},         {11, Qt::Key_2}, {12, Qt::Key_3},     {13, Qt::Key_4},
        {14, Qt::Key_5},         {15, Qt::Key_6}, {16, Qt::Key_7},     {17, Qt::Key_8},
        {18, Qt::Key_9},         {19, Qt::Key_0}, {20, Qt::Key_Minus}, {21, Qt::Key_Equal},
        {24, Qt::Key_Q},         {25, Qt::Key_W}, {26, Qt::Key_E},     {27, Qt::Key_R},
        {28, Qt::Key_T},         {29, Qt::Key_Y}, {30, Qt::Key_U},     {31, Qt::Key_I},
        {32, Qt::Key_O},         {33, Qt::Key_P}, {38, Qt::Key_A},     {39, Qt::Key_S},
        {40, Qt::Key_D},         {41, Qt::Key_F}, {42, Qt::Key_G},     {43, Qt::Key_H},
        {44, Qt::Key_J},         {45, Qt::Key_K}, {46, Qt::Key_L},     {49, Qt::Key_QuoteLeft},
        {51, Qt::Key_Backslash}, {52, Qt::Key_Z}, {53, Qt::Key_X},     {54, Qt::Key_C},
        {55, Qt::Key_V},         {56, Qt::Key_B}, {57, Qt::Key_N},     {58, Qt::Key_M},
    };
    // A linear search over the table; a code not listed returns 0, and LayoutIndependentKey then
    // keeps Qt's own key.
    for (const auto& position : kPositions) {
        if (position.code == scanCode) {
            return position.key;
        }
    }
    return 0;
}

bool IsLatinKey(int key) {
    // Keys already in this set are used as reported; only other keys, such as Cyrillic letters or
    // the symbol Shift makes of a digit, go through the scan-code table.
    return (key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) ||
           key == Qt::Key_QuoteLeft || key == Qt::Key_Minus || key == Qt::Key_Equal ||
           key == Qt::Key_Backslash || key == Qt::Key_Plus || key == Qt::Key_Underscore;
}

// A list whose items the user ticks rather than picks, like the monster kinds.
bool IsCheckList(const QAbstractItemView& list) {
    const QAbstractItemModel* model = list.model();
    // Only the first row's flags are tested; an empty model is not a check list, so an empty list
    // keeps the keys.
    return model != nullptr && model->rowCount() > 0 &&
           model->flags(model->index(0, 0)).testFlag(Qt::ItemIsUserCheckable);
}

bool ScanCodesArePositions() {
    const QString platform = QGuiApplication::platformName();
    // Elsewhere the scan code is not read as a position, and Qt's key is used as it stands.
    return platform == "xcb" || platform.startsWith("wayland");
}

} // namespace

bool IsKeypadKey(const QKeyEvent& event) {
    return event.modifiers().testFlag(Qt::KeypadModifier);
}

int LayoutIndependentKey(const QKeyEvent& event) {
    const int key = event.key();
    // Keypad keys keep their own codes, so keypad plus and minus stay distinct from the main row.
    if (IsKeypadKey(event) || IsLatinKey(key) || !ScanCodesArePositions()) {
        return key;
    }
    const int positional = KeyAtScanCode(event.nativeScanCode());
    return positional != 0 ? positional : key;
}

bool FocusTakesKeys(const QWidget* focus) {
    if (focus == nullptr) {
        return false;
    }
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus) ||
        qobject_cast<const QTextEdit*>(focus) || qobject_cast<const QPlainTextEdit*>(focus) ||
        qobject_cast<const QComboBox*>(focus)) {
        return true;
    }
    // A plain list uses letters and arrows to move between its items; a check list leaves them to
    // the map.
    if (const auto* list = qobject_cast<const QAbstractItemView*>(focus)) {
        return !IsCheckList(*list);
    }
    return false;
}

} // namespace orvelle
