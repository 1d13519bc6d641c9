#pragma once

class QKeyEvent;
class QWidget;

namespace orvelle {

// How the main window reads keys: which key a press means whatever the keyboard layout, and
// which focused controls keep the one-key map commands to themselves.

// The key of the Latin (US) layout at the pressed key's position, for the keys the map commands
// use: letters, main-row digits, grave accent, minus, equals and backslash. So C still inverts the
// dome with a Cyrillic layout and Shift+1 still means 1. Other keys come back as Qt reports them.
int LayoutIndependentKey(const QKeyEvent& event);

// A key of the numeric keypad (keypad digits are not main-row digits).
bool IsKeypadKey(const QKeyEvent& event);

// True when the focused control takes typed text or moves through its own items: one-line edits
// and spin boxes, memos, plain lists and drop-down lists. Check lists (object name "clb..."),
// check boxes, radio buttons, buttons, tabs and the map surfaces do not stop the keys.
bool FocusTakesKeys(const QWidget* focus);

} // namespace orvelle
