// Moving around the map from the main window: the mouse on the map and the minimap, the wheel,
// the view and minimap menus, the zone list, the coordinate edits and the keyboard.
#include "AutopilotPage.h"
#include "KeyboardRules.h"
#include "LocationEditorPage.h"
#include "MainWindow.h"
#include "Skin.h"
#include "SummaryPage.h"
#include "ZoneViewport.h"
#include "autopilot/AutopilotRoute.h"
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

using namespace orvelle;

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
constexpr int kDefaultWheelLines = 3;

int ClampCoord(int value) {
    return std::clamp(value, Zone::MinCoord, Zone::MaxCoord);
}

} // namespace

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: the window acts on the key at its first delivery (to the focused control,
        // or to the window when nothing has the focus) and lets it go on to its receiver.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->window() == this) {
            QWidget* focus = QApplication::focusWidget();
            if (widget == (focus != nullptr ? focus : this)) {
                FormKeyDown(*static_cast<QKeyEvent*>(event));
            }
        }
        return false;
    }
    case QEvent::Wheel:
        if (watched == pbMap) {
            return FormMouseWheel(*static_cast<QWheelEvent*>(event));
        }
        return false;
    case QEvent::MouseButtonPress:
        if (watched == pbMap) {
            pbMapMouseDown(*static_cast<QMouseEvent*>(event));
        } else if (watched == pbMiniMap) {
            pbMiniMapMouseDown(*static_cast<QMouseEvent*>(event));
        }
        return false;
    case QEvent::MouseMove:
        if (watched == pbMap) {
            pbMapMouseMove(*static_cast<QMouseEvent*>(event));
        } else if (watched == pbMiniMap) {
            pbMiniMapMouseMove(*static_cast<QMouseEvent*>(event));
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (watched == pbMap) {
            pbMapMouseUp(*static_cast<QMouseEvent*>(event));
        } else if (watched == pbMiniMap) {
            pbMiniMapMouseUp();
        }
        return false;
    case QEvent::MouseButtonDblClick: {
        // The toolkit delivers the second press of a double click as this event alone, so it is
        // a press as well; the autopilot only takes the left button's double click.
        auto& mouse = *static_cast<QMouseEvent*>(event);
        if (watched == pbMap) {
            pbMapMouseDown(mouse);
            if (mouse.button() == Qt::LeftButton) {
                pbMapDblClick();
            }
        } else if (watched == pbMiniMap) {
            pbMiniMapMouseDown(mouse);
        }
        return false;
    }
    case QEvent::Leave:
        if (watched == pbMap) {
            pbMapMouseLeave();
        } else if (watched == pbMiniMap) {
            pbMiniMapMouseLeave();
        }
        return false;
    case QEvent::Resize:
        if (watched == pnlMiniMap) {
            pnlMiniMapResize();
        }
        return false;
    default:
        return false;
    }
}

// Map surface.

void MainWindow::pbMapMouseDown(QMouseEvent& event) {
    DropFocus();
    const QPoint position = event.position().toPoint();
    if (event.button() == Qt::RightButton) {
        Panning = true;
        PanLast = position;
        pbMap->setCursor(Qt::SizeAllCursor);
    } else if (event.button() == Qt::LeftButton && View->CurrentZone() != nullptr) {
        View->SetSelected(Port->LocationAt(position.x(), position.y()));
    }
}

void MainWindow::pbMapMouseMove(QMouseEvent& event) {
    const QPoint position = event.position().toPoint();
    // A held button keeps the pointer's events on the surface and holds its leave event back
    // until the release; leaving still ends the panning.
    if (Panning && !pbMap->rect().contains(position)) {
        pbMapMouseLeave();
        return;
    }
    if (Panning) {
        const double scale = View->Scale();
        View->SetCenter(static_cast<float>(View->CenterX() - (position.x() - PanLast.x()) / scale),
                        static_cast<float>(View->CenterY() - (position.y() - PanLast.y()) / scale));
        PanLast = position;
        return;
    }
    if (View->CurrentZone() == nullptr) {
        return;
    }
    View->SetHover(Port->LocationAt(position.x(), position.y()));
    const Location* hover = View->Hover();
    StatusPanel0->setText(hover == nullptr
                              ? QString()
                              : QString("[%1/%2] %3")
                                    .arg(hover->X())
                                    .arg(hover->Y())
                                    .arg(QString::fromStdString(Cp1251ToUtf8(hover->Name()))));
}

void MainWindow::pbMapMouseUp(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        Panning = false;
        pbMap->setCursor(Qt::ArrowCursor);
    }
}

void MainWindow::pbMapMouseLeave() {
    if (Panning) {
        Panning = false;
        pbMap->setCursor(Qt::ArrowCursor);
    }
    View->SetHover(nullptr);
}

bool MainWindow::FormMouseWheel(QWheelEvent& event) {
    int lines = QApplication::wheelScrollLines();
    if (lines <= 0) {
        lines = kDefaultWheelLines;
    }
    // A common wheel reports whole notches, one zoom step each; fine-grained wheels and touch pads
    // add up their small turns to a notch.
    const int delta = event.angleDelta().y();
    if ((delta > 0 && WheelRemainder < 0) || (delta < 0 && WheelRemainder > 0)) {
        WheelRemainder = 0; // a turn back starts a new notch
    }
    WheelRemainder += delta;
    while (std::abs(WheelRemainder) >= kWheelNotch) {
        const float scale = View->Scale();
        const float step = scale * 0.2f / static_cast<float>(lines);
        if (WheelRemainder > 0) {
            View->SetScale(scale + step);
            WheelRemainder -= kWheelNotch;
        } else {
            View->SetScale(scale - step);
            WheelRemainder += kWheelNotch;
        }
    }
    event.accept();
    return true;
}

// Minimap.

void MainWindow::pbMiniMapMouseDown(QMouseEvent& event) {
    if (event.button() == Qt::RightButton) {
        mnuMiniMap->popup(QCursor::pos());
        return;
    }
    MiniMapDragging = true;
    CenterFromMiniMap(event.position());
}

void MainWindow::CenterFromMiniMap(const QPointF& position) {
    const double width = pbMiniMap->width();
    const double height = pbMiniMap->height();
    View->SetCenter(static_cast<float>((position.x() - width / 2) / width * 360),
                    static_cast<float>((position.y() - height / 2) / height * 360));
}

void MainWindow::pbMiniMapMouseMove(QMouseEvent& event) {
    const QPointF position = event.position();
    if (MiniMapDragging && !pbMiniMap->rect().contains(position.toPoint())) {
        pbMiniMapMouseLeave();
        return;
    }
    if (MiniMapDragging) {
        CenterFromMiniMap(position);
    }
    if (View->CurrentZone() != nullptr) {
        const double width = pbMiniMap->width();
        const double height = pbMiniMap->height();
        const int x = static_cast<int>(std::trunc((position.x() - width / 2) / width * 360));
        const int y = static_cast<int>(std::trunc((position.y() - height / 2) / height * 360));
        StatusPanel0->setText(QString("[%1/%2]").arg(x).arg(y));
    }
}

void MainWindow::pbMiniMapMouseUp() {
    MiniMapDragging = false;
}

void MainWindow::pbMiniMapMouseLeave() {
    MiniMapDragging = false;
}

void MainWindow::pnlMiniMapResize() {
    if (pnlMiniMap->width() != pnlMiniMap->height()) {
        pnlMiniMap->setFixedHeight(pnlMiniMap->width());
    }
}

// View and minimap menus.

void MainWindow::mnuViewClick(QAction* item) {
    ZoneView& view = *View;
    if (item == mnuViewSimple) {
        view.SetSimple(!view.Simple());
    } else if (item == mnuViewLiner) {
        view.SetLiner(!view.Liner());
    } else if (item == mnuViewGrid) {
        view.SetGrid(!view.Grid());
    } else if (item == mnuViewBarrier) {
        view.SetMonsters(!view.Monsters());
    } else if (item == mnuViewRadiation) {
        view.SetRadiation(!view.Radiation());
    } else if (item == mnuViewKupol) {
        view.SetKupol(!view.Kupol());
    } else if (item == mnuViewSings) {
        view.SetSigns(!view.Signs());
    } else if (item == mnuViewTPK) {
        view.SetTpk(!view.Tpk());
    } else if (item == mnuViewPaths) {
        view.SetPaths(!view.Paths());
    } else if (item == mnuViewRoads) {
        view.SetRoads(!view.Roads());
    } else if (item == mnuViewBuildings) {
        view.SetBuildings(!view.Buildings());
    } else if (item == mnuViewFogOfWar) {
        view.SetFogOfWar(!view.FogOfWar());
    } else if (item == mnuMiniMapMonsters) {
        view.SetMinimapMonsters(!view.MinimapMonsters());
    } else if (item == mnuMiniMapRadiation) {
        view.SetMinimapRadiation(!view.MinimapRadiation());
    } else if (item == mnuMiniMapPortals) {
        view.SetMinimapPortals(!view.MinimapPortals());
    }
    // A menu item flips its own mark when clicked; the view's switch decides what it shows.
    SyncViewMenu();
}

void MainWindow::SyncViewMenu() {
    const ZoneView& view = *View;
    mnuViewSimple->setChecked(view.Simple());
    mnuViewBarrier->setChecked(view.Monsters());
    mnuViewRadiation->setChecked(view.Radiation());
    mnuViewKupol->setChecked(view.Kupol());
    mnuViewGrid->setChecked(view.Grid());
    mnuViewLiner->setChecked(view.Liner());
    mnuViewSings->setChecked(view.Signs());
    mnuViewPaths->setChecked(view.Paths());
    mnuViewRoads->setChecked(view.Roads());
    mnuViewBuildings->setChecked(view.Buildings());
    mnuViewTPK->setChecked(view.Tpk());
    mnuMiniMapMonsters->setChecked(view.MinimapMonsters());
    mnuMiniMapRadiation->setChecked(view.MinimapRadiation());
    mnuViewFogOfWar->setChecked(view.FogOfWar());
    mnuMiniMapPortals->setChecked(view.MinimapPortals());
}

// Zone list.

void MainWindow::RefillZoneList() {
    {
        const QSignalBlocker quiet(cbZones);
        cbZones->clear();
        for (const Zone& zone : map_->Zones()) {
            cbZones->addItem(QString::fromStdString(Cp1251ToUtf8(zone.Name())),
                             QVariant::fromValue(reinterpret_cast<quintptr>(&zone)));
        }
        cbZones->setCurrentIndex(
            View->CurrentZone() != nullptr ? map_->Zones().IndexOf(View->CurrentZone()) : -1);
    }
    RefreshAutopilotLists();
}

void MainWindow::cbZonesClick(int index) {
    if (View->CurrentZone() == nullptr) {
        return;
    }
    auto* zone = reinterpret_cast<Zone*>(cbZones->itemData(index).value<quintptr>());
    // The list is refilled whenever the zones change; an item the map no longer holds picks
    // nothing.
    if (zone == nullptr || map_->Zones().IndexOf(zone) < 0) {
        return;
    }
    View->SetZone(zone);
    pbMap->setFocus(Qt::OtherFocusReason);
}

void MainWindow::RefreshAutopilotLists() {
    tsAutoPilot->RefreshAutopilotLists();
}

// Coordinates bar.

void MainWindow::ebLocationCoordChange() {
    const Location* selected = View->Selected();
    const int x0 = selected != nullptr ? selected->X() : 0;
    const int y0 = selected != nullptr ? selected->Y() : 0;
    bool ok = false;
    int x = ebLocationX->text().trimmed().toInt(&ok);
    if (!ok) {
        x = x0;
    }
    int y = ebLocationY->text().trimmed().toInt(&ok);
    if (!ok) {
        y = y0;
    }
    if ((x == x0 && y == y0) || View->CurrentZone() == nullptr) {
        return;
    }
    View->SetSelected(View->CurrentZone()->LocationAt(x, y));
    if (const Location* now = View->Selected()) {
        View->SetCenter(static_cast<float>(now->X()), static_cast<float>(now->Y()));
    }
}

void MainWindow::ebLocationTxtChange() {
    if (Location* selected = View->Selected()) {
        selected->SetName(Utf8ToCp1251(ebLocationTxt->text().toStdString()));
    }
}

void MainWindow::RefreshLocationEditor() {
    tsEdit->RefreshLocationEditor();
    if (const Location* selected = View->Selected()) {
        const QSignalBlocker quietX(ebLocationX);
        const QSignalBlocker quietY(ebLocationY);
        ebLocationX->setText(QString::number(selected->X()));
        ebLocationY->setText(QString::number(selected->Y()));
        ebLocationTxt->setText(QString::fromStdString(Cp1251ToUtf8(selected->Name())));
    }
    // Without a selection the summary and the caption drop the location rather than keep
    // showing one that is no longer selected.
    tsMain->RefreshSummary();
    UpdateCaption();
}

// Keyboard.

bool MainWindow::IsCtrlDown() const {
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
    const int current = View->CurrentZone() != nullptr ? zones.IndexOf(View->CurrentZone()) : -1;
    View->SetZone(&zones[(current + 1) % zones.Count()]);
}

void MainWindow::FormKeyDown(QKeyEvent& event) {
    const int key = LayoutIndependentKey(event);
    const bool keypad = IsKeypadKey(event);
    const bool mainRowDigit = !keypad && key >= Qt::Key_0 && key <= Qt::Key_9;
    ZoneView& view = *View;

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

    if (FocusTakesKeys(QApplication::focusWidget())) {
        return;
    }

    if (key == Qt::Key_M) {
        NextZone();
        return;
    }
    if ((keypad && key == Qt::Key_Asterisk) || key == Qt::Key_Backslash) {
        view.SetScale(skin_->LocationSize);
        return;
    }
    if ((keypad && key == Qt::Key_Plus) ||
        (!keypad && (key == Qt::Key_Equal || key == Qt::Key_Plus))) {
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

    Location* location = view.Selected();
    if (location == nullptr) {
        return;
    }
    const int step = IsCtrlDown() ? 10 : 1;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (IsCtrlDown()) {
            ShowActivePageQuietly(tsMain);
            tsMain->NotesMemo().setFocus(Qt::OtherFocusReason);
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
        pbMapDblClick();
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
        location->SetRoadType(location->RoadType() == RoadTypeHighway ? RoadTypeNone
                                                                      : RoadTypeHighway);
        break;
    case Qt::Key_I:
        location->SetLocked(!location->Locked());
        break;
    case Qt::Key_P:
        tsMain->btnFotoClick();
        break;
    case Qt::Key_Q:
        location->SetQuest(!location->Quest());
        break;
    case Qt::Key_R:
        location->SetRoadType(location->RoadType() == RoadTypePath ? RoadTypeNone : RoadTypePath);
        break;
    case Qt::Key_U:
        location->SetUnique(!location->Unique());
        break;
    case Qt::Key_X:
        location->SetExportMark(!location->ExportMark());
        break;
    default:
        if (mainRowDigit && key <= Qt::Key_8) {
            location->SetSign(static_cast<uint8_t>(key - Qt::Key_0));
        }
        break;
    }
    RefreshLocationEditor();
}

void MainWindow::MoveSelection(int dx, int dy) {
    const Location* selected = View->Selected();
    if (selected == nullptr || (dx == 0 && dy == 0)) {
        return;
    }
    View->BeginUpdate();
    const int x = ClampCoord(selected->X() + dx);
    const int y = ClampCoord(selected->Y() + dy);
    View->SetSelected(View->CurrentZone()->LocationAt(x, y));
    if (View->Selected() != nullptr) {
        const auto r = Port->VisibleRect();
        // The two axes treat their edges differently; both tests are kept as they are so that
        // the view scrolls exactly when it always has.
        const bool outsideX = x < std::ceil(r.Left) || x >= std::floor(r.Left + r.Width);
        const bool outsideY = y <= std::ceil(r.Top) || y > r.Top + r.Height;
        View->SetCenter(outsideX ? View->CenterX() + static_cast<float>(dx) : View->CenterX(),
                        outsideY ? View->CenterY() + static_cast<float>(dy) : View->CenterY());
    }
    View->EndUpdate();
}

void MainWindow::pbMapDblClick() {
    const bool onAutopilot = pcEdit->currentWidget() == tsAutoPilot;
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    AddSelectedToPath(*View, Weights, onAutopilot ? ActivePage::Autopilot : ActivePage::Other,
                      shift ? PointMode::Route : PointMode::SinglePoint);
}

void MainWindow::pcEditChange() {
    tsAutoPilot->EditorPageChanged(pcEdit->currentWidget() == tsAutoPilot);
}
