#include "LocationEditorPage.h"

#include "PortalMenu.h"
#include "RoadFormWidget.h"
#include "Skin.h"
#include "UiText.h"
#include "UpDownEdit.h"
#include "model/MapClasses.h"
#include "view/RoadFormClick.h"
#include "view/ZoneView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace orvelle;

namespace {

QColor ToQColor(const Color& color) {
    return QColor::fromRgbF(color.Red, color.Green, color.Blue, color.Alpha);
}

QLabel* BuddyLabel(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(QString(text).remove('\n').remove(':'));
    return label;
}

QCheckBox* NamedCheckBox(const char* name, const QString& caption, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

LocationEditorPage::LocationEditorPage(ZoneView& view, const Skin& skin, QWidget* parent)
    : QWidget(parent), View(view), skin_(skin) {
    clbMonsterVid = new QListWidget(this);
    clbMonsterVid->setObjectName("clbMonsterVid");
    clbMonsterVid->setFixedSize(121, 165);
    ebRadiation = new UpDownEdit(0, 1000, this);
    ebRadiation->setObjectName("ebRadiation");
    ebMonsterLevel = new UpDownEdit(0, 100, this);
    ebMonsterLevel->setObjectName("ebMonsterLevel");
    for (UpDownEdit* edit : {ebRadiation, ebMonsterLevel}) {
        edit->setFixedWidth(54); // four digits and the arrows
    }

    gbRoadForm = new QGroupBox("Дороги:", this);
    gbRoadForm->setObjectName("gbRoadForm");
    gbRoadForm->setFixedSize(165, 89);
    rbRoadTypeHighway = new QRadioButton("Шоссе", gbRoadForm);
    rbRoadTypeHighway->setObjectName("rbRoadTypeHighway");
    rbRoadTypePath = new QRadioButton("Тропа", gbRoadForm);
    rbRoadTypePath->setObjectName("rbRoadTypePath");
    rbRoadTypeNone = new QRadioButton("Нет", gbRoadForm);
    rbRoadTypeNone->setObjectName("rbRoadTypeNone");
    rbRoadType = new QButtonGroup(this);
    rbRoadType->addButton(rbRoadTypeHighway, RoadTypeHighway);
    rbRoadType->addButton(rbRoadTypePath, RoadTypePath);
    rbRoadType->addButton(rbRoadTypeNone, RoadTypeNone);
    pbRoadForm = new RoadFormWidget(gbRoadForm);
    pbRoadForm->setObjectName("pbRoadForm");
    cbAutoRoadForm = NamedCheckBox("cbAutoRoadForm", "Автоформа", gbRoadForm);
    auto* roadTypes = new QVBoxLayout;
    roadTypes->addWidget(rbRoadTypeHighway);
    roadTypes->addWidget(rbRoadTypePath);
    roadTypes->addWidget(rbRoadTypeNone);
    auto* roadForm = new QVBoxLayout;
    roadForm->addWidget(pbRoadForm, 0, Qt::AlignHCenter);
    roadForm->addWidget(cbAutoRoadForm);
    auto* roadBox = new QHBoxLayout(gbRoadForm);
    roadBox->setContentsMargins(4, 2, 4, 2);
    roadBox->addLayout(roadTypes);
    roadBox->addLayout(roadForm);

    cbDome = NamedCheckBox("cbDome", "Купол", this);
    cbQuestLocation = NamedCheckBox("cbQuestLocation", "Квестовая", this);
    cbLocationHasTPK = NamedCheckBox("cbLocationHasTPK", "Клановая(ТПК)", this);
    cbLockedLocation = NamedCheckBox("cbLockedLocation", "Непроходимая", this);
    cbUniqueLocation = NamedCheckBox("cbUniqueLocation", "Уникальная", this);
    cbProtected = NamedCheckBox("cbProtected", "Защищённая", this);
    cbLocationSign = new QComboBox(this);
    cbLocationSign->setObjectName("cbLocationSign");
    ebLocationClan = new QLineEdit(this);
    ebLocationClan->setObjectName("ebLocationClan");
    lbLocationBuildings = new QListWidget(this);
    lbLocationBuildings->setObjectName("lbLocationBuildings");
    lbLocationBuildings->setFixedHeight(71);
    lbLocationBuildings->setSelectionMode(QAbstractItemView::NoSelection);
    lbLocationBuildings->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* monsters = new QVBoxLayout;
    monsters->addWidget(BuddyLabel("Виды монстров:", clbMonsterVid, this));
    monsters->addWidget(clbMonsterVid);
    monsters->addStretch();
    auto* levels = new QVBoxLayout;
    levels->addWidget(BuddyLabel("Уровень\nрадиации:", ebRadiation, this));
    levels->addWidget(ebRadiation);
    levels->addWidget(BuddyLabel("Уровень\nмонстров:", ebMonsterLevel, this));
    levels->addWidget(ebMonsterLevel);
    levels->addStretch();
    auto* flagsLeft = new QVBoxLayout;
    flagsLeft->addWidget(cbQuestLocation);
    flagsLeft->addWidget(cbLocationHasTPK);
    flagsLeft->addStretch();
    auto* flagsRight = new QVBoxLayout;
    flagsRight->addWidget(cbLockedLocation);
    flagsRight->addWidget(cbUniqueLocation);
    flagsRight->addWidget(cbProtected);
    auto* flags = new QHBoxLayout;
    flags->addLayout(flagsLeft);
    flags->addLayout(flagsRight);
    auto* sign = new QVBoxLayout;
    sign->addWidget(BuddyLabel("Значок:", cbLocationSign, this));
    sign->addWidget(cbLocationSign);
    auto* clan = new QVBoxLayout;
    clan->addWidget(BuddyLabel("Клан:", ebLocationClan, this));
    clan->addWidget(ebLocationClan);
    auto* signAndClan = new QHBoxLayout;
    signAndClan->addLayout(sign);
    signAndClan->addLayout(clan);
    // The level edits need less height than the road group beside them, so the flag boxes and
    // the sign and clan below take the width of both columns and their captions fit.
    auto* levelsAndRoads = new QHBoxLayout;
    levelsAndRoads->setSpacing(4);
    levelsAndRoads->addLayout(levels);
    levelsAndRoads->addWidget(gbRoadForm, 0, Qt::AlignTop);
    auto* right = new QVBoxLayout;
    right->addLayout(levelsAndRoads);
    right->addWidget(cbDome);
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
    page->addWidget(BuddyLabel("Здания:", lbLocationBuildings, this));
    page->addWidget(lbLocationBuildings);

    FillMonsterKinds();
    FillSigns();

    connect(clbMonsterVid, &QListWidget::itemChanged, this, [this] { clbMonsterVidClickCheck(); });
    connect(ebMonsterLevel, &QSpinBox::valueChanged, this,
            &LocationEditorPage::ebMonsterLevelChange);
    connect(ebRadiation, &QSpinBox::valueChanged, this, &LocationEditorPage::ebRadiationChange);
    connect(rbRoadType, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked) {
            rbRoadTypeGroupClick(id);
        }
    });
    connect(pbRoadForm, &RoadFormWidget::MouseDown, this, &LocationEditorPage::pbRoadFormMouseDown);
    connect(cbAutoRoadForm, &QCheckBox::toggled, this, &LocationEditorPage::cbAutoRoadFormClick);
    const struct {
        QCheckBox* box;
        void (Location::*setter)(bool);
    } flagBoxes[] = {
        {cbDome, &Location::SetDome},
        {cbLockedLocation, &Location::SetLocked},
        {cbUniqueLocation, &Location::SetUnique},
        {cbQuestLocation, &Location::SetQuest},
        {cbLocationHasTPK, &Location::SetHasTpk},
        {cbProtected, &Location::SetProtected},
    };
    for (const auto& flag : flagBoxes) {
        connect(flag.box, &QCheckBox::toggled, this, [this, setter = flag.setter](bool checked) {
            Edit([&](Location& location) { (location.*setter)(checked); });
        });
    }
    connect(cbLocationSign, &QComboBox::currentIndexChanged, this,
            &LocationEditorPage::cbLocationSignClick);
    connect(ebLocationClan, &QLineEdit::textChanged, this,
            &LocationEditorPage::ebLocationClanChange);
    connect(lbLocationBuildings, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        lbLocationBuildingsContextPopup(lbLocationBuildings->viewport()->mapToGlobal(at));
    });

    DrawRoadForm();
}

LocationEditorPage::~LocationEditorPage() = default;

Location* LocationEditorPage::Selected() const {
    return View.Selected();
}

template <typename Write> void LocationEditorPage::Edit(Write write) {
    if (Refilling) {
        return;
    }
    if (Location* location = Selected()) {
        write(*location);
    }
}

void LocationEditorPage::FillMonsterKinds() {
    for (int kind = 1; kind <= MonsterKindCount; ++kind) {
        auto* item = new QListWidgetItem(UiText(MonsterNames[static_cast<size_t>(kind)]));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        clbMonsterVid->addItem(item);
    }
}

void LocationEditorPage::FillSigns() {
    for (std::string_view name : SignNames) {
        cbLocationSign->addItem(UiText(name));
    }
}

void LocationEditorPage::RefreshLocationEditor() {
    DrawRoadForm();
    Location* location = Selected();
    if (location == nullptr) {
        SetEditorsEnabled(false);
        return;
    }
    SetEditorsEnabled(true);
    const bool wasRefilling = Refilling;
    Refilling = true;
    switch (location->RoadType()) {
    case RoadTypeHighway:
        rbRoadTypeHighway->setChecked(true);
        break;
    case RoadTypePath:
        rbRoadTypePath->setChecked(true);
        break;
    default:
        rbRoadTypeNone->setChecked(true);
        break;
    }
    cbAutoRoadForm->setChecked(location->AutoRoadForm());
    // The level's change handler keeps its one rule during a refill: a level that turns 0 clears
    // the monster kinds and refills everything once more.
    ebMonsterLevel->setValue(location->MonsterLevel());
    ebRadiation->setValue(location->Radiation());
    cbDome->setChecked(location->Dome());
    cbUniqueLocation->setChecked(location->Unique());
    cbLockedLocation->setChecked(location->Locked());
    cbLocationHasTPK->setChecked(location->HasTpk());
    cbQuestLocation->setChecked(location->Quest());
    cbProtected->setChecked(location->Protected());
    ebLocationClan->setText(UiText(location->Clan()));
    lbLocationBuildings->clear();
    for (const Building& building : location->Buildings()) {
        auto* item =
            new QListWidgetItem(UiText(KindName(building)) + ' ' + UiText(building.Name()));
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<const void*>(&building)));
        lbLocationBuildings->addItem(item);
    }
    for (int i = 0; i < MonsterKindCount; ++i) {
        const bool present = location->Monsters() & (1u << (i + 1));
        clbMonsterVid->item(i)->setCheckState(present ? Qt::Checked : Qt::Unchecked);
    }
    cbLocationSign->setCurrentIndex(location->Sign() < SignCount ? location->Sign() : -1);
    Refilling = wasRefilling;
}

void LocationEditorPage::SetEditorsEnabled(bool enabled) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->setEnabled(enabled);
        }
    }
}

void LocationEditorPage::DrawRoadForm() {
    RoadFormWidget::Picture picture;
    const Location* location = Selected();
    if (location == nullptr) {
        picture.Ground = ToQColor(skin_.GroundColors[GroundCode::Unknown]);
        pbRoadForm->SetPicture(picture);
        return;
    }
    const uint8_t ground =
        location->Ground() < GroundCount ? location->Ground() : GroundCode::Unknown;
    picture.Ground = ToQColor(skin_.GroundColors[ground]);
    const uint8_t road = location->RoadType();
    if (road == RoadTypePath || road == RoadTypeHighway) {
        picture.Road = ToQColor(skin_.RoadColors[road]);
        picture.Form = location->RoadForm();
        picture.Diagonals = location->AutoRoadForm();
    }
    pbRoadForm->SetPicture(picture);
}

void LocationEditorPage::pbRoadFormMouseDown(QPoint position) {
    Location* location = Selected();
    if (location == nullptr) {
        return;
    }
    const uint8_t bits =
        RoadFormBitsAt(pbRoadForm->width(), pbRoadForm->height(), position.x(), position.y());
    for (int bit = 0; bit < 8; ++bit) {
        if (bits & (1u << bit)) {
            location->SetRoadForm(static_cast<uint8_t>(location->RoadForm() ^ (1u << bit)));
        }
    }
    DrawRoadForm();
}

void LocationEditorPage::lbLocationBuildingsContextPopup(QPoint globalPosition) {
    const Location* location = Selected();
    if (location != nullptr && location->HasPortal() && Portals != nullptr) {
        Portals->popup(globalPosition);
    }
}

void LocationEditorPage::clbMonsterVidClickCheck() {
    Edit([this](Location& location) {
        for (int i = 0; i < MonsterKindCount; ++i) {
            const unsigned bit = 1u << (i + 1);
            const bool checked = clbMonsterVid->item(i)->checkState() == Qt::Checked;
            location.SetMonsters(static_cast<uint16_t>(checked ? location.Monsters() | bit
                                                               : location.Monsters() & ~bit));
        }
    });
}

void LocationEditorPage::ebMonsterLevelChange(int value) {
    Location* location = Selected();
    if (location == nullptr) {
        return;
    }
    if (!Refilling) {
        location->SetMonsterLevel(static_cast<int16_t>(value));
    }
    if (location->MonsterLevel() == 0) {
        location->SetMonsters(0);
        if (OnRefreshRequest) {
            OnRefreshRequest();
        } else {
            RefreshLocationEditor();
        }
    }
}

void LocationEditorPage::ebRadiationChange(int value) {
    Edit([value](Location& location) { location.SetRadiation(static_cast<int16_t>(value)); });
}

void LocationEditorPage::rbRoadTypeGroupClick(int roadType) {
    if (Refilling) {
        return;
    }
    Edit([roadType](Location& location) { location.SetRoadType(static_cast<uint8_t>(roadType)); });
    DrawRoadForm();
}

void LocationEditorPage::cbAutoRoadFormClick(bool checked) {
    if (Refilling) {
        return;
    }
    Edit([checked](Location& location) { location.SetAutoRoadForm(checked); });
    DrawRoadForm();
}

void LocationEditorPage::cbLocationSignClick(int index) {
    if (index >= 0) {
        Edit([index](Location& location) { location.SetSign(static_cast<uint8_t>(index)); });
    }
}

void LocationEditorPage::ebLocationClanChange(const QString& text) {
    Edit([&text](Location& location) { location.SetClan(ModelText(text)); });
}
