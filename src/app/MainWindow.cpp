#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/AutopilotPage.h"
#include "app/HelpCommands.h"
#include "app/LocationEditorPage.h"
#include "app/ProgramIcon.h"
#include "app/SummaryPage.h"
#include "app/UserDialogs.h"
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "edit/MapDocument.h"
#include "model/Cp1251.h"
#include "model/Map.h"
#include "settings/AutopilotWeightsSettings.h"
#include "settings/IniFile.h"
#include "settings/LinkSettings.h"
#include "view/ZoneView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>

namespace orvelle {

namespace {

std::filesystem::path ToPath(const QString& fileName) {
    return std::filesystem::path(fileName.toStdU16String());
}

QString FromCp1251(const std::string& text) {
    return QString::fromStdString(Cp1251ToUtf8(text));
}

QLabel* AddLabel(QBoxLayout* layout, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    layout->addWidget(label);
    return label;
}

} // namespace

MainWindow::MainWindow(MainWindowOptions options)
    : appDir_(options.appDir), startMapFile_(options.startMapFile),
      dialogs_(std::move(options.dialogs)) {
    setObjectName("mainWindow");
    if (!dialogs_) {
        dialogs_ = std::make_unique<StandardUserDialogs>(this);
    }
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(MakeProgramIcon());
    CreateLayout();
    CreateMenus();
    CreateModel();
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    SaveSettingsAndRelease();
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

    auto* leftPanel = new QWidget(central);
    leftPanel->setObjectName("leftPanel");
    leftPanel->setFixedWidth(370);
    auto* leftLayout = new QVBoxLayout(leftPanel);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    mainLayout->addWidget(leftPanel);

    minimapPanel_ = new QWidget(leftPanel);
    minimapPanel_->setObjectName("minimapPanel");
    minimapPanel_->setFixedHeight(370);
    auto* miniMapLayout = new QVBoxLayout(minimapPanel_);
    miniMapLayout->setContentsMargins(5, 5, 5, 5);
    leftLayout->addWidget(minimapPanel_);

    auto* coordinatesBar = new QWidget(leftPanel);
    coordinatesBar->setObjectName("coordinatesBar");
    coordinatesBar->setFixedHeight(31);
    auto* coordsLayout = new QHBoxLayout(coordinatesBar);
    coordsLayout->setContentsMargins(5, 2, 5, 2);
    nameEdit_ = new QLineEdit(coordinatesBar);
    nameEdit_->setObjectName("nameEdit");
    nameEdit_->setFixedWidth(197);
    xEdit_ = new QLineEdit(coordinatesBar);
    xEdit_->setObjectName("xEdit");
    xEdit_->setFixedWidth(33);
    yEdit_ = new QLineEdit(coordinatesBar);
    yEdit_->setObjectName("yEdit");
    yEdit_->setFixedWidth(33);
    AddLabel(coordsLayout, "Название:", nameEdit_);
    coordsLayout->addWidget(nameEdit_);
    AddLabel(coordsLayout, "X:", xEdit_);
    coordsLayout->addWidget(xEdit_);
    AddLabel(coordsLayout, "Y:", yEdit_);
    coordsLayout->addWidget(yEdit_);
    coordsLayout->addStretch(1);
    leftLayout->addWidget(coordinatesBar);
    connect(nameEdit_, &QLineEdit::textChanged, this, [this] { NameEdited(); });
    connect(xEdit_, &QLineEdit::textChanged, this, [this] { CoordinatesEdited(); });
    connect(yEdit_, &QLineEdit::textChanged, this, [this] { CoordinatesEdited(); });

    pages_ = new QTabWidget(leftPanel);
    pages_->setObjectName("pages");
    pages_->setDocumentMode(true);
    leftLayout->addWidget(pages_, 1);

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

    CreateSurfaces(minimapPanel_, contentPanel);
    miniMapLayout->addWidget(minimapSurface_);
    contentLayout->addWidget(mapSurface_, 1);
    for (QWidget* surface : {mapSurface_, minimapSurface_}) {
        surface->setMouseTracking(true);
    }

    hoverStatus_ = new QLabel(this);
    hoverStatus_->setObjectName("hoverStatus");
    hoverStatus_->setFixedWidth(250);
    mapStatus_ = new QLabel(this);
    mapStatus_->setObjectName("mapStatus");
    mapStatus_->setMinimumWidth(50);
    statusBar()->setObjectName("statusBar");
    statusBar()->addWidget(hoverStatus_);
    statusBar()->addWidget(mapStatus_, 1);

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
    auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        return item;
    };

    QMenu* fileMenu = menuBar()->addMenu("Файл");
    fileMenu->setObjectName("fileMenu");
    QAction* openAction = addItem(fileMenu, "openAction", "Открыть...");
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* saveAction = addItem(fileMenu, "saveAction", "Сохранить...");
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    fileMenu->addSeparator();
    QAction* exportAction = addItem(fileMenu, "exportAction", "Выгрузка отмеченных локаций...");
    fileMenu->addSeparator();
    QAction* exitAction = addItem(fileMenu, "exitAction", "Выход");
    exitAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(openAction, &QAction::triggered, this, [this] { OpenCommand(); });
    connect(saveAction, &QAction::triggered, this, [this] { SaveCommand(); });
    connect(exportAction, &QAction::triggered, this, [this] { ExportCommand(); });
    connect(exitAction, &QAction::triggered, this, [this] { ExitCommand(); });

    QMenu* viewMenu = menuBar()->addMenu("Вид");
    viewMenu->setObjectName("viewMenu");
    simpleAction_ = addItem(viewMenu, "simpleAction", "Простой");
    rulerAction_ = addItem(viewMenu, "rulerAction", "Линейка");
    gridAction_ = addItem(viewMenu, "gridAction", "Сетка");
    viewMenu->addSeparator();
    monstersAction_ = addItem(viewMenu, "monstersAction", "Заслоны");
    radiationAction_ = addItem(viewMenu, "radiationAction", "Радиация");
    domesAction_ = addItem(viewMenu, "domesAction", "Купол");
    signsAction_ = addItem(viewMenu, "signsAction", "Значки");
    tpkAction_ = addItem(viewMenu, "tpkAction", "ТПК");
    pathsAction_ = addItem(viewMenu, "pathsAction", "Пути");
    roadsAction_ = addItem(viewMenu, "roadsAction", "Дороги");
    buildingsAction_ = addItem(viewMenu, "buildingsAction", "Здания");
    viewMenu->addSeparator();
    fogAction_ = addItem(viewMenu, "fogAction", "Туман войны");
    for (QAction* item : viewMenu->actions()) {
        if (!item->isSeparator()) {
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, item] { ViewMenuClicked(item); });
        }
    }

    QMenu* helpMenu = menuBar()->addMenu("Справка");
    helpMenu->setObjectName("helpMenu");
    QAction* shortHelpAction = addItem(helpMenu, "shortHelpAction", "Краткая справка");
    helpMenu->addSeparator();
    QAction* aboutAction = addItem(helpMenu, "aboutAction", "О программе...");
    connect(shortHelpAction, &QAction::triggered, this, [this] { OpenShortHelp(appDir_); });
    connect(aboutAction, &QAction::triggered, this, [this] { ShowAbout(); });

    minimapMenu_ = new QMenu(this);
    minimapMenu_->setObjectName("minimapMenu");
    minimapMonstersAction_ = addItem(minimapMenu_, "minimapMonstersAction", "Заслоны");
    minimapRadiationAction_ = addItem(minimapMenu_, "minimapRadiationAction", "Радиация");
    minimapPortalsAction_ = addItem(minimapMenu_, "minimapPortalsAction", "Порталы");
    for (QAction* item : minimapMenu_->actions()) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { ViewMenuClicked(item); });
    }
}

void MainWindow::CreateSurfaces(QWidget* miniMapParent, QWidget* mapParent) {
    auto* miniMap = new GLSurface(miniMapParent);
    miniMap->setObjectName("minimapSurface");
    auto* map = new GLSurface(mapParent);
    map->setObjectName("mapSurface");
    minimapSurface_ = miniMap;
    mapSurface_ = map;
}

void MainWindow::CreateModel() {
    if (appDir_.isEmpty()) {
        appDir_ = QCoreApplication::applicationDirPath();
    }
    if (!appDir_.endsWith('/')) {
        appDir_ += '/';
    }
    iniFileName_ = appDir_ + "orvelle.ini";
    const IniFile settings(ToPath(iniFileName_));
    if (!settings.LoadError().empty()) {
        ShowError(QString::fromStdString(settings.LoadError()));
    }
    ReadWindowSettings(settings);
    document_ = std::make_unique<MapDocument>();
    map_ = &document_->EditedMap();
    skin_ = std::make_unique<Skin>(settings);
    view_ = std::make_unique<ZoneView>(settings);

    // The pages hold references to the map, the skin and the view, so they come after them.
    summaryPage_ = new SummaryPage(*map_, *view_, pages_);
    summaryPage_->setObjectName("summaryPage");
    summaryPage_->SetPhotoRoot(QString::fromStdString(links_.photoRoot));
    editorPage_ = new LocationEditorPage(*view_, *skin_, pages_);
    editorPage_->setObjectName("editorPage");
    editorPage_->onRefreshRequest = [this] { RefreshLocationEditor(); };
    autopilotPage_ = new AutopilotPage(*view_, pages_);
    autopilotPage_->setObjectName("autopilotPage");
    pages_->addTab(summaryPage_, "Основная");
    pages_->addTab(editorPage_, "Редактирование");
    pages_->addTab(autopilotPage_, "Автопилот");
    editorPage_->SetPortalMenu(&summaryPage_->Portals());
    connect(pages_, &QTabWidget::currentChanged, this, [this] { PageChanged(); });

    SyncViewMenu();
    port_ = std::make_unique<ZoneViewport>(*view_, *static_cast<GLSurface*>(mapSurface_),
                                           *static_cast<GLSurface*>(minimapSurface_), *skin_);
    // After the viewport, which draws a change before the window shows it in its controls.
    BindViewEvents();
    ShowActivePageQuietly(summaryPage_);
    DropFocus();
    UpdateCaption();
    if (!QFileInfo::exists(iniFileName_)) {
        OpenShortHelp(appDir_);
    }
}

void MainWindow::BindViewEvents() {
    viewConnections_ +=
        view_->selectionChanged.Connect([this](ZoneView&) { RefreshLocationEditor(); });
    viewConnections_ += view_->zoneChanged.Connect([this](ZoneView&) { RefillZoneList(); });
    viewConnections_ += view_->settingsChanged.Connect([this](ZoneView&) { SyncViewMenu(); });
    viewConnections_ += view_->pathsChanged.Connect(
        [this](ZoneView::PathsSender sender) { ViewPathChanged(sender); });
    viewConnections_ +=
        view_->locationChanged.Connect([this](Location&) { MarkCaptionModified(); });
}

void MainWindow::ViewPathChanged(ZoneView::PathsSender sender) {
    RefreshAutopilotLists();
    // Only the zone's own reports are edits; the view replays and selections are not.
    if (std::holds_alternative<AutopilotPathList*>(sender)) {
        MarkCaptionModified();
    }
}

void MainWindow::MarkCaptionModified() {
    // The zone reports a change first and marks the map right afterwards; marking it here already
    // lets the caption show the change now.
    if (!captionShowsModified_ && !view_->Updating()) {
        // Edits made here still bypass the document, so the clean state can no longer be told.
        document_->MarkUnsaved();
        UpdateCaption();
    }
}

void MainWindow::OpenStartMap() {
    OpenMapFile(startMapFile_.isEmpty() ? lastMapFile_ : startMapFile_);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system (a restore from minimized), not from the
    // program making the window visible.
    if (!event->spontaneous() && openStartMapOnShow_) {
        OpenStartMap();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (CanClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::CanClose() {
    return SaveChangesFirst();
}

void MainWindow::SaveSettingsAndRelease() {
    if (!map_) {
        return;
    }
    try {
        // Read again, so that lines edited by hand while the program ran are kept.
        IniFile settings(ToPath(iniFileName_));
        WriteWindowSettings(settings);
        skin_->SaveSettings(settings);
        view_->SaveSettings(settings);
        settings.Save();
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    viewConnections_.DisconnectAll();
    port_.reset();
    view_.reset();
    skin_.reset();
    map_ = nullptr;
    document_.reset();
}

void MainWindow::ReadWindowSettings(const IniFile& file) {
    // The path's own bytes: file names on this system need not fit any single-byte code page.
    lastMapFile_ = QString::fromStdString(file.ReadString("interface", "lastmap", ""));
    weights_ = ReadAutopilotWeights(file);
    links_ = ReadLinkSettings(file);
}

void MainWindow::WriteWindowSettings(IniFile& file) {
    file.WriteString("interface", "lastmap", lastMapFile_.toStdString());
    WriteAutopilotWeights(file, weights_);
    WriteLinkSettings(file, links_);
}

void MainWindow::UpdateCaption() {
    QString caption = "Orvelle2";
    if (const Location* selected = view_ ? view_->Selected() : nullptr) {
        caption += QString(" - [%1/%2]").arg(selected->X()).arg(selected->Y());
    }
    appTitle_ = caption;
    trayIcon_->setToolTip(appTitle_);
    if (!lastMapFile_.isEmpty()) {
        caption += " - " + QFileInfo(lastMapFile_).fileName();
    }
    captionShowsModified_ = document_ && document_->Modified();
    if (captionShowsModified_) {
        caption += " *";
    }
    setWindowTitle(caption);
    if (map_ && !map_->Creator().empty()) {
        mapStatus_->setText(FromCp1251(map_->Creator()) + ", скачана " +
                            QString::fromStdString(map_->Created().Text()));
    }
}

QString MainWindow::StatusText(int panel) const {
    return panel == 0 ? hoverStatus_->text() : mapStatus_->text();
}

void MainWindow::ExitCommand() {
    close();
}

void MainWindow::ShowAbout() {
    if (aboutBox_ != nullptr) {
        aboutBox_->exec();
    }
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
    openStartMapOnShow_ = false;
    show();
    openStartMapOnShow_ = true;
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
