#include "SummaryPage.h"

#include "HelpCommands.h"
#include "PortalMenu.h"
#include "UiText.h"
#include "model/MapClasses.h"
#include "view/LocationSummary.h"
#include "view/ZoneView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace orvelle;

SummaryPage::SummaryPage(Map& map, ZoneView& view, QWidget* parent)
    : QWidget(parent), map_(map), View(view), Menu(new PortalMenu(view, this)) {
    memoLocationSvod = new QPlainTextEdit(this);
    memoLocationSvod->setObjectName("memoLocationSvod");
    memoLocationSvod->setReadOnly(true);
    memoLocationSvod->setFrameShape(QFrame::NoFrame);
    memoLocationSvod->setBackgroundRole(QPalette::Window);
    memoLocationSvod->viewport()->setBackgroundRole(QPalette::Window);
    memoLocationSvod->setFixedHeight(137);
    memoLocationDesc = new QPlainTextEdit(this);
    memoLocationDesc->setObjectName("memoLocationDesc");
    btnFoto = new QPushButton("Фото локации", this);
    btnFoto->setObjectName("btnFoto");
    btnPortals = new QPushButton("Ветки порталов", this);
    btnPortals->setObjectName("btnPortals");
    btnPortals->setEnabled(false);

    auto* summaryLabel = new QLabel("Сводка по локации:", this);
    summaryLabel->setBuddy(memoLocationSvod);
    memoLocationSvod->setAccessibleName("Сводка по локации");
    auto* notesLabel = new QLabel("Примечания:", this);
    notesLabel->setBuddy(memoLocationDesc);
    memoLocationDesc->setAccessibleName("Примечания");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFoto);
    buttons->addStretch();
    buttons->addWidget(btnPortals);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(summaryLabel);
    page->addWidget(memoLocationSvod);
    page->addWidget(notesLabel);
    page->addWidget(memoLocationDesc, 1);
    page->addLayout(buttons);

    connect(memoLocationDesc, &QPlainTextEdit::textChanged, this,
            &SummaryPage::memoLocationDescChange);
    connect(btnFoto, &QPushButton::clicked, this, &SummaryPage::btnFotoClick);
    connect(btnPortals, &QPushButton::clicked, this, &SummaryPage::btnPortalsClick);
}

SummaryPage::~SummaryPage() = default;

void SummaryPage::RefreshSummary() {
    const Location* location = View.Selected();
    if (location == nullptr) {
        SetEditorsEnabled(false);
        return;
    }
    SetEditorsEnabled(true);
    const bool wasRefilling = Refilling;
    Refilling = true;
    // The memo breaks lines with LF; the notes keep the CR LF of the map file.
    memoLocationDesc->setPlainText(UiText(location->Notes()).replace("\r\n", "\n"));
    Refilling = wasRefilling;

    QStringList lines;
    for (const std::string& line : BuildSummary(*location)) {
        lines << UiText(line);
    }
    memoLocationSvod->setPlainText(lines.join('\n'));

    btnPortals->setEnabled(Menu->Rebuild());
}

void SummaryPage::SetEditorsEnabled(bool enabled) {
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->setEnabled(enabled);
        }
    }
}

void SummaryPage::SetPhotoRoot(const QString& root) {
    PhotoRoot = root;
}

void SummaryPage::btnFotoClick() {
    OpenLocationPhoto(map_, View, PhotoRoot);
}

void SummaryPage::btnPortalsClick() {
    if (View.Selected() != nullptr) {
        Menu->popup(btnPortals->mapToGlobal(QPoint(0, 0)));
    }
}

PortalMenu& SummaryPage::Portals() {
    return *Menu;
}

QPlainTextEdit& SummaryPage::NotesMemo() {
    return *memoLocationDesc;
}

void SummaryPage::memoLocationDescChange() {
    if (Refilling) {
        return;
    }
    if (Location* location = View.Selected()) {
        location->SetNotes(ModelText(memoLocationDesc->toPlainText().replace('\n', "\r\n")));
    }
}
