#pragma once

#include "app/SelectedLocationWatch.h"
#include "core/model/LocationFlag.h"

#include <QWidget>
#include <array>
#include <cstdint>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;

// The "Редактирование" page: the controls that show and change the selected location's fields.
// Holds borrowed references to the view state and the skin, and follows the view's selected
// location; owns only its child widgets.
namespace orvelle {

class Location;
class MapDocument;
class PortalMenu;
class RoadFormWidget;
class Skin;
class UpDownEdit;
class ZoneView;

class LocationEditorPage : public QWidget {
    Q_OBJECT
public:
    LocationEditorPage(MapDocument& document, ZoneView& view, const Skin& skin,
                       QWidget* parent = nullptr);
    ~LocationEditorPage() override;

    // Refills every control of the page from the view's selected location without writing
    // anything back (disables the page's controls when nothing is selected). The page runs it
    // whenever the selection or the selected location changes, whoever changed it; the clan
    // field is left alone when it already shows the location's clan, so typing there keeps its
    // cursor and its own undo.
    void RefreshLocationEditor();
    // Enables or disables every control of the page; the values shown stay.
    void SetEditorsEnabled(bool enabled);
    // Repaints the road-form widget from the selected location.
    void DrawRoadForm();

    // The menu that the buildings list opens for a location with a portal; MainWindow passes the
    // main page's portal menu. None: the list opens no menu.
    void SetPortalMenu(PortalMenu* menu) { portals_ = menu; }

    // Handlers of user changes; public so that they can be driven without a pointer.
    void RoadFormClicked(QPoint position);
    void BuildingMenuRequested(QPoint globalPosition);

private:
    Location* Selected() const;
    // Runs a handler's write unless the controls are being refilled.
    template <typename Write> void Edit(Write write);

    void FillMonsterKinds();
    void FillSigns();

    void MonsterKindToggled();
    void MonsterLevelEdited(int value);
    void RadiationEdited(int value);
    void RoadTypeClicked(int roadType);
    void AutoRoadFormClicked(bool checked);
    void SignChosen(int index);
    void ClanEdited(const QString& text);

    MapDocument& document_;
    ZoneView& view_;
    const Skin& skin_;
    PortalMenu* portals_ = nullptr;
    // True while RefreshLocationEditor writes into the controls: their change handlers then write
    // nothing back.
    bool refilling_ = false;

    QListWidget* monsterKindList_;
    UpDownEdit* monsterLevelEdit_;
    UpDownEdit* radiationEdit_;
    QGroupBox* roadFormGroup_;
    QButtonGroup* roadTypeGroup_;
    QRadioButton* highwayRadio_;
    QRadioButton* trailRadio_;
    QRadioButton* noRoadRadio_;
    RoadFormWidget* roadFormSquare_;
    QCheckBox* autoRoadFormCheck_;
    // The check box of each flag that has one, in the order of the flag table.
    std::array<QCheckBox*, kLocationFlagCount> flagChecks_{};
    QComboBox* signCombo_;
    QLineEdit* clanEdit_;
    QListWidget* buildingList_;
    SelectedLocationWatch selectedWatch_;
};

} // namespace orvelle
