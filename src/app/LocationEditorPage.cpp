/*
 * Builds the page of controls for the view's selected location and keeps them and the location in
 * step both ways. The constructor makes and lays out the widgets, fills the fixed monster-kind and
 * sign lists, connects each control's change signal to a handler and ends with one refill.
 * RefreshLocationEditor copies the location into the controls with refilling_ set, so every
 * handler that goes through Edit writes nothing back meanwhile. The handlers write through
 * MapDocument setters; those that change the road also repaint the road-form square, since only a
 * refill redraws it otherwise.
 */
#include "app/LocationEditorPage.h"

#include "app/PortalMenu.h"
#include "app/RoadFormWidget.h"
#include "app/UiText.h"
#include "app/UpDownEdit.h"
#include "display/Skin.h"
#include "core/edit/MapDocument.h"
#include "core/model/MapClasses.h"
#include "core/view/RoadFormClick.h"
#include "core/view/ZoneView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace orvelle {

namespace {

// Passes the four channels unchanged to fromRgbF, which reads each of them on a 0 to 1 scale.
QColor ToQColor(const Color& color) {
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

// The label's mnemonic moves the focus to the buddy, and the buddy's accessible name is the
// caption with line breaks and colons removed, so "Уровень\nрадиации:" gives "Уровеньрадиации".
QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove('\n').remove(':'));
    return label;
}

// The object name lets other code find the box with findChildren.
QCheckBox* NamedCheckBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// The flags by the cells of their check boxes, column by column: the boxes are made, and so take
// the focus, in this order.
std::array<const LocationFlagRow*, kLocationFlagCount> FlagsInFocusOrder() {
    // Holds pointers into kLocationFlags itself, so they stay valid for the program's life.
    std::array<const LocationFlagRow*, kLocationFlagCount> rows{};
    std::ranges::transform(kLocationFlags, rows.begin(),
                           [](const LocationFlagRow& row) { return &row; });
    // Sorting by the pair orders by column first, then row, so the cells (0,2) and (1,0) come in
    // that order.
    std::ranges::sort(rows, {}, [](const LocationFlagRow* row) {
        return std::pair(row->checkBoxColumn, row->checkBoxRow);
    });
    return rows;
}

} // namespace

LocationEditorPage::LocationEditorPage(MapDocument& document, ZoneView& view, const Skin& skin,
                                       QWidget* parent)
    : QWidget(parent), document_(document), view_(view), skin_(skin),
      selectedWatch_(view, [this] { RefreshLocationEditor(); }) {
    monsterKindList_ = new QListWidget(this);
    monsterKindList_->setObjectName("monsterKindList");
    monsterKindList_->setFixedSize(121, 165);
    radiationEdit_ = new UpDownEdit(0, 1000, this);
    radiationEdit_->setObjectName("radiationEdit");
    monsterLevelEdit_ = new UpDownEdit(0, 100, this);
    monsterLevelEdit_->setObjectName("monsterLevelEdit");
    for (UpDownEdit* edit : {radiationEdit_, monsterLevelEdit_}) {
        // Fixed widths in pixels; the other fixed sizes on this page are pixels too.
        edit->setFixedWidth(54); // four digits and the arrows
    }

    roadFormGroup_ = new QGroupBox("Дороги:", this);
    roadFormGroup_->setObjectName("roadFormGroup");
    roadFormGroup_->setFixedSize(165, 89);
    highwayRadio_ = new QRadioButton("Шоссе", roadFormGroup_);
    highwayRadio_->setObjectName("highwayRadio");
    trailRadio_ = new QRadioButton("Тропа", roadFormGroup_);
    trailRadio_->setObjectName("trailRadio");
    noRoadRadio_ = new QRadioButton("Нет", roadFormGroup_);
    noRoadRadio_->setObjectName("noRoadRadio");
    // The button ids are the road type codes themselves, so idToggled hands RoadTypeClicked the
    // value to store.
    roadTypeGroup_ = new QButtonGroup(this);
    roadTypeGroup_->addButton(highwayRadio_, kRoadTypeHighway);
    roadTypeGroup_->addButton(trailRadio_, kRoadTypePath);
    roadTypeGroup_->addButton(noRoadRadio_, kRoadTypeNone);
    roadFormSquare_ = new RoadFormWidget(roadFormGroup_);
    roadFormSquare_->setObjectName("roadFormSquare");
    autoRoadFormCheck_ = NamedCheckBox("autoRoadFormCheck", "Автоформа", roadFormGroup_);
    auto* roadTypes = new QVBoxLayout;
    roadTypes->addWidget(highwayRadio_);
    roadTypes->addWidget(trailRadio_);
    roadTypes->addWidget(noRoadRadio_);
    auto* roadForm = new QVBoxLayout;
    roadForm->addWidget(roadFormSquare_, 0, Qt::AlignHCenter);
    roadForm->addWidget(autoRoadFormCheck_);
    auto* roadBox = new QHBoxLayout(roadFormGroup_);
    roadBox->setContentsMargins(4, 2, 4, 2);
    roadBox->addLayout(roadTypes);
    roadBox->addLayout(roadForm);

    auto* flags = new QGridLayout;
    // Flags with an empty caption get no box; their slot in flagChecks_ stays null, and the
    // connect loop and the refill both skip it.
    for (const LocationFlagRow* row : FlagsInFocusOrder()) {
        if (row->checkBoxCaption.empty()) {
            continue;
        }
        QCheckBox* box = NamedCheckBox(std::string(row->checkBoxName).c_str(),
                                       QString::fromUtf8(row->checkBoxCaption), this);
        flags->addWidget(box, row->checkBoxRow, row->checkBoxColumn);
        // The flag's value is the index, so every flag must be below kLocationFlagCount.
        flagChecks_[static_cast<std::size_t>(row->flag)] = box;
    }
    signCombo_ = new QComboBox(this);
    signCombo_->setObjectName("signCombo");
    clanEdit_ = new QLineEdit(this);
    clanEdit_->setObjectName("clanEdit");
    buildingList_ = new QListWidget(this);
    buildingList_->setObjectName("buildingList");
    buildingList_->setFixedHeight(71);
    // Items cannot be selected; a right click asks for the portal menu instead.
    buildingList_->setSelectionMode(QAbstractItemView::NoSelection);
    buildingList_->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* monsters = new QVBoxLayout;
    monsters->addWidget(BuddyLabel("Виды монстров:", monsterKindList_, this));
    monsters->addWidget(monsterKindList_);
    monsters->addStretch();
    auto* levels = new QVBoxLayout;
    levels->addWidget(BuddyLabel("Уровень\nрадиации:", radiationEdit_, this));
    levels->addWidget(radiationEdit_);
    levels->addWidget(BuddyLabel("Уровень\nмонстров:", monsterLevelEdit_, this));
    levels->addWidget(monsterLevelEdit_);
    levels->addStretch();
    auto* sign = new QVBoxLayout;
    sign->addWidget(BuddyLabel("Значок:", signCombo_, this));
    sign->addWidget(signCombo_);
    auto* clan = new QVBoxLayout;
    clan->addWidget(BuddyLabel("Клан:", clanEdit_, this));
    clan->addWidget(clanEdit_);
    auto* signAndClan = new QHBoxLayout;
    signAndClan->addLayout(sign);
    signAndClan->addLayout(clan);
    // The level edits need less height than the road group beside them, so the flag boxes and
    // the sign and clan below take the width of both columns and their captions fit.
    auto* levelsAndRoads = new QHBoxLayout;
    levelsAndRoads->setSpacing(4);
    levelsAndRoads->addLayout(levels);
    levelsAndRoads->addWidget(roadFormGroup_, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addLayout(levelsAndRoads);
    right->addLayout(flags);
    right->addLayout(signAndClan);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addLayout(monsters);
    top->addLayout(right);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addLayout(top);
    page->addWidget(BuddyLabel("Здания:", buildingList_, this));
    page->addWidget(buildingList_);

    // Filled before any signal is connected: adding the first sign moves the combo from no entry
    // to index 0, and that change must not reach SignChosen.
    FillMonsterKinds();
    FillSigns();

    // itemChanged also fires for the check states the refill sets; Edit drops those while
    // refilling_ is set.
    connect(monsterKindList_, &QListWidget::itemChanged, this, [this] { MonsterKindToggled(); });
    connect(monsterLevelEdit_, &QSpinBox::valueChanged, this,
            &LocationEditorPage::MonsterLevelEdited);
    connect(radiationEdit_, &QSpinBox::valueChanged, this, &LocationEditorPage::RadiationEdited);
    // When the choice moves, idToggled fires for the button turned off and for the one turned on;
    // passing on only the checked one makes one click one write.
    connect(roadTypeGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            RoadTypeClicked(id);
        }
    });
    connect(roadFormSquare_, &RoadFormWidget::MouseDown, this,
            &LocationEditorPage::RoadFormClicked);
    connect(autoRoadFormCheck_, &QCheckBox::toggled, this,
            &LocationEditorPage::AutoRoadFormClicked);
    for (const LocationFlagRow& row : kLocationFlags) {
        if (QCheckBox* box = flagChecks_[static_cast<std::size_t>(row.flag)]) {
            // The flag is captured by value because row is a loop variable; the inner lambda may
            // capture by reference because Edit runs it before returning.
            connect(box, &QCheckBox::toggled, this, [this, flag = row.flag](bool checked) {
                Edit([&](Location& location) { document_.SetFlag(location, flag, checked); });
            });
        }
    }
    connect(signCombo_, &QComboBox::currentIndexChanged, this, &LocationEditorPage::SignChosen);
    connect(clanEdit_, &QLineEdit::textChanged, this, &LocationEditorPage::ClanEdited);
    connect(buildingList_, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        BuildingMenuRequested(buildingList_->viewport()->mapToGlobal(at));
    });

    // Shows whatever is selected when the page is made, or disables the controls if nothing is.
    RefreshLocationEditor();
}

LocationEditorPage::~LocationEditorPage() = default;

Location* LocationEditorPage::Selected() const {
    return view_.Selected();
}

// Does nothing while refilling, and nothing when no location is selected.
template <typename Write> void LocationEditorPage::Edit(Write write) {
    if (refilling_) {
        return;
    }
    if (Location* location = Selected()) {
        write(*location);
    }
}

void LocationEditorPage::FillMonsterKinds() {
    // Kinds start at 1, so list row i holds kind i + 1 and its name from kMonsterNames[i + 1].
    for (int kind = 1; kind <= kMonsterKindCount; ++kind) {
        auto* item = new QListWidgetItem(UiText(kMonsterNames[static_cast<size_t>(kind)]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        monsterKindList_->addItem(item);
    }
}

void LocationEditorPage::FillSigns() {
    for (std::string_view name : kSignNames) {
        signCombo_->addItem(UiText(name));
    }
}

void LocationEditorPage::RefreshLocationEditor() {
    // Drawn before the null check, so with nothing selected the square still shows the unknown
    // ground.
    DrawRoadForm();
    Location* location = Selected();
    if (location == nullptr) {
        SetEditorsEnabled(false);
        return;
    }
    SetEditorsEnabled(true);
    // Restoring the earlier value rather than false keeps a refill that starts inside another from
    // lifting the outer one's guard early.
    const bool wasRefilling = refilling_;
    refilling_ = true;
    switch (location->RoadType()) {
    case kRoadTypeHighway:
        highwayRadio_->setChecked(true);
        break;
    case kRoadTypePath:
        trailRadio_->setChecked(true);
        break;
    default:
        noRoadRadio_->setChecked(true);
        break;
    }
    autoRoadFormCheck_->setChecked(location->AutoRoadForm());
    monsterLevelEdit_->setValue(location->MonsterLevel());
    radiationEdit_->setValue(location->Radiation());
    for (const LocationFlagRow& row : kLocationFlags) {
        if (QCheckBox* box = flagChecks_[static_cast<std::size_t>(row.flag)]) {
            box->setChecked(location->Has(row.flag));
        }
    }
    if (const QString clan = UiText(location->Clan()); clanEdit_->text() != clan) {
        clanEdit_->setText(clan);
    }
    // The list is rebuilt on every refill; each item keeps the building's address as user data,
    // pointing into the location's building list as it was at this refill.
    buildingList_->clear();
    for (const Building& building : location->Buildings()) {
        auto* item =
            new QListWidgetItem(UiText(KindName(building)) + ' ' + UiText(building.Name()));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(&building)));
        buildingList_->addItem(item);
    }
    for (int i = 0; i < kMonsterKindCount; ++i) {
        // Row i reads bit i + 1 of the mask; bit 0 has no row. With a mask of 6 (bits 1 and 2)
        // rows 0 and 1 are checked.
        const bool present = location->Monsters() & (1u << (i + 1));
        monsterKindList_->item(i)->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    }
    // A sign outside the name table shows no entry (index -1), which SignChosen ignores.
    signCombo_->setCurrentIndex(location->Sign() < kSignCount ? location->Sign() : -1);
    refilling_ = wasRefilling;
}

void LocationEditorPage::SetEditorsEnabled(bool enabled) {
    // Only direct children that are not windows: disabling the road group also disables the radio
    // buttons and the square inside it, and the values stay as they are.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->setEnabled(enabled);
        }
    }
}

void LocationEditorPage::DrawRoadForm() {
    RoadFormWidget::Picture picture;
    const Location* location = Selected();
    // A default picture with only the unknown ground colour: no road is drawn.
    if (location == nullptr) {
        picture.ground = ToQColor(skin_.groundColors[GroundCode::kUnknown]);
        roadFormSquare_->SetPicture(picture);
        return;
    }
    // Ground codes at or past kGroundCount fall back to unknown, so the colour lookup stays inside
    // the table.
    const uint8_t ground =
        location->Ground() < kGroundCount ? location->Ground() : GroundCode::kUnknown;
    picture.ground = ToQColor(skin_.groundColors[ground]);
    const uint8_t road = location->RoadType();
    // Only a path or a highway gets a road colour and form; any other code shows bare ground. The
    // diagonals follow the automatic form setting.
    if (road == kRoadTypePath || road == kRoadTypeHighway) {
        picture.road = ToQColor(skin_.roadColors[road]);
        picture.form = location->RoadForm();
        picture.diagonals = location->AutoRoadForm();
    }
    roadFormSquare_->SetPicture(picture);
}

void LocationEditorPage::RoadFormClicked(QPoint position) {
    Location* location = Selected();
    if (location == nullptr) {
        return;
    }
    // RoadFormBitsAt turns the click point, scaled by the square's current size, into the bits of
    // the form under it.
    const uint8_t bits = RoadFormBitsAt(roadFormSquare_->width(), roadFormSquare_->height(),
                                        position.x(), position.y());
    // XOR toggles the clicked bits: a form of 0b0101 clicked on the bits 0b0001 becomes 0b0100.
    // Clicks reach the document directly, with no refill guard.
    document_.SetRoadForm(*location, static_cast<uint8_t>(location->RoadForm() ^ bits));
    DrawRoadForm();
}

void LocationEditorPage::BuildingMenuRequested(QPoint globalPosition) {
    const Location* location = Selected();
    // No menu opens when the location has no portal or no menu has been set.
    if (location != nullptr && location->HasPortal() && portals_ != nullptr) {
        portals_->popup(globalPosition);
    }
}

void LocationEditorPage::MonsterKindToggled() {
    Edit([this](Location& location) {
        uint16_t monsters = location.Monsters();
        // The whole mask is rebuilt from every row; bits outside the rows, such as bit 0, keep
        // their values.
        for (int i = 0; i < kMonsterKindCount; ++i) {
            const unsigned bit = 1u << (i + 1);
            const bool checked = monsterKindList_->item(i)->checkState() == Qt::Checked;
            // Row 2 checked sets bit 3 (value 8); row 2 unchecked clears it.
            monsters = static_cast<uint16_t>(checked ? monsters | bit : monsters & ~bit);
        }
        document_.SetMonsters(location, monsters);
    });
}

void LocationEditorPage::MonsterLevelEdited(int value) {
    // A location without monsters has no kinds either: setting the level to 0 clears them in the
    // same step. A refill writes nothing, so showing a location never becomes an edit.
    Edit([this, value](Location& location) {
        // Held for the lambda's run, so both setters fall in the one group, which closes when the
        // lambda returns.
        const MapDocument::Group step(document_);
        document_.SetMonsterLevel(location, static_cast<int16_t>(value));
        // Reads the level back from the location, so the value the document stored decides, not
        // the value typed.
        if (location.MonsterLevel() == 0) {
            document_.SetMonsters(location, 0);
        }
    });
}

void LocationEditorPage::RadiationEdited(int value) {
    Edit([this, value](Location& location) {
        document_.SetRadiation(location, static_cast<int16_t>(value));
    });
}

void LocationEditorPage::RoadTypeClicked(int roadType) {
    // Checked here as well as in Edit so that a refill also skips the repaint; the refill has
    // already drawn the form at its start.
    if (refilling_) {
        return;
    }
    Edit([this, roadType](Location& location) {
        document_.SetRoadType(location, static_cast<uint8_t>(roadType));
    });
    DrawRoadForm();
}

void LocationEditorPage::AutoRoadFormClicked(bool checked) {
    if (refilling_) {
        return;
    }
    Edit([this, checked](Location& location) { document_.SetAutoRoadForm(location, checked); });
    DrawRoadForm();
}

void LocationEditorPage::SignChosen(int index) {
    // The combo gives -1 when it has no current entry, as after a refill of an out-of-range sign.
    if (index >= 0) {
        Edit([this, index](Location& location) {
            document_.SetSign(location, static_cast<uint8_t>(index));
        });
    }
}

void LocationEditorPage::ClanEdited(const QString& text) {
    // Capturing text by reference holds because Edit runs the write before returning.
    Edit([this, &text](Location& location) { document_.SetClan(location, ModelText(text)); });
}

} // namespace orvelle
