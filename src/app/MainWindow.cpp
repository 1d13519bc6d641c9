#include "app/MainWindow.h"

#include "app/AutopilotPage.h"
#include "app/Autosaver.h"
#include "app/CoordinatesBar.h"
#include "app/DiskChangeBar.h"
#include "app/EditMenu.h"
#include "app/FileCommands.h"
#include "app/FileMenu.h"
#include "app/FindPanel.h"
#include "app/HelpCommands.h"
#include "app/HelpMenu.h"
#include "app/KeyCommands.h"
#include "app/LocationEditorPage.h"
#include "app/MapMouse.h"
#include "app/MergeCommand.h"
#include "app/MergePanel.h"
#include "app/ProgramIcon.h"
#include "app/RecoveryOffer.h"
#include "app/SelectedLocationWatch.h"
#include "app/StandardUserDialogs.h"
#include "app/SummaryPage.h"
#include "app/TypingWatcher.h"
#include "app/UiText.h"
#include "app/ViewMenus.h"
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "core/edit/AddSelectedToPath.h"
#include "core/edit/MapDocument.h"
#include "core/model/Map.h"
#include "core/settings/AutopilotWeightsSettings.h"
#include "core/settings/IniFile.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

namespace orvelle {

namespace {

constexpr char kAutosaveSection[] = "autosave";
// How long news that recovery copies work again stay in the status bar.
constexpr int kGoodNewsMs = 10000;

QLabel* AddLabel(QBoxLayout* layout, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    layout->addWidget(label);
    return label;
}

// The map files among the dropped ones, the first of them.
QString DroppedMap(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && url.toLocalFile().endsWith(".qmap", Qt::CaseInsensitive)) {
            return url.toLocalFile();
        }
    }
    return {};
}

} // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : appDir_(options.appDir), iniFileName_(options.settingsFile),
      shortHelpFile_(options.shortHelpFile), startMapFile_(options.startMapFile),
      recoveryDir_(options.recoveryDir), dialogs_(std::move(options.dialogs)) {
    setObjectName("mainWindow");
    setAcceptDrops(true);
    if (!dialogs_) {
        dialogs_ = std::make_unique<StandardUserDialogs>(this);
    }
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(MakeProgramIcon());

    if (appDir_.isEmpty()) {
        appDir_ = QCoreApplication::applicationDirPath();
    }
    if (!appDir_.endsWith('/')) {
        appDir_ += '/';
    }
    if (iniFileName_.isEmpty()) {
        iniFileName_ = appDir_ + "orvelle.ini";
    }
    if (shortHelpFile_.isEmpty()) {
        shortHelpFile_ = appDir_ + "readme.txt";
    }
    if (recoveryDir_.isEmpty()) {
        recoveryDir_ = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    const IniFile settings(ToPath(iniFileName_));
    settingsReadable_ = settings.LoadError().empty();
    CreateModel(settings);
    CreateLayout();
    CreateMenus();
    CreateParts();
    files_->SetRecent(ReadRecentMaps(settings));
    autosaver_->SetInterval(autosaveSeconds_);
    ShowActivePageQuietly(summaryPage_);
    DropFocus();
    UpdateCaption();
    if (!settingsReadable_) {
        // Shown once the window is up, like every other start-up message.
        QTimer::singleShot(0, this, [this, error = QString::fromStdString(settings.LoadError())] {
            ShowError(error);
        });
    }
    if (!QFileInfo::exists(iniFileName_)) {
        OpenShortHelp(shortHelpFile_);
    }
}

// The parts then go in the reverse order of their making, before what they work on.
MainWindow::~MainWindow() {
    WriteSettings();
}

void MainWindow::CreateModel(const IniFile& settings) {
    ReadWindowSettings(settings);
    document_ = std::make_unique<MapDocument>();
    skin_ = std::make_unique<Skin>(settings);
    view_ = std::make_unique<ZoneView>(settings);
}

void MainWindow::ReadWindowSettings(const IniFile& file) {
    // The path's own bytes: file names on this system need not be text in any encoding.
    if (startMapFile_.empty()) {
        startMapFile_ = file.ReadString("interface", "lastmap", "");
    }
    weights_ = ReadAutopilotWeights(file);
    links_ = ReadLinkSettings(file);
    autosaveSeconds_ = file.ReadInteger(kAutosaveSection, "autosave-seconds", 60);
}

void MainWindow::WriteSettings() {
    if (!settingsReadable_) {
        // Replacing a file that could not be read would lose what it holds.
        ShowError(QString::fromStdString("Unable to write to " + ToPath(iniFileName_).string()));
        return;
    }
    try {
        // Read again, so that lines edited by hand while the program ran are kept.
        IniFile settings(ToPath(iniFileName_));
        // The map actually loaded: a start map that could not be opened is not remembered, nor a
        // name the file would not give back as it is (another file would open next time).
        const std::string& lastMap = files_->MapFileName().native();
        settings.WriteString("interface", "lastmap", IniFile::KeepsValue(lastMap) ? lastMap : "");
        WriteAutopilotWeights(settings, weights_);
        WriteLinkSettings(settings, links_);
        settings.WriteInteger(kAutosaveSection, "autosave-seconds", autosaver_->Interval());
        WriteRecentMaps(settings, files_->Recent());
        skin_->SaveSettings(settings);
        view_->SaveSettings(settings);
        settings.Save();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
}

void MainWindow::CreateLayout() {
    resize(960, 764);
    if (QScreen* screen = QApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }

    auto* central = new QWidget(this);
    auto* mainLayout = new QHBoxLayout(central);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    setCentralWidget(central);

    leftPanel_ = new QWidget(central);
    leftPanel_->setObjectName("leftPanel");
    leftPanel_->setFixedWidth(370);
    auto* leftLayout = new QVBoxLayout(leftPanel_);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    mainLayout->addWidget(leftPanel_);

    minimapPanel_ = new QWidget(leftPanel_);
    minimapPanel_->setObjectName("minimapPanel");
    minimapPanel_->setFixedHeight(370);
    minimapPanel_->installEventFilter(this);
    auto* minimapLayout = new QVBoxLayout(minimapPanel_);
    minimapLayout->setContentsMargins(5, 5, 5, 5);
    leftLayout->addWidget(minimapPanel_);

    coordinatesBar_ = new CoordinatesBar(*document_, *view_, leftPanel_);
    leftLayout->addWidget(coordinatesBar_);

    pages_ = new QTabWidget(leftPanel_);
    pages_->setObjectName("pages");
    pages_->setDocumentMode(true);
    leftLayout->addWidget(pages_, 1);
    // The pages hold references to the document, the skin and the view, so they come after them.
    summaryPage_ = new SummaryPage(*document_, *view_, pages_);
    summaryPage_->setObjectName("summaryPage");
    summaryPage_->SetPhotoRoot(QString::fromStdString(links_.photoRoot));
    editorPage_ = new LocationEditorPage(*document_, *view_, *skin_, pages_);
    editorPage_->setObjectName("editorPage");
    autopilotPage_ = new AutopilotPage(*document_, *view_, pages_);
    autopilotPage_->setObjectName("autopilotPage");
    pages_->addTab(summaryPage_, "Основная");
    pages_->addTab(editorPage_, "Редактирование");
    pages_->addTab(autopilotPage_, "Автопилот");
    editorPage_->SetPortalMenu(&summaryPage_->Portals());
    connect(pages_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    auto* contentPanel = new QWidget(central);
    contentPanel->setObjectName("contentPanel");
    auto* contentLayout = new QVBoxLayout(contentPanel);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    mainLayout->addWidget(contentPanel, 1);

    auto* toolbox = new QWidget(contentPanel);
    toolbox->setObjectName("toolbox");
    toolbox->setFixedHeight(37);
    auto* toolboxLayout = new QHBoxLayout(toolbox);
    toolboxLayout->setContentsMargins(5, 4, 5, 4);
    zoneCombo_ = new QComboBox(toolbox);
    zoneCombo_->setObjectName("zoneCombo");
    zoneCombo_->setFixedWidth(185);
    AddLabel(toolboxLayout, "Зона:", zoneCombo_);
    toolboxLayout->addWidget(zoneCombo_);
    toolboxLayout->addStretch(1);
    contentLayout->addWidget(toolbox);
    connect(zoneCombo_, &QComboBox::activated, this, [this](int index) { ZoneChosen(index); });

    minimapSurface_ = new GLSurface(minimapPanel_);
    minimapSurface_->setObjectName("minimapSurface");
    mapSurface_ = new GLSurface(contentPanel);
    mapSurface_->setObjectName("mapSurface");
    minimapLayout->addWidget(minimapSurface_);
    contentLayout->addWidget(mapSurface_, 1);

    hoverStatus_ = new QLabel(this);
    hoverStatus_->setObjectName("hoverStatus");
    hoverStatus_->setFixedWidth(250);
    mapStatus_ = new QLabel(this);
    mapStatus_->setObjectName("mapStatus");
    mapStatus_->setMinimumWidth(50);
    statusBar()->setObjectName("statusBar");
    statusBar()->addWidget(hoverStatus_);
    statusBar()->addWidget(mapStatus_, 1);
    recoveryStatus_ = new QLabel(this);
    recoveryStatus_->setObjectName("recoveryStatus");
    // A long reason must not widen the window; the whole of it is in the tooltip.
    recoveryStatus_->setMaximumWidth(420);
    statusBar()->addPermanentWidget(recoveryStatus_);

    trayIcon_ = new QSystemTrayIcon(MakeProgramIcon(), this);
    trayIcon_->setObjectName("trayIcon");
    connect(trayIcon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trays that speak the desktop's status-notifier protocol report a click as
                // Trigger and never a double click; the window must come back on those too.
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    RestoreFromTray();
                }
            });
}

void MainWindow::CreateMenus() {
    fileMenuBar_ = menuBar()->addMenu("Файл");
    fileMenuBar_->setObjectName("fileMenu");
    editMenuBar_ = menuBar()->addMenu("Правка");
    editMenuBar_->setObjectName("editMenu");
    viewMenu_ = menuBar()->addMenu("Вид");
    viewMenu_->setObjectName("viewMenu");
    QMenu* helpMenu = menuBar()->addMenu("Справка");
    helpMenu->setObjectName("helpMenu");
    helpMenu_ = std::make_unique<HelpMenu>(shortHelpFile_, *helpMenu);
    minimapMenu_ = new QMenu(this);
    minimapMenu_->setObjectName("minimapMenu");
}

void MainWindow::CreateParts() {
    // The viewport first: it draws a change before the window shows it in its controls.
    viewport_ = std::make_unique<ZoneViewport>(*view_, *mapSurface_, *minimapSurface_, *skin_);
    ConnectView();

    files_ = std::make_unique<FileCommands>(*document_, *view_, *dialogs_, nullptr);
    merge_ = std::make_unique<MergeCommand>(*document_, *view_, *dialogs_, nullptr);
    fileMenu_ = std::make_unique<FileMenu>(*files_, *merge_, *view_, *skin_, *dialogs_, *this,
                                           *fileMenuBar_);
    connect(files_.get(), &FileCommands::MapFileChanged, this, [this] { UpdateCaption(); });

    viewMenus_ = std::make_unique<ViewMenus>(*view_, *viewMenu_, *minimapMenu_);
    editMenu_ = std::make_unique<EditMenu>(*document_, *view_, *viewport_, *editMenuBar_);
    findPanel_ = new FindPanel(*document_, *view_, this);
    addDockWidget(Qt::RightDockWidgetArea, findPanel_);
    findPanel_->hide();
    connect(&editMenu_->FindItem(), &QAction::triggered, this, [this] { findPanel_->Open(); });
    connect(&editMenu_->FindNextItem(), &QAction::triggered, this,
            [this] { findPanel_->ShowNext(); });
    connect(&editMenu_->FindPreviousItem(), &QAction::triggered, this,
            [this] { findPanel_->ShowPrevious(); });
    mergePanel_ = new MergePanel(*document_, *view_, this);
    addDockWidget(Qt::RightDockWidgetArea, mergePanel_);
    mergePanel_->hide();
    mergePanel_->onShowPath = [this] { pages_->setCurrentWidget(autopilotPage_); };
    connect(merge_.get(), &MergeCommand::Merged, this, [this] { mergePanel_->Open(); });
    QAction* showMergeReport = mergePanel_->toggleViewAction();
    showMergeReport->setObjectName("mergePanelAction");
    showMergeReport->setText("Отчёт об объединении");
    viewMenu_->addSeparator();
    viewMenu_->addAction(showMergeReport);
    diskChangeBar_ = new DiskChangeBar(*files_, *merge_, mapSurface_->parentWidget());
    auto* contentLayout = static_cast<QBoxLayout*>(mapSurface_->parentWidget()->layout());
    contentLayout->insertWidget(contentLayout->indexOf(mapSurface_), diskChangeBar_);

    mouse_ = std::make_unique<MapMouse>(*view_, *viewport_, *mapSurface_, *minimapSurface_,
                                        *minimapMenu_);
    mouse_->onMapPressed = [this] { DropFocus(); };
    mouse_->onMapDoubleClick = [this] { MapDoubleClick(); };
    mouse_->onStatus = [this](const QString& text) { hoverStatus_->setText(text); };

    KeyCommands::Actions actions;
    actions.hideToTray = [this] { HideToTray(); };
    actions.focusNotes = [this] {
        ShowActivePageQuietly(summaryPage_);
        summaryPage_->NotesMemo().setFocus(Qt::OtherFocusReason);
    };
    actions.openPhoto = [this] { summaryPage_->OpenPhoto(); };
    actions.addToPath = [this] { MapDoubleClick(); };
    actions.focusMap = [this] { mapSurface_->setFocus(Qt::OtherFocusReason); };
    keys_ = std::make_unique<KeyCommands>(*this, *leftPanel_, *document_, *view_, *viewport_,
                                          *skin_, actions);

    autosaver_ = std::make_unique<Autosaver>(
        *document_, recoveryDir_, [this] { return files_->MapFileName(); }, nullptr);
    autosaver_->onNews = [this](const QString& news, Autosaver::NewsKind kind) {
        ShowRecoveryNews(news, kind == Autosaver::NewsKind::Passing);
    };
    connect(files_.get(), &FileCommands::MapReplaced, this, [this] {
        // A new map without zones changes no zone of the view, but the list must empty.
        RefillZoneList();
        autosaver_->MapReplaced();
    });

    typing_ = std::make_unique<TypingWatcher>(*document_, nullptr);
    typing_->Watch(coordinatesBar_->NameEdit());
    typing_->Watch(summaryPage_->NotesMemo());
    for (QWidget* field : editorPage_->findChildren<QWidget*>("clanEdit")) {
        typing_->Watch(*field);
    }
}

void MainWindow::ConnectView() {
    // Without a selection the caption drops the location rather than keep showing one that is no
    // longer selected.
    captionWatch_ = std::make_unique<SelectedLocationWatch>(*view_, [this] { UpdateCaption(); });
    connections_ += view_->zoneChanged.Connect([this](ZoneView&) { RefillZoneList(); });
    connections_ += document_->historyChanged.Connect([this](MapDocument&) {
        UpdateCaption();
        // A merge, its undo and redo add and take out zones, which nothing else tells.
        if (zoneCombo_->count() != document_->EditedMap().Zones().Count()) {
            RefillZoneList();
        }
    });
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system (a restore from minimized), not from the
    // program making the window visible.
    if (!event->spontaneous() && startOnShow_ && !started_) {
        // The start map is read once the window has painted, so that a message about it shows
        // over a window and not over nothing.
        centralWidget()->installEventFilter(this);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Paint && !started_) {
        centralWidget()->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { StartUp(); });
    } else if (watched == minimapPanel_ && event->type() == QEvent::Resize) {
        if (minimapPanel_->width() != minimapPanel_->height()) {
            minimapPanel_->setFixedHeight(minimapPanel_->width());
        }
    }
    return false;
}

void MainWindow::StartUp() {
    if (started_) {
        return;
    }
    started_ = true;
    if (!OfferRecovery(*autosaver_, *files_, *dialogs_)) {
        files_->OpenAtStart(startMapFile_);
    }
    UpdateCaption();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!files_->SaveChangesFirst()) {
        event->ignore();
        return;
    }
    event->accept();
    // Saved, or its changes given up: the recovery copy has nothing left to keep.
    autosaver_->Discard();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedMap(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = DroppedMap(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The drop ends once the handler returns; the save question must not run inside it.
    QTimer::singleShot(0, this, [this, path] { files_->Open(ToPath(path)); });
}

void MainWindow::UpdateCaption() {
    QString caption = "Orvelle2";
    if (const Location* selected = view_ ? view_->Selected() : nullptr) {
        caption += QString(" - [%1/%2]").arg(selected->X()).arg(selected->Y());
    }
    appTitle_ = caption;
    trayIcon_->setToolTip(appTitle_);
    if (files_ != nullptr && !files_->MapFileName().empty()) {
        caption += " - " + ShownPath(files_->MapFileName().filename());
    }
    if (document_ && document_->Modified()) {
        caption += " *";
    }
    setWindowTitle(caption);
    const Map& map = document_->EditedMap();
    if (!map.Creator().empty()) {
        mapStatus_->setText(UiText(map.Creator()) + ", скачана " +
                            QString::fromStdString(map.Created().Text()));
    }
}

void MainWindow::ShowRecoveryNews(const QString& news, bool passing) {
    recoveryStatus_->setText(news);
    recoveryStatus_->setToolTip(news);
    if (passing) {
        QTimer::singleShot(kGoodNewsMs, recoveryStatus_, [label = recoveryStatus_, news] {
            if (label->text() == news) {
                label->clear();
                label->setToolTip(QString());
            }
        });
    }
}

QString MainWindow::StatusText(int panel) const {
    return panel == 0 ? hoverStatus_->text() : mapStatus_->text();
}

void MainWindow::RefillZoneList() {
    {
        const QSignalBlocker quiet(zoneCombo_);
        zoneCombo_->clear();
        const ZoneList& zones = document_->EditedMap().Zones();
        for (const Zone& zone : zones) {
            zoneCombo_->addItem(UiText(zone.Name()),
                                QVariant::fromValue(reinterpret_cast<quintptr>(&zone)));
        }
        zoneCombo_->setCurrentIndex(
            view_->CurrentZone() != nullptr ? zones.IndexOf(view_->CurrentZone()) : -1);
    }
}

void MainWindow::ZoneChosen(int index) {
    if (view_->CurrentZone() == nullptr) {
        return;
    }
    auto* zone = reinterpret_cast<Zone*>(zoneCombo_->itemData(index).value<quintptr>());
    // The list is refilled whenever the zones change; an item the map no longer holds picks
    // nothing.
    if (zone == nullptr || document_->EditedMap().Zones().IndexOf(zone) < 0) {
        return;
    }
    view_->SetZone(zone);
    mapSurface_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::MapDoubleClick() {
    if (pages_->currentWidget() != autopilotPage_) {
        return;
    }
    const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    AddSelectedToPath(*document_, *view_, weights_,
                      shift ? PointMode::Route : PointMode::SinglePoint);
}

void MainWindow::PageChanged() {
    autopilotPage_->EditorPageChanged(pages_->currentWidget() == autopilotPage_);
}

void MainWindow::SetAboutBox(AboutBox* box) {
    helpMenu_->SetAboutBox(box);
}

QString MainWindow::MakersAddress() const {
    return QString::fromStdString(links_.makersAddress);
}

void MainWindow::HideToTray() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        trayIcon_->show();
        hide();
    } else {
        // Without a notification area a hidden window could not be brought back.
        showMinimized();
    }
}

void MainWindow::RestoreFromTray() {
    trayIcon_->hide();
    startOnShow_ = false;
    show();
    startOnShow_ = true;
    raise();
    activateWindow();
}

void MainWindow::ShowError(const QString& message) {
    dialogs_->ShowError(message);
}

void MainWindow::ShowActivePageQuietly(QWidget* page) {
    const QSignalBlocker quiet(pages_);
    pages_->setCurrentWidget(page);
}

void MainWindow::DropFocus() {
    setFocus(Qt::OtherFocusReason);
}

} // namespace orvelle
