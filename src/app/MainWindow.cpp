/*
 * Builds the main window: it takes file paths from the options or from defaults beside the
 * program, then makes the settings, document, skin, view and layout, and in CreateParts the parts
 * that work on them, tied together by callbacks and Qt signals. The settings come first because
 * the skin, view, recent maps and autosave interval are all read from them; the viewport comes
 * before every part that takes it. Closing asks to save changes and then discards the recovery
 * copy; the destructor writes the settings back.
 */
#include "app/MainWindow.h"

#include "app/Autosaver.h"
#include "app/CoordinatesBar.h"
#include "app/DiskChangeBar.h"
#include "app/EditMenu.h"
#include "app/EditorPages.h"
#include "app/FileCommands.h"
#include "app/FileMenu.h"
#include "app/FindPanel.h"
#include "app/HelpCommands.h"
#include "app/HelpMenu.h"
#include "app/KeyCommands.h"
#include "app/LocationEditorPage.h"
#include "app/MainWindowLayout.h"
#include "app/MapDropTarget.h"
#include "app/MapMouse.h"
#include "app/MapStartUp.h"
#include "app/MergeCommand.h"
#include "app/MergePanel.h"
#include "app/NotificationTray.h"
#include "app/ProgramIcon.h"
#include "app/RecoveryStatus.h"
#include "app/StandardUserDialogs.h"
#include "app/SummaryPage.h"
#include "app/TypingWatcher.h"
#include "app/ViewMenus.h"
#include "app/WindowCaption.h"
#include "app/WindowSettings.h"
#include "app/ZoneChooser.h"
#include "core/edit/MapDocument.h"
#include "core/settings/RecentMaps.h"
#include "core/view/ZoneView.h"
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTimer>

namespace orvelle {

// With no dialogs in the options the standard ones are made, parented to this window.
MainWindow::MainWindow(MainWindowOptions options) : dialogs_(std::move(options.dialogs)) {
    setObjectName("mainWindow");
    if (!dialogs_) {
        dialogs_ = std::make_unique<StandardUserDialogs>(this);
    }
    // Set on the window, the font is inherited by every child widget that does not set its own.
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(MakeProgramIcon());

    QString appDir =
        options.appDir.isEmpty() ? QCoreApplication::applicationDirPath() : options.appDir;
    // The trailing slash lets plain concatenation form the paths: "/opt/x" gives
    // "/opt/x/orvelle.ini".
    if (!appDir.endsWith('/')) {
        appDir += '/';
    }
    const QString settingsFile =
        options.settingsFile.isEmpty() ? appDir + "orvelle.ini" : options.settingsFile;
    const QString shortHelpFile =
        options.shortHelpFile.isEmpty() ? appDir + "readme.txt" : options.shortHelpFile;
    const QString recoveryDir =
        options.recoveryDir.isEmpty()
            ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            : options.recoveryDir;

    settings_ = std::make_unique<WindowSettings>(settingsFile, options.startMapFile);
    document_ = std::make_unique<MapDocument>();
    skin_ = std::make_unique<Skin>(settings_->AtStart());
    view_ = std::make_unique<ZoneView>(settings_->AtStart());
    layout_ = std::make_unique<MainWindowLayout>(*this, *document_, *view_, *skin_, *settings_);
    // The recent list and the autosave interval can only be set after CreateParts, which makes
    // files_ and autosaver_.
    CreateParts(shortHelpFile, recoveryDir);
    files_->SetRecent(ReadRecentMaps(settings_->AtStart()));
    autosaver_->SetInterval(settings_->AutosaveSeconds());
    // Leaves the keyboard focus on the window itself rather than on any field.
    DropFocus();
    caption_->Update();
    if (const QString error = settings_->LoadError(); !error.isEmpty()) {
        // Shown once the window is up, like every other start-up message.
        QTimer::singleShot(0, this, [this, error] { dialogs_->ShowError(error); });
    }
    // With no settings file yet, as at a first run, the short help is opened.
    if (!QFileInfo::exists(settingsFile)) {
        OpenShortHelp(shortHelpFile);
    }
}

// The parts then go in the reverse order of their making, before what they work on.
MainWindow::~MainWindow() {
    // dialogs_ is declared first and so freed last, and is still there to show an error from
    // saving.
    const QString error = settings_->Save(files_->MapFileName(), autosaver_->Interval(),
                                          files_->Recent(), *skin_, *view_);
    if (!error.isEmpty()) {
        dialogs_->ShowError(error);
    }
}

void MainWindow::CreateParts(const QString& shortHelpFile, const QString& recoveryDir) {
    MainWindowLayout& layout = *layout_;
    helpMenu_ = std::make_unique<HelpMenu>(shortHelpFile, layout.HelpMenu());
    // The viewport first: it draws a change before the window shows it in its controls.
    viewport_ = std::make_unique<ZoneViewport>(*view_, layout.MapSurface(), layout.MinimapSurface(),
                                               *skin_);

    files_ = std::make_unique<FileCommands>(*document_, *view_, *dialogs_, nullptr);
    merge_ = std::make_unique<MergeCommand>(*document_, *view_, *dialogs_, nullptr);
    fileMenu_ = std::make_unique<FileMenu>(*files_, *merge_, *view_, *skin_, *dialogs_, *this,
                                           layout.FileMenu());
    viewMenus_ = std::make_unique<ViewMenus>(*view_, layout.ViewMenu(), layout.MinimapMenu());
    editMenu_ = std::make_unique<EditMenu>(*document_, *view_, *viewport_, layout.EditMenu());
    AddPanels();

    mouse_ = std::make_unique<MapMouse>(*view_, *viewport_, layout.MapSurface(),
                                        layout.MinimapSurface(), layout.MinimapMenu());
    // Pressing the map takes the focus off any field, which also ends a typing step watched by
    // TypingWatcher.
    mouse_->onMapPressed = [this] { DropFocus(); };
    mouse_->onMapDoubleClick = [pages = &layout.Pages()] { pages->AddToPath(); };
    mouse_->onStatus = [status = &layout.HoverStatus()](const QString& text) {
        status->setText(text);
    };
    // After a zone is chosen the keyboard goes to the map rather than staying on the chooser.
    connect(&layout.Zones(), &ZoneChooser::ZoneChosen, this,
            [map = &layout.MapSurface()] { map->setFocus(Qt::OtherFocusReason); });

    tray_ = std::make_unique<NotificationTray>(*this);
    keys_ =
        std::make_unique<KeyCommands>(*this, layout.LeftPanel(), layout.MapSurface(), *document_,
                                      *view_, *viewport_, *skin_, layout.Pages(), *tray_);

    // The map file name is read through the callback each time, so the autosaver follows opened
    // and renamed maps.
    autosaver_ = std::make_unique<Autosaver>(
        *document_, recoveryDir, [this] { return files_->MapFileName(); }, nullptr);
    autosaver_->onNews = [status = &layout.Recovery()](const QString& news,
                                                       Autosaver::NewsKind kind) {
        status->ShowNews(news, kind == Autosaver::NewsKind::Passing);
    };
    connect(files_.get(), &FileCommands::MapReplaced, this, [this] {
        // A new map without zones changes no zone of the view, but the list must empty.
        layout_->Zones().Refill();
        // The autosaver is told after the zone list is refilled.
        autosaver_->MapReplaced();
    });
    // Made after the autosaver and file commands, both of which it takes.
    startUp_ = std::make_unique<MapStartUp>(*this, settings_->StartMap(), *autosaver_, *files_,
                                            *dialogs_, *tray_);
    drop_ = std::make_unique<MapDropTarget>(*this, *files_);

    caption_ =
        std::make_unique<WindowCaption>(*this, layout.MapStatus(), *document_, *view_, *files_);
    // The tray's tooltip follows each caption update.
    connect(caption_.get(), &WindowCaption::Updated, tray_.get(), &NotificationTray::SetToolTip);
    // Last, since it reaches into the layout's pages and coordinate bar.
    WatchTyping();
}

// The search and the merge report dock on the right, the disk change bar sits above the map.
void MainWindow::AddPanels() {
    findPanel_ = new FindPanel(*document_, *view_, this);
    addDockWidget(Qt::RightDockWidgetArea, findPanel_);
    // Hidden until opened through the edit menu's find items.
    findPanel_->hide();
    connect(&editMenu_->FindItem(), &QAction::triggered, findPanel_, &FindPanel::Open);
    connect(&editMenu_->FindNextItem(), &QAction::triggered, findPanel_, &FindPanel::ShowNext);
    connect(&editMenu_->FindPreviousItem(), &QAction::triggered, findPanel_,
            &FindPanel::ShowPrevious);

    mergePanel_ = new MergePanel(*document_, *view_, this);
    addDockWidget(Qt::RightDockWidgetArea, mergePanel_);
    mergePanel_->hide();
    mergePanel_->onShowPath = [this] { layout_->Pages().ShowAutopilot(); };
    connect(merge_.get(), &MergeCommand::Merged, mergePanel_, &MergePanel::Open);
    // The dock's own toggle action, so the view menu entry shows or hides the merge report and
    // follows its visibility.
    QAction* showMergeReport = mergePanel_->toggleViewAction();
    showMergeReport->setObjectName("mergePanelAction");
    showMergeReport->setText("Отчёт об объединении");
    layout_->ViewMenu().addSeparator();
    layout_->ViewMenu().addAction(showMergeReport);

    // Parented to the map surface's parent so the layout can place it above the map.
    diskChangeBar_ = new DiskChangeBar(*files_, *merge_, layout_->MapSurface().parentWidget());
    layout_->AddAboveMap(*diskChangeBar_);
}

// Typing in these fields is one step until the field loses the focus.
void MainWindow::WatchTyping() {
    typing_ = std::make_unique<TypingWatcher>(*document_, nullptr);
    typing_->Watch(layout_->Coordinates().NameEdit());
    typing_->Watch(layout_->Pages().Summary().NotesMemo());
    // Found by the object name that the location editor page gives its clan field.
    for (QWidget* field : layout_->Pages().Editor().findChildren<QWidget*>("clanEdit")) {
        typing_->Watch(*field);
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // When saving is refused or fails, the close is cancelled and the window stays open.
    if (!files_->SaveChangesFirst()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved, or its changes given up: the recovery copy has nothing left to keep.
    autosaver_->Discard();
}

GLSurface& MainWindow::MapSurface() {
    return layout_->MapSurface();
}

GLSurface& MainWindow::MinimapSurface() {
    return layout_->MinimapSurface();
}

const AutopilotWeights& MainWindow::Weights() const {
    return settings_->Weights();
}

const QString& MainWindow::SettingsFileName() const {
    return settings_->FileName();
}

bool MainWindow::Started() const {
    return startUp_->Started();
}

const QString& MainWindow::ApplicationTitle() const {
    return caption_->ApplicationTitle();
}

QString MainWindow::StatusText(int panel) const {
    // Panel 0 is the hover status; any other number gives the map status.
    return panel == 0 ? layout_->HoverStatus().text() : layout_->MapStatus().text();
}

void MainWindow::UpdateCaption() {
    caption_->Update();
}

QString MainWindow::MakersAddress() const {
    return QString::fromStdString(settings_->Links().makersAddress);
}

void MainWindow::SetAboutBox(AboutBox* box) {
    helpMenu_->SetAboutBox(box);
}

void MainWindow::DropFocus() {
    setFocus(Qt::OtherFocusReason);
}

} // namespace orvelle
