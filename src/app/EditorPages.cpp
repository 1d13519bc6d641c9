/*
 * Creates the three pages, gives the editor page the summary page's portal menu, and starts on the
 * summary page. The autopilot page hears of page switches only through currentChanged, so only the
 * user's switches and ShowAutopilot reach it. ShowQuietly blocks the tab widget's signals during
 * the switch, so the first page and FocusNotes do not reach it.
 */
#include "app/EditorPages.h"

#include "app/AutopilotPage.h"
#include "app/LocationEditorPage.h"
#include "app/SummaryPage.h"
#include "core/edit/AddSelectedToPath.h"
#include "core/settings/LinkSettings.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace orvelle {

EditorPages::EditorPages(MapDocument& document, ZoneView& view, const Skin& skin,
                         const AutopilotWeights& weights, const LinkSettings& links,
                         QWidget* parent)
    : QTabWidget(parent), document_(document), view_(view), weights_(weights) {
    setObjectName("pages");
    setDocumentMode(true);
    summary_ = new SummaryPage(document, view, this);
    summary_->setObjectName("summaryPage");
    summary_->SetPhotoRoot(QString::fromStdString(links.photoRoot));
    editor_ = new LocationEditorPage(document, view, skin, this);
    editor_->setObjectName("editorPage");
    autopilot_ = new AutopilotPage(document, view, this);
    autopilot_->setObjectName("autopilotPage");
    addTab(summary_, "Основная");
    addTab(editor_, "Редактирование");
    addTab(autopilot_, "Автопилот");
    editor_->SetPortalMenu(&summary_->Portals());
    ShowQuietly(summary_);
    connect(this, &QTabWidget::currentChanged, this,
            [this] { autopilot_->EditorPageChanged(currentWidget() == autopilot_); });
}

void EditorPages::FocusNotes() {
    ShowQuietly(summary_);
    summary_->NotesMemo().setFocus(Qt::OtherFocusReason);
}

void EditorPages::OpenPhoto() {
    summary_->OpenPhoto();
}

void EditorPages::ShowAutopilot() {
    setCurrentWidget(autopilot_);
}

void EditorPages::AddToPath() {
    if (currentWidget() != autopilot_) {
        return;
    }
    // Shift is read at the moment the key or click arrives, and it decides between the whole route
    // and a single point.
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    AddSelectedToPath(document_, view_, weights_,
                      shift ? PointMode::Route : PointMode::SinglePoint);
}

void EditorPages::ShowQuietly(QWidget* page) {
    // The blocker lasts until the end of this scope, so the currentChanged sent by
    // setCurrentWidget is dropped.
    const QSignalBlocker quiet(this);
    setCurrentWidget(page);
}

} // namespace orvelle
