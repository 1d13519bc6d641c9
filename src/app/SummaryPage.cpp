/*
 * Builds the summary page's widgets and keeps them in step with the view's selected location. The
 * selection watch calls RefreshSummary, which copies the location's notes into the notes memo and
 * its summary lines into the read-only memo, then rebuilds the portal menu. Notes typed in the
 * memo go back through NotesEdited to the document in the map's CR LF form, except while
 * RefreshSummary itself fills the memo. With no selection, the page's controls are disabled.
 */
#include "app/SummaryPage.h"

#include "app/HelpCommands.h"
#include "app/PortalMenu.h"
#include "app/UiText.h"
#include "core/edit/MapDocument.h"
#include "core/model/MapClasses.h"
#include "core/view/LocationSummary.h"
#include "core/view/ZoneView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvelle {

SummaryPage::SummaryPage(MapDocument& document, ZoneView& view, QWidget* parent)
    : QWidget(parent), document_(document), view_(view), menu_(new PortalMenu(view, this)),
      selectedWatch_(view, [this] { RefreshSummary(); }) {
    summaryMemo_ = new QPlainTextEdit(this);
    summaryMemo_->setObjectName("summaryMemo");
    summaryMemo_->setReadOnly(true);
    summaryMemo_->setFrameShape(QFrame::NoFrame);
    summaryMemo_->setBackgroundRole(QPalette::Window);
    summaryMemo_->viewport()->setBackgroundRole(QPalette::Window);
    summaryMemo_->setFixedHeight(137);
    notesMemo_ = new QPlainTextEdit(this);
    notesMemo_->setObjectName("notesMemo");
    photoButton_ = new QPushButton("Фото локации", this);
    photoButton_->setObjectName("photoButton");
    portalsButton_ = new QPushButton("Ветки порталов", this);
    portalsButton_->setObjectName("portalsButton");
    portalsButton_->setEnabled(false);

    auto* summaryLabel = new QLabel("Сводка по локации:", this);
    summaryLabel->setBuddy(summaryMemo_);
    summaryMemo_->setAccessibleName("Сводка по локации");
    auto* notesLabel = new QLabel("Примечания:", this);
    notesLabel->setBuddy(notesMemo_);
    notesMemo_->setAccessibleName("Примечания");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(photoButton_);
    buttons->addStretch();
    buttons->addWidget(portalsButton_);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(summaryLabel);
    page->addWidget(summaryMemo_);
    page->addWidget(notesLabel);
    page->addWidget(notesMemo_, 1);
    page->addLayout(buttons);

    connect(notesMemo_, &QPlainTextEdit::textChanged, this, &SummaryPage::NotesEdited);
    connect(photoButton_, &QPushButton::clicked, this, &SummaryPage::OpenPhoto);
    connect(portalsButton_, &QPushButton::clicked, this, &SummaryPage::ShowPortalMenu);
    // Fills the page for the selection at creation; with none, this disables the controls and
    // leaves the portal button off.
    RefreshSummary();
}

SummaryPage::~SummaryPage() = default;

void SummaryPage::RefreshSummary() {
    const Location* location = view_.Selected();
    if (location == nullptr) {
        SetEditorsEnabled(false);
        return;
    }
    SetEditorsEnabled(true);
    // Saved and restored rather than reset to false, so a refill nested inside another keeps the
    // outer refill's flag set.
    const bool wasRefilling = refilling_;
    refilling_ = true;
    // The memo breaks lines with LF; the notes keep the CR LF of the map file.
    const QString notes = UiText(location->Notes()).replace("\r\n", "\n");
    if (notesMemo_->toPlainText() != notes) {
        notesMemo_->setPlainText(notes);
    }
    refilling_ = wasRefilling;

    QStringList lines;
    // Each summary line is converted from Windows-1251 on its own, then the lines are joined with
    // LF.
    for (const std::string& line : BuildSummary(*location)) {
        lines << UiText(line);
    }
    summaryMemo_->setPlainText(lines.join('\n'));

    // Runs after SetEditorsEnabled(true), so Rebuild's result overrides the enabling for this one
    // button.
    portalsButton_->setEnabled(menu_->Rebuild());
}

void SummaryPage::SetEditorsEnabled(bool enabled) {
    // Only direct children are touched: the labels, memos and buttons. A child that is a window of
    // its own, such as a pop-up, keeps its state.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->setEnabled(enabled);
        }
    }
}

void SummaryPage::SetPhotoRoot(const QString& root) {
    photoRoot_ = root;
}

void SummaryPage::OpenPhoto() {
    OpenLocationPhoto(document_.EditedMap(), view_, photoRoot_);
}

void SummaryPage::ShowPortalMenu() {
    if (view_.Selected() != nullptr) {
        // The menu opens at the button's top-left corner, mapped to screen coordinates.
        menu_->popup(portalsButton_->mapToGlobal(QPoint(0, 0)));
    }
}

PortalMenu& SummaryPage::Portals() {
    return *menu_;
}

QPlainTextEdit& SummaryPage::NotesMemo() {
    return *notesMemo_;
}

void SummaryPage::NotesEdited() {
    if (refilling_) {
        return;
    }
    if (Location* location = view_.Selected()) {
        // LF breaks become CR LF again before the text is converted to Windows-1251; for example,
        // "a\nb" is stored as "a\r\nb".
        document_.SetNotes(*location, ModelText(notesMemo_->toPlainText().replace('\n', "\r\n")));
    }
}

} // namespace orvelle
