// Moving around the map from the main window: the mouse on the map and the minimap, the wheel,
// the view and minimap menus, the zone list, the coordinate edits and the keyboard.
#include "app/AutopilotPage.h"
#include "app/KeyboardRules.h"
#include "app/LocationEditorPage.h"
#include "app/MainWindow.h"
#include "app/SummaryPage.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "edit/AddSelectedToPath.h"
#include "model/Cp1251.h"
#include "model/Map.h"
#include "model/Vocabulary.h"
#include "view/ZoneView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace orvelle {

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Used when the system reports zero or fewer scroll lines per notch.
constexpr int kDefaultWheelLines = 3;

// Keeps a moved coordinate within the zone's bounds, so an arrow key pressed at the edge leaves
// the selection on the border cell.
int ClampCoord(int value) {
    return std::clamp(value, Zone::kMinCoord, Zone::kMaxCoord);
}

} // namespace

// Sees events for several widgets. Every branch returns false, so the watched widget still gets
// the event, except a map-surface wheel, where MapWheel's true result stops the surface from
// handling it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: the window acts on the key at its first delivery (to the focused control,
        // or to the window when nothing has the focus) and lets it go on to its receiver.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys aimed at other top-level windows, such as dialogs, are ignored here.
        if (widget != nullptr && widget->window() == this) {
            QWidget* focus = QApplication::focusWidget();
            if (widget == (focus != nullptr ? focus : this)) {
                HandleKey(*static_cast<QKeyEvent*>(event));
            }
        }
        return false;
    }
    case QEvent::Wheel:
        if (watched == mapSurface_) {
            return MapWheel(*static_cast<QWheelEvent*>(event));
        }
        return false;
    case QEvent::MouseButtonPress:
        if (watched == mapSurface_) {
            MapMouseDown(*static_cast<QMouseEvent*>(event));
        } else if (watched == minimapSurface_) {
            MinimapMouseDown(*static_cast<QMouseEvent*>(event));
        }
        return false;
    case QEvent::MouseMove:
        if (watched == mapSurface_) {
            MapMouseMove(*static_cast<QMouseEvent*>(event));
        } else if (watched == minimapSurface_) {
            MinimapMouseMove(*static_cast<QMouseEvent*>(event));
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (watched == mapSurface_) {
            MapMouseUp(*static_cast<QMouseEvent*>(event));
        } else if (watched == minimapSurface_) {
            MinimapMouseUp();
        }
        return false;
    case QEvent::MouseButtonDblClick: {
        // The toolkit delivers the second press of a double click as this event alone, so it is
        // a press as well; the autopilot only takes the left button's double click.
        auto& mouse = *static_cast<QMouseEvent*>(event);
        if (watched == mapSurface_) {
            MapMouseDown(mouse);
            if (mouse.button() == Qt::LeftButton) {
                MapDoubleClick();
            }
        } else if (watched == minimapSurface_) {
            MinimapMouseDown(mouse);
        }
        return false;
    }
    case QEvent::Leave:
        if (watched == mapSurface_) {
            MapMouseLeave();
        } else if (watched == minimapSurface_) {
            MinimapMouseLeave();
        }
        return false;
    case QEvent::Resize:
        // A resize of the minimap panel has to re-square it; see KeepMinimapSquare.
        if (watched == minimapPanel_) {
            KeepMinimapSquare();
        }
        return false;
    default:
        return false;
    }
}

// Map surface.

void MainWindow::MapMouseDown(QMouseEvent& event) {
    DropFocus();
    const QPoint position = event.position().toPoint();
    // The right button starts panning and records the start point for incremental deltas. The left
    // button selects whatever location lies under the pointer, but only when a zone is shown.
    if (event.button() == Qt::RightButton) {
        panning_ = true;
        panLast_ = position;
        mapSurface_->setCursor(Qt::SizeAllCursor);
    } else if (event.button() == Qt::LeftButton && view_->CurrentZone() != nullptr) {
        view_->SetSelected(port_->LocationAt(position.x(), position.y()));
    }
}

void MainWindow::MapMouseMove(QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    // A held button keeps the pointer's events on the surface and holds its leave event back
    // until the release; leaving still ends the panning.
    if (panning_ && !mapSurface_->rect().contains(position)) {
        MapMouseLeave();
        return;
    }
    // The centre moves opposite to the pointer by the pixel distance divided by the scale. For
    // example, at scale 20, a 40 px drag to the right lowers CenterX by 2, so the map follows the
    // hand. panLast_ is updated on every move, so each step adds only its own delta.
    if (panning_) {
        const double scale = view_->Scale();
        view_->SetCenter(
            static_cast<float>(view_->CenterX() - (position.x() - panLast_.x()) / scale),
            static_cast<float>(view_->CenterY() - (position.y() - panLast_.y()) / scale));
        panLast_ = position;
        return;
    }
    if (view_->CurrentZone() == nullptr) {
        return;
    }
    view_->SetHover(port_->LocationAt(position.x(), position.y()));
    const Location* hover = view_->Hover();
    // The text reads like "[12/-5] name" and is cleared when no location is under the pointer.
    hoverStatus_->setText(hover == nullptr
                              ? QString()
                              : QString("[%1/%2] %3")
                                    .arg(hover->X())
                                    .arg(hover->Y())
                                    .arg(QString::fromStdString(Cp1251ToUtf8(hover->Name()))));
}

void MainWindow::MapMouseUp(QMouseEvent& event) {
    // Only the right button's release ends panning; a left release needs nothing.
    if (event.button() == Qt::RightButton) {
        panning_ = false;
        mapSurface_->setCursor(Qt::ArrowCursor);
    }
}

void MainWindow::MapMouseLeave() {
    // Leaving ends any pan and clears the hover, so no stale highlight remains.
    if (panning_) {
        panning_ = false;
        mapSurface_->setCursor(Qt::ArrowCursor);
    }
    view_->SetHover(nullptr);
}

bool MainWindow::MapWheel(QWheelEvent& event) {
    // The zoom step is scale × 0.2 / lines; with 3 lines and scale 30, one notch gives 32, and one
    // notch back from 30 gives 28.
    int lines = QApplication::wheelScrollLines();
    if (lines <= 0) {
        lines = kDefaultWheelLines;
    }
    // A common wheel reports whole notches, one zoom step each; fine-grained wheels and touch pads
    // add up their small turns to a notch.
    const int delta = event.angleDelta().y();
    if ((delta > 0 && wheelRemainder_ < 0) || (delta < 0 && wheelRemainder_ > 0)) {
        wheelRemainder_ = 0; // a turn back starts a new notch
    }
    wheelRemainder_ += delta;
    // A single event of 240 performs two steps, each taken from the scale the previous step left
    // behind. Anything below 120 waits in wheelRemainder_ for the next event.
    while (std::abs(wheelRemainder_) >= kWheelNotch) {
        const float scale = view_->Scale();
        const float step = scale * 0.2f / static_cast<float>(lines);
        if (wheelRemainder_ > 0) {
            view_->SetScale(scale + step);
            wheelRemainder_ -= kWheelNotch;
        } else {
            view_->SetScale(scale - step);
            wheelRemainder_ += kWheelNotch;
        }
    }
    // Accepting the event and returning true keeps the wheel from also scrolling the surface or
    // its parents.
    event.accept();
    return true;
}

// Minimap.

void MainWindow::MinimapMouseDown(QMouseEvent& event) {
    // The right button only opens the minimap menu at the cursor and starts no drag.
    if (event.button() == Qt::RightButton) {
        minimapMenu_->popup(QCursor::pos());
        return;
    }
    // Any other button starts a drag and recentres the view at once.
    miniMapDragging_ = true;
    CenterFromMiniMap(event.position());
}

// Maps the minimap's middle to coordinate 0 and its edges to ±180. For example, with a 370 px
// width, a click at x 277.5 gives (277.5−185)/370×360 = 90.
void MainWindow::CenterFromMiniMap(const QPointF& position) {
    const double width = minimapSurface_->width();
    const double height = minimapSurface_->height();
    view_->SetCenter(static_cast<float>((position.x() - width / 2) / width * 360),
                     static_cast<float>((position.y() - height / 2) / height * 360));
}

void MainWindow::MinimapMouseMove(QMouseEvent& event) {
    const QPointF position = event.position();
    // This mirrors the map surface: a drag that has left the surface is ended here.
    if (miniMapDragging_ && !minimapSurface_->rect().contains(position.toPoint())) {
        MinimapMouseLeave();
        return;
    }
    if (miniMapDragging_) {
        CenterFromMiniMap(position);
    }
    if (view_->CurrentZone() != nullptr) {
        const double width = minimapSurface_->width();
        const double height = minimapSurface_->height();
        // trunc rounds toward zero, so a pointer just left of centre reads 0, not −1. The readout
        // updates while merely hovering, too.
        const int x = static_cast<int>(std::trunc((position.x() - width / 2) / width * 360));
        const int y = static_cast<int>(std::trunc((position.y() - height / 2) / height * 360));
        hoverStatus_->setText(QString("[%1/%2]").arg(x).arg(y));
    }
}

void MainWindow::MinimapMouseUp() {
    miniMapDragging_ = false;
}

void MainWindow::MinimapMouseLeave() {
    miniMapDragging_ = false;
}

void MainWindow::KeepMinimapSquare() {
    // setFixedHeight causes another resize event that comes back through the filter. The equality
    // test ends that loop once the panel is square.
    if (minimapPanel_->width() != minimapPanel_->height()) {
        minimapPanel_->setFixedHeight(minimapPanel_->width());
    }
}

// View and minimap menus.

void MainWindow::ViewMenuClicked(QAction* item) {
    // Each branch flips the single view switch that belongs to its item; any other action just
    // falls through to the resync.
    ZoneView& view = *view_;
    if (item == simpleAction_) {
        view.SetSimple(!view.Simple());
    } else if (item == rulerAction_) {
        view.SetLiner(!view.Liner());
    } else if (item == gridAction_) {
        view.SetGrid(!view.Grid());
    } else if (item == monstersAction_) {
        view.SetMonsters(!view.Monsters());
    } else if (item == radiationAction_) {
        view.SetRadiation(!view.Radiation());
    } else if (item == domesAction_) {
        view.SetKupol(!view.Kupol());
    } else if (item == signsAction_) {
        view.SetSigns(!view.Signs());
    } else if (item == tpkAction_) {
        view.SetTpk(!view.Tpk());
    } else if (item == pathsAction_) {
        view.SetPaths(!view.Paths());
    } else if (item == roadsAction_) {
        view.SetRoads(!view.Roads());
    } else if (item == buildingsAction_) {
        view.SetBuildings(!view.Buildings());
    } else if (item == fogAction_) {
        view.SetFogOfWar(!view.FogOfWar());
    } else if (item == minimapMonstersAction_) {
        view.SetMinimapMonsters(!view.MinimapMonsters());
    } else if (item == minimapRadiationAction_) {
        view.SetMinimapRadiation(!view.MinimapRadiation());
    } else if (item == minimapPortalsAction_) {
        view.SetMinimapPortals(!view.MinimapPortals());
    }
    // A menu item flips its own mark when clicked; the view's switch decides what it shows.
    SyncViewMenu();
}

// Pushes every view switch back into its menu check mark.
void MainWindow::SyncViewMenu() {
    const ZoneView& view = *view_;
    simpleAction_->setChecked(view.Simple());
    monstersAction_->setChecked(view.Monsters());
    radiationAction_->setChecked(view.Radiation());
    domesAction_->setChecked(view.Kupol());
    gridAction_->setChecked(view.Grid());
    rulerAction_->setChecked(view.Liner());
    signsAction_->setChecked(view.Signs());
    pathsAction_->setChecked(view.Paths());
    roadsAction_->setChecked(view.Roads());
    buildingsAction_->setChecked(view.Buildings());
    tpkAction_->setChecked(view.Tpk());
    minimapMonstersAction_->setChecked(view.MinimapMonsters());
    minimapRadiationAction_->setChecked(view.MinimapRadiation());
    fogAction_->setChecked(view.FogOfWar());
    minimapPortalsAction_->setChecked(view.MinimapPortals());
}

// Zone list.

void MainWindow::RefillZoneList() {
    {
        // The blocker keeps clear, addItem and setCurrentIndex from firing ZoneChosen. It lives
        // only until the closing brace, before the autopilot lists are refreshed.
        const QSignalBlocker quiet(zoneCombo_);
        zoneCombo_->clear();
        for (const Zone& zone : map_->Zones()) {
            // Each item stores the zone's address as an integer for ZoneChosen to read back. That
            // address is usable only while the map still holds the zone, hence the IndexOf test
            // there.
            zoneCombo_->addItem(QString::fromStdString(Cp1251ToUtf8(zone.Name())),
                                QVariant::fromValue(reinterpret_cast<quintptr>(&zone)));
        }
        // An index of −1 leaves no item chosen when no zone is shown.
        zoneCombo_->setCurrentIndex(
            view_->CurrentZone() != nullptr ? map_->Zones().IndexOf(view_->CurrentZone()) : -1);
    }
    RefreshAutopilotLists();
}

void MainWindow::ZoneChosen(int index) {
    // With no current zone shown, any choice made in the list is ignored.
    if (view_->CurrentZone() == nullptr) {
        return;
    }
    auto* zone = reinterpret_cast<Zone*>(zoneCombo_->itemData(index).value<quintptr>());
    // The list is refilled whenever the zones change; an item the map no longer holds picks
    // nothing.
    if (zone == nullptr || map_->Zones().IndexOf(zone) < 0) {
        return;
    }
    view_->SetZone(zone);
    // Handing focus to the map lets the keyboard commands in HandleKey work right away.
    mapSurface_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::RefreshAutopilotLists() {
    autopilotPage_->RefreshAutopilotLists();
}

// Coordinates bar.

void MainWindow::CoordinatesEdited() {
    const Location* selected = view_->Selected();
    // Without a selection, the fallback for unreadable text is (0,0).
    const int x0 = selected != nullptr ? selected->X() : 0;
    const int y0 = selected != nullptr ? selected->Y() : 0;
    bool ok = false;
    // Unreadable text keeps the old value for that axis. For example, with a selection at (3,4), x
    // "abc" and y "7" give (3,7).
    int x = xEdit_->text().trimmed().toInt(&ok);
    if (!ok) {
        x = x0;
    }
    int y = yEdit_->text().trimmed().toInt(&ok);
    if (!ok) {
        y = y0;
    }
    // Unchanged coordinates do nothing. Otherwise the location found there becomes the selection,
    // and the view is centred on it only if one exists.
    if ((x == x0 && y == y0) || view_->CurrentZone() == nullptr) {
        return;
    }
    view_->SetSelected(view_->CurrentZone()->LocationAt(x, y));
    if (const Location* now = view_->Selected()) {
        view_->SetCenter(static_cast<float>(now->X()), static_cast<float>(now->Y()));
    }
}

void MainWindow::NameEdited() {
    if (Location* selected = view_->Selected()) {
        // Names are read through Cp1251ToUtf8 elsewhere in this file, so the edited text is
        // converted back with Utf8ToCp1251 before it is stored.
        selected->SetName(Utf8ToCp1251(nameEdit_->text().toStdString()));
    }
}

void MainWindow::RefreshLocationEditor() {
    editorPage_->RefreshLocationEditor();
    if (const Location* selected = view_->Selected()) {
        // The blockers keep setText from triggering CoordinatesEdited, which would otherwise
        // re-select the location.
        const QSignalBlocker quietX(xEdit_);
        const QSignalBlocker quietY(yEdit_);
        xEdit_->setText(QString::number(selected->X()));
        yEdit_->setText(QString::number(selected->Y()));
        nameEdit_->setText(QString::fromStdString(Cp1251ToUtf8(selected->Name())));
    }
    // Without a selection the summary and the caption drop the location rather than keep
    // showing one that is no longer selected.
    summaryPage_->RefreshSummary();
    UpdateCaption();
}

// Keyboard.

bool MainWindow::IsCtrlDown() const {
    // Reads the live modifier state rather than the modifiers carried by a key event.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

bool MainWindow::IsAltDown() const {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier);
}

void MainWindow::NextZone() {
    const ZoneList& zones = map_->Zones();
    if (zones.Count() == 0) {
        return;
    }
    // −1 covers both no current zone and a zone the map no longer holds, and either way leads to
    // zone 0. The modulo wraps around: with 3 zones, the zone after index 2 is index 0.
    const int current = view_->CurrentZone() != nullptr ? zones.IndexOf(view_->CurrentZone()) : -1;
    view_->SetZone(&zones[(current + 1) % zones.Count()]);
}

void MainWindow::HandleKey(QKeyEvent& event) {
    const int key = LayoutIndependentKey(event);
    const bool keypad = IsKeypadKey(event);
    const bool mainRowDigit = !keypad && key >= Qt::Key_0 && key <= Qt::Key_9;
    ZoneView& view = *view_;

    // Alt combinations are handled before the focus test, so they work even while an edit has the
    // focus. Every Alt key returns here and never reaches the commands below.
    if (IsAltDown()) {
        if (mainRowDigit) {
            switch (key) {
            case Qt::Key_0:
                view.SetBuildings(!view.Buildings());
                break;
            case Qt::Key_1:
                view.SetLiner(!view.Liner());
                break;
            case Qt::Key_2:
                view.SetGrid(!view.Grid());
                break;
            case Qt::Key_3:
                view.SetMonsters(!view.Monsters());
                break;
            case Qt::Key_4:
                view.SetRadiation(!view.Radiation());
                break;
            case Qt::Key_5:
                view.SetKupol(!view.Kupol());
                break;
            case Qt::Key_6:
                view.SetSigns(!view.Signs());
                break;
            case Qt::Key_7:
                view.SetTpk(!view.Tpk());
                break;
            case Qt::Key_8:
                view.SetPaths(!view.Paths());
                break;
            case Qt::Key_9:
                view.SetRoads(!view.Roads());
                break;
            default:
                break;
            }
        } else if (key == Qt::Key_F3) {
            HideToTray();
        }
        return;
    }

    // When FocusTakesKeys accepts the focused widget, the plain keys below are left to that
    // widget.
    if (FocusTakesKeys(QApplication::focusWidget())) {
        return;
    }

    if (key == Qt::Key_M) {
        NextZone();
        return;
    }
    if ((keypad && key == Qt::Key_Asterisk) || key == Qt::Key_Backslash) {
        // Resets the zoom to the skin's location size.
        view.SetScale(skin_->locationSize);
        return;
    }
    if ((keypad && key == Qt::Key_Plus) ||
        (!keypad && (key == Qt::Key_Equal || key == Qt::Key_Plus))) {
        // Each step is ±10% of the current scale, so the two are not exact inverses: 20 → 22 →
        // 19.8.
        view.SetScale(view.Scale() + view.Scale() * 0.1f);
        return;
    }
    if ((keypad && key == Qt::Key_Minus) ||
        (!keypad && (key == Qt::Key_Minus || key == Qt::Key_Underscore))) {
        view.SetScale(view.Scale() - view.Scale() * 0.1f);
        return;
    }
    if (key == Qt::Key_QuoteLeft) {
        view.SetSimple(!view.Simple());
        return;
    }

    // Every command from here down acts on the selected location, so nothing happens without one.
    Location* location = view.Selected();
    if (location == nullptr) {
        return;
    }
    // Holding Ctrl makes each arrow press move 10 cells.
    const int step = IsCtrlDown() ? 10 : 1;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsCtrlDown()) {
            // Ctrl+Enter opens the summary page and puts the cursor in its notes.
            ShowActivePageQuietly(summaryPage_);
            summaryPage_->NotesMemo().setFocus(Qt::OtherFocusReason);
        }
        break;
    case Qt::Key_Left:
        MoveSelection(-step, 0);
        break;
    case Qt::Key_Up:
        MoveSelection(0, -step);
        break;
    case Qt::Key_Right:
        MoveSelection(step, 0);
        break;
    case Qt::Key_Down:
        MoveSelection(0, step);
        break;
    case Qt::Key_A:
        MapDoubleClick();
        break;
    case Qt::Key_B:
        location->SetHasTpk(!location->HasTpk());
        break;
    case Qt::Key_C:
        location->SetDome(!location->Dome());
        break;
    case Qt::Key_G:
        location->SetProtected(!location->Protected());
        break;
    case Qt::Key_H:
        // H switches between highway and none. A location with a path road becomes a highway, and
        // R does the reverse for paths.
        location->SetRoadType(location->RoadType() == kRoadTypeHighway ? kRoadTypeNone
                                                                       : kRoadTypeHighway);
        break;
    case Qt::Key_I:
        location->SetLocked(!location->Locked());
        break;
    case Qt::Key_P:
        summaryPage_->OpenPhoto();
        break;
    case Qt::Key_Q:
        location->SetQuest(!location->Quest());
        break;
    case Qt::Key_R:
        location->SetRoadType(location->RoadType() == kRoadTypePath ? kRoadTypeNone
                                                                    : kRoadTypePath);
        break;
    case Qt::Key_U:
        location->SetUnique(!location->Unique());
        break;
    case Qt::Key_X:
        location->SetExportMark(!location->ExportMark());
        break;
    default:
        // Main-row digits 0–8 set the sign to 0–8; 9 and keypad digits leave it alone.
        if (mainRowDigit && key <= Qt::Key_8) {
            location->SetSign(static_cast<uint8_t>(key - Qt::Key_0));
        }
        break;
    }
    // Runs for every key that reaches the switch, unhandled ones included.
    RefreshLocationEditor();
}

void MainWindow::MoveSelection(int dx, int dy) {
    const Location* selected = view_->Selected();
    if (selected == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    // The selection change and any centring are grouped between BeginUpdate and EndUpdate.
    view_->BeginUpdate();
    const int x = ClampCoord(selected->X() + dx);
    const int y = ClampCoord(selected->Y() + dy);
    // The target cell is looked up in the current zone. When no location is found there, the view
    // is not moved.
    view_->SetSelected(view_->CurrentZone()->LocationAt(x, y));
    if (view_->Selected() != nullptr) {
        // When the new cell lies outside the visible rectangle, the centre moves by exactly dx or
        // dy, so the view follows one step at a time.
        const auto r = port_->VisibleRect();
        // The two axes treat their edges differently; both tests are kept as they are so that
        // the view scrolls exactly when it always has.
        const bool outsideX = x < std::ceil(r.left) || x >= std::floor(r.left + r.width);
        // For example, with left and top both 10.5 and a width and height of 20, x is outside when
        // x < 11 or x ≥ 30, and y is outside when y ≤ 11 or y > 30.5. So y = 11 scrolls, but x =
        // 11 does not.
        const bool outsideY = y <= std::ceil(r.top) || y > r.top + r.height;
        view_->SetCenter(outsideX ? view_->CenterX() + static_cast<float>(dx) : view_->CenterX(),
                         outsideY ? view_->CenterY() + static_cast<float>(dy) : view_->CenterY());
    }
    view_->EndUpdate();
}

void MainWindow::MapDoubleClick() {
    const bool onAutopilot = pages_->currentWidget() == autopilotPage_;
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    // The page currently shown and the Shift key together choose how AddSelectedToPath treats the
    // selection.
    AddSelectedToPath(*document_, *view_, weights_,
                      onAutopilot ? ActivePage::Autopilot : ActivePage::Other,
                      shift ? PointMode::Route : PointMode::SinglePoint);
}

void MainWindow::PageChanged() {
    // Tells the autopilot page whether it has just become the shown page.
    autopilotPage_->EditorPageChanged(pages_->currentWidget() == autopilotPage_);
}

} // namespace orvelle
