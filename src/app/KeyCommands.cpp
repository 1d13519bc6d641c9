/*
 * Installs an application-wide event filter that catches each key press at its first delivery
 * inside the main window and passes it to Handle. Handle reads the key through
 * LayoutIndependentKey and tries its cases in order: Ctrl+Y redo in a text field, Alt
 * combinations, Escape out of the left panel, the FocusTakesKeys guard, view commands, then
 * commands that change the selected location through MapDocument. Most branches return false, so
 * the focused control still gets the key after the command has run.
 */
#include "app/KeyCommands.h"

#include "app/EditorPages.h"
#include "app/KeyboardRules.h"
#include "app/NotificationTray.h"
#include "core/edit/MapDocument.h"
#include "core/model/Location.h"
#include "core/model/Map.h"
#include "core/model/Vocabulary.h"
#include "core/model/Zone.h"
#include "core/view/LayerSwitch.h"
#include "core/view/ZoneView.h"
#include "core/view/ZoneViewUpdate.h"
#include "display/MapGeometry.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// The keys that change the selected location's road, each one step of the document. The flags'
// keys are in their own table.
struct RoadKey {
    // A Qt key code, compared with the result of LayoutIndependentKey.
    int key;
    uint8_t roadType;
};

// Scanned before the flag table, so a key listed here never reaches a flag.
constexpr RoadKey kRoadKeys[] = {
    {Qt::Key_H, kRoadTypeHighway},
    {Qt::Key_R, kRoadTypePath},
};

// Handle compares each flag row's letter directly with Qt key codes, which relies on this.
static_assert(Qt::Key_A == 'A' && Qt::Key_Z == 'Z', "a flag's key letter is its key code");

// Reads the modifier state at the moment of the call, not from the key event.
bool IsCtrlDown() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool IsAltDown() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

// Narrower than FocusTakesKeys: lists and combo boxes are not text fields here.
bool IsTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z, which undo and redo both in a text field and in the map.
bool IsUndoOrRedo(const QKeyEvent& event) {
    // The keypad flag is dropped so that only Ctrl and Shift count; the exact comparisons reject
    // any combination that also holds Alt or Meta.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Z && (modifiers == Qt::ControlModifier ||
                                         modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) ||
           (event.key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
}

} // namespace

KeyCommands::KeyCommands(QWidget& window, QWidget& leftPanel, QWidget& map, MapDocument& document,
                         ZoneView& view, const ZoneViewport& viewport, const Skin& skin,
                         EditorPages& pages, NotificationTray& tray)
    : window_(window), leftPanel_(leftPanel), map_(map), document_(document), view_(view),
      viewport_(viewport), skin_(skin), pages_(pages), tray_(tray) {
    // A filter on the application sees events for every object before they are delivered; the
    // destructor removes it so it is never called on a destroyed object.
    qApp->installEventFilter(this);
}

KeyCommands::~KeyCommands() {
    qApp->removeEventFilter(this);
}

bool KeyCommands::eventFilter(QObject* watched, QEvent* event) {
    // ShortcutOverride comes before shortcut matching; accepting it makes Qt deliver the press to
    // the field as a normal key, so the map's undo and redo menu items do not fire.
    if (event->type() == QEvent::ShortcutOverride) {
        // A text field takes back its own undo and redo keys from the map's menu items.
        if (IsTextField(QApplication::focusWidget()) &&
            IsUndoOrRedo(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    // Key preview: the window acts on the key at its first delivery (to the focused control, or
    // to the window when nothing has the focus).
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys bound for dialogs or other top-level windows pass untouched.
    if (widget == nullptr || widget->window() != &window_) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    // An unhandled press travels up to parent widgets, and the filter sees each step; this test
    // keeps only the first delivery, so each key is handled once.
    if (widget != (focus != nullptr ? focus : &window_)) {
        return false;
    }
    return Handle(*static_cast<QKeyEvent*>(event));
}

bool KeyCommands::Handle(QKeyEvent& event) {
    const int key = LayoutIndependentKey(event);
    const bool keypad = IsKeypadKey(event);
    const bool mainRowDigit = !keypad && key >= Qt::Key_0 && key <= Qt::Key_9;

    QWidget* focus = QApplication::focusWidget();
    // Key Z is excluded, so only Ctrl+Y gets here. A focused spin box gets no redo call, but the
    // key is still used up.
    if (IsTextField(focus) && IsUndoOrRedo(event) && key != Qt::Key_Z) {
        // Not every platform gives a one-line field Ctrl+Y as its redo; here it always is.
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            line->redo();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(focus)) {
            memo->redo();
        }
        return true;
    }

    // With Alt down only these keys act. Any other Alt combination returns before the later
    // commands, so Alt+M does not change the zone.
    if (IsAltDown()) {
        if (mainRowDigit) {
            // A digit with no layer switch is still used up, so it never types into a field.
            if (const LayerSwitch* layer = LayerSwitchForAltDigit(key - Qt::Key_0)) {
                ToggleLayer(view_, *layer);
            }
            return true;
        }
        if (key == Qt::Key_F3) {
            tray_.HideWindow();
            return true;
        }
        return false;
    }

    if (key == Qt::Key_Escape && IsTextField(focus) && leftPanel_.isAncestorOf(focus)) {
        map_.setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The commands below are plain keys a typing control needs, such as M or the arrows, so a
    // control that takes keys keeps them.
    if (FocusTakesKeys(focus)) {
        return false;
    }

    if (key == Qt::Key_M) {
        NextZone();
        return false;
    }
    if ((keypad && key == Qt::Key_Asterisk) || key == Qt::Key_Backslash) {
        view_.SetScale(skin_.locationSize);
        return false;
    }
    if ((keypad && key == Qt::Key_Plus) ||
        (!keypad && (key == Qt::Key_Equal || key == Qt::Key_Plus))) {
        // Ten percent of the current scale each step: 20 becomes 22, and minus then gives 19.8, so
        // plus and minus do not undo each other exactly.
        view_.SetScale(view_.Scale() + view_.Scale() * 0.1f);
        return false;
    }
    if ((keypad && key == Qt::Key_Minus) ||
        (!keypad && (key == Qt::Key_Minus || key == Qt::Key_Underscore))) {
        view_.SetScale(view_.Scale() - view_.Scale() * 0.1f);
        return false;
    }
    if (key == Qt::Key_QuoteLeft) {
        ToggleLayer(view_, *FindLayerSwitch("simple"));
        return false;
    }

    // Every command from here on acts on the selected location.
    Location* location = view_.Selected();
    if (location == nullptr) {
        return false;
    }
    // Ctrl makes the arrow keys move ten locations at a time.
    const int step = IsCtrlDown() ? 10 : 1;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsCtrlDown()) {
            pages_.FocusNotes();
        }
        return false;
    case Qt::Key_Left:
        MoveSelection(-step, 0);
        return false;
    case Qt::Key_Up:
        MoveSelection(0, -step);
        return false;
    case Qt::Key_Right:
        MoveSelection(step, 0);
        return false;
    case Qt::Key_Down:
        MoveSelection(0, step);
        return false;
    case Qt::Key_A:
        pages_.AddToPath();
        return false;
    case Qt::Key_P:
        pages_.OpenPhoto();
        return false;
    default:
        break;
    }
    for (const RoadKey& road : kRoadKeys) {
        if (road.key == key) {
            // The key takes away the road it would lay.
            const uint8_t roadType =
                location->RoadType() == road.roadType ? kRoadTypeNone : road.roadType;
            document_.SetRoadType(*location, roadType);
            return false;
        }
    }
    for (const LocationFlagRow& row : kLocationFlags) {
        // A row whose key is 0 has no key; the check stops a press that Qt reports with key code 0
        // from toggling that flag.
        if (row.key != 0 && row.key == key) {
            document_.SetFlag(*location, row.flag, !location->Has(row.flag));
            return false;
        }
    }
    // Main-row 0 to 8 set the sign to their value (key 5 gives sign 5); 9 sets nothing.
    if (mainRowDigit && key <= Qt::Key_8) {
        document_.SetSign(*location, static_cast<uint8_t>(key - Qt::Key_0));
    }
    return false;
}

void KeyCommands::MoveSelection(int dx, int dy) {
    const Location* selected = view_.Selected();
    if (selected == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    // Lives until the method ends, around the selection and centre changes.
    const ZoneViewUpdate update(view_);
    // Clamping stops a move at the zone's edge. If no location exists at the target, the selection
    // becomes empty and the map does not scroll.
    const int x = std::clamp(selected->X() + dx, Zone::kMinCoord, Zone::kMaxCoord);
    const int y = std::clamp(selected->Y() + dy, Zone::kMinCoord, Zone::kMaxCoord);
    view_.SetSelected(view_.CurrentZone()->LocationAt(x, y));
    if (view_.Selected() != nullptr) {
        const MapRect r = viewport_.VisibleRect();
        // The two axes treat their edges differently; both tests are kept as they are so that
        // the view scrolls exactly when it always has.
        const bool outsideX = x < std::ceil(r.left) || x >= std::floor(r.left + r.width);
        const bool outsideY = y <= std::ceil(r.top) || y > r.top + r.height;
        view_.SetCenter(outsideX ? view_.CenterX() + static_cast<float>(dx) : view_.CenterX(),
                        outsideY ? view_.CenterY() + static_cast<float>(dy) : view_.CenterY());
    }
}

void KeyCommands::NextZone() {
    const ZoneList& zones = document_.EditedMap().Zones();
    if (zones.Count() == 0) {
        return;
    }
    // With no current zone, -1 + 1 selects the first zone; the modulo wraps the last back to the
    // first, so with 3 zones index 2 goes to 0.
    const int current = view_.CurrentZone() != nullptr ? zones.IndexOf(view_.CurrentZone()) : -1;
    view_.SetZone(&zones[(current + 1) % zones.Count()]);
}

} // namespace orvelle
