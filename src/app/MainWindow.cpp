#include "MainWindow.h"

#include "AboutBox.h"
#include "AutopilotPage.h"
#include "GLSurface.h"
#include "HelpCommands.h"
#include "LocationEditorPage.h"
#include "ProgramIcon.h"
#include "Skin.h"
#include "SummaryPage.h"
#include "UserDialogs.h"
#include "ZoneViewport.h"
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

using namespace orvelle;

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
    : AppDir(options.AppDir), StartMapFile(options.StartMapFile),
      Dialogs(std::move(options.Dialogs)) {
    setObjectName("fMain");
    if (!Dialogs) {
        Dialogs = std::make_unique<StandardUserDialogs>(this);
    }
    QFont font("Tahoma");
    font.setPixelSize(11);
    setFont(font);
    setWindowIcon(MakeProgramIcon());
    CreateLayout();
    CreateMenus();
    FormCreate();
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(this);
    FormDestroy();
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

    auto* pnlLeft = new QWidget(central);
    pnlLeft->setObjectName("pnlLeft");
    pnlLeft->setFixedWidth(370);
    auto* leftLayout = new QVBoxLayout(pnlLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    mainLayout->addWidget(pnlLeft);

    pnlMiniMap = new QWidget(pnlLeft);
    pnlMiniMap->setObjectName("pnlMiniMap");
    pnlMiniMap->setFixedHeight(370);
    auto* miniMapLayout = new QVBoxLayout(pnlMiniMap);
    miniMapLayout->setContentsMargins(5, 5, 5, 5);
    leftLayout->addWidget(pnlMiniMap);

    auto* pnlCoords = new QWidget(pnlLeft);
    pnlCoords->setObjectName("pnlCoords");
    pnlCoords->setFixedHeight(31);
    auto* coordsLayout = new QHBoxLayout(pnlCoords);
    coordsLayout->setContentsMargins(5, 2, 5, 2);
    ebLocationTxt = new QLineEdit(pnlCoords);
    ebLocationTxt->setObjectName("ebLocationTxt");
    ebLocationTxt->setFixedWidth(197);
    ebLocationX = new QLineEdit(pnlCoords);
    ebLocationX->setObjectName("ebLocationX");
    ebLocationX->setFixedWidth(33);
    ebLocationY = new QLineEdit(pnlCoords);
    ebLocationY->setObjectName("ebLocationY");
    ebLocationY->setFixedWidth(33);
    AddLabel(coordsLayout, "Название:", ebLocationTxt);
    coordsLayout->addWidget(ebLocationTxt);
    AddLabel(coordsLayout, "X:", ebLocationX);
    coordsLayout->addWidget(ebLocationX);
    AddLabel(coordsLayout, "Y:", ebLocationY);
    coordsLayout->addWidget(ebLocationY);
    coordsLayout->addStretch(1);
    leftLayout->addWidget(pnlCoords);
    connect(ebLocationTxt, &QLineEdit::textChanged, this, [this] { ebLocationTxtChange(); });
    connect(ebLocationX, &QLineEdit::textChanged, this, [this] { ebLocationCoordChange(); });
    connect(ebLocationY, &QLineEdit::textChanged, this, [this] { ebLocationCoordChange(); });

    pcEdit = new QTabWidget(pnlLeft);
    pcEdit->setObjectName("pcEdit");
    pcEdit->setDocumentMode(true);
    leftLayout->addWidget(pcEdit, 1);

    auto* pnlContent = new QWidget(central);
    pnlContent->setObjectName("pnlContent");
    auto* contentLayout = new QVBoxLayout(pnlContent);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    mainLayout->addWidget(pnlContent, 1);

    auto* pnlToolbox = new QWidget(pnlContent);
    pnlToolbox->setObjectName("pnlToolbox");
    pnlToolbox->setFixedHeight(37);
    auto* toolboxLayout = new QHBoxLayout(pnlToolbox);
    toolboxLayout->setContentsMargins(5, 4, 5, 4);
    cbZones = new QComboBox(pnlToolbox);
    cbZones->setObjectName("cbZones");
    cbZones->setFixedWidth(185);
    AddLabel(toolboxLayout, "Зона:", cbZones);
    toolboxLayout->addWidget(cbZones);
    toolboxLayout->addStretch(1);
    contentLayout->addWidget(pnlToolbox);
    connect(cbZones, &QComboBox::activated, this, [this](int index) { cbZonesClick(index); });

    CreateSurfaces(pnlMiniMap, pnlContent);
    miniMapLayout->addWidget(pbMiniMap);
    contentLayout->addWidget(pbMap, 1);
    for (QWidget* surface : {pbMap, pbMiniMap}) {
        surface->setMouseTracking(true);
    }

    StatusPanel0 = new QLabel(this);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusPanel0->setFixedWidth(250);
    StatusPanel1 = new QLabel(this);
    StatusPanel1->setObjectName("StatusPanel1");
    StatusPanel1->setMinimumWidth(50);
    statusBar()->setObjectName("StatusBar");
    statusBar()->addWidget(StatusPanel0);
    statusBar()->addWidget(StatusPanel1, 1);

    TrayIcon = new QSystemTrayIcon(MakeProgramIcon(), this);
    TrayIcon->setObjectName("TrayIcon");
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trays that speak the desktop's status-notifier protocol report a click as
                // Trigger and never a double click; the window must come back on those too.
                if (reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) {
                    TrayIconDblClick();
                }
            });
}

void MainWindow::CreateMenus() {
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(name);
        return item;
    };

    QMenu* mnuFile = menuBar()->addMenu("Файл");
    mnuFile->setObjectName("mnuFile");
    QAction* mnuFileOpen = addItem(mnuFile, "mnuFileOpen", "Открыть...");
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QAction* mnuFileSave = addItem(mnuFile, "mnuFileSave", "Сохранить...");
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuFile->addSeparator();
    QAction* mnuFileSaveForExport =
        addItem(mnuFile, "mnuFileSaveForExport", "Выгрузка отмеченных локаций...");
    mnuFile->addSeparator();
    QAction* mnuFileExit = addItem(mnuFile, "mnuFileExit", "Выход");
    mnuFileExit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    connect(mnuFileOpen, &QAction::triggered, this, [this] { mnuFileOpenClick(); });
    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSaveClick(); });
    connect(mnuFileSaveForExport, &QAction::triggered, this,
            [this] { mnuFileSaveForExportClick(); });
    connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExitClick(); });

    QMenu* mnuView = menuBar()->addMenu("Вид");
    mnuView->setObjectName("mnuView");
    mnuViewSimple = addItem(mnuView, "mnuViewSimple", "Простой");
    mnuViewLiner = addItem(mnuView, "mnuViewLiner", "Линейка");
    mnuViewGrid = addItem(mnuView, "mnuViewGrid", "Сетка");
    mnuView->addSeparator();
    mnuViewBarrier = addItem(mnuView, "mnuViewBarrier", "Заслоны");
    mnuViewRadiation = addItem(mnuView, "mnuViewRadiation", "Радиация");
    mnuViewKupol = addItem(mnuView, "mnuViewKupol", "Купол");
    mnuViewSings = addItem(mnuView, "mnuViewSings", "Значки");
    mnuViewTPK = addItem(mnuView, "mnuViewTPK", "ТПК");
    mnuViewPaths = addItem(mnuView, "mnuViewPaths", "Пути");
    mnuViewRoads = addItem(mnuView, "mnuViewRoads", "Дороги");
    mnuViewBuildings = addItem(mnuView, "mnuViewBuildings", "Здания");
    mnuView->addSeparator();
    mnuViewFogOfWar = addItem(mnuView, "mnuViewFogOfWar", "Туман войны");
    for (QAction* item : mnuView->actions()) {
        if (!item->isSeparator()) {
            item->setCheckable(true);
            connect(item, &QAction::triggered, this, [this, item] { mnuViewClick(item); });
        }
    }

    QMenu* mnuHelp = menuBar()->addMenu("Справка");
    mnuHelp->setObjectName("mnuHelp");
    QAction* mnuHelpShort = addItem(mnuHelp, "mnuHelpShort", "Краткая справка");
    mnuHelp->addSeparator();
    QAction* mnuHelpAbout = addItem(mnuHelp, "mnuHelpAbout", "О программе...");
    connect(mnuHelpShort, &QAction::triggered, this, [this] { OpenShortHelp(AppDir); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this] { mnuHelpAboutClick(); });

    mnuMiniMap = new QMenu(this);
    mnuMiniMap->setObjectName("mnuMiniMap");
    mnuMiniMapMonsters = addItem(mnuMiniMap, "mnuMiniMapMonsters", "Заслоны");
    mnuMiniMapRadiation = addItem(mnuMiniMap, "mnuMiniMapRadiation", "Радиация");
    mnuMiniMapPortals = addItem(mnuMiniMap, "mnuMiniMapPortals", "Порталы");
    for (QAction* item : mnuMiniMap->actions()) {
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, item] { mnuViewClick(item); });
    }
}

void MainWindow::CreateSurfaces(QWidget* miniMapParent, QWidget* mapParent) {
    auto* miniMap = new GLSurface(miniMapParent);
    miniMap->setObjectName("pbMiniMap");
    auto* map = new GLSurface(mapParent);
    map->setObjectName("pbMap");
    pbMiniMap = miniMap;
    pbMap = map;
}

void MainWindow::FormCreate() {
    if (AppDir.isEmpty()) {
        AppDir = QCoreApplication::applicationDirPath();
    }
    if (!AppDir.endsWith('/')) {
        AppDir += '/';
    }
    IniFileName = AppDir + "orvelle.ini";
    ReadWindowSettings(IniFileName);
    map_ = std::make_unique<Map>();
    skin_ = std::make_unique<Skin>(ToPath(IniFileName));
    View = std::make_unique<ZoneView>(ToPath(IniFileName));
    BindViewEvents();

    // The pages hold references to the map, the skin and the view, so they come after them.
    tsMain = new SummaryPage(*map_, *View, pcEdit);
    tsMain->setObjectName("tsMain");
    tsMain->SetPhotoRoot(QString::fromStdString(Links.PhotoRoot));
    tsEdit = new LocationEditorPage(*View, *skin_, pcEdit);
    tsEdit->setObjectName("tsEdit");
    tsEdit->OnRefreshRequest = [this] { RefreshLocationEditor(); };
    tsAutoPilot = new AutopilotPage(*View, pcEdit);
    tsAutoPilot->setObjectName("tsAutoPilot");
    pcEdit->addTab(tsMain, "Основная");
    pcEdit->addTab(tsEdit, "Редактирование");
    pcEdit->addTab(tsAutoPilot, "Автопилот");
    tsEdit->SetPortalMenu(&tsMain->Portals());
    connect(pcEdit, &QTabWidget::currentChanged, this, [this] { pcEditChange(); });

    SyncViewMenu();
    Port = std::make_unique<ZoneViewport>(*View, *static_cast<GLSurface*>(pbMap),
                                          *static_cast<GLSurface*>(pbMiniMap), *skin_);
    // The viewport owns the view's location-change slot; chain behind it to keep the caption's
    // modified mark current.
    PortLocationChange = View->OnLocationChange;
    View->OnLocationChange = Event<Location&>::Bind<&MainWindow::ViewLocationChanged>(this);
    ShowActivePageQuietly(tsMain);
    DropFocus();
    UpdateCaption();
    if (!QFileInfo::exists(IniFileName)) {
        OpenShortHelp(AppDir);
    }
}

void MainWindow::BindViewEvents() {
    View->OnSelect = Event<ZoneView&>::Bind<&MainWindow::RefreshLocationEditor>(this);
    View->OnZoneChange = Event<ZoneView&>::Bind<&MainWindow::RefillZoneList>(this);
    View->OnSettingsChange = Event<ZoneView&>::Bind<&MainWindow::SyncViewMenu>(this);
    View->OnPathChange = Event<ZoneView::PathsSender>::Bind<&MainWindow::ViewPathChanged>(this);
}

void MainWindow::ViewLocationChanged(Location& location) {
    PortLocationChange(location);
    MarkCaptionModified();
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
    if (!CaptionShowsModified && !View->Updating()) {
        map_->SetModified(true);
        UpdateCaption();
    }
}

void MainWindow::FormShow() {
    OpenMapFile(StartMapFile.isEmpty() ? LastMapFile : StartMapFile);
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous shows come from the window system (a restore from minimized), not from the
    // program making the window visible.
    if (!event->spontaneous() && FormShowAttached) {
        FormShow();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

bool MainWindow::FormCloseQuery() {
    return SaveChangesFirst();
}

void MainWindow::FormDestroy() {
    if (!map_) {
        return;
    }
    try {
        WriteWindowSettings(IniFileName);
        skin_->SaveSettings(ToPath(IniFileName));
        View->SaveSettings(ToPath(IniFileName));
    } catch (const std::exception& error) {
        ShowError(QString::fromUtf8(error.what()));
    }
    View->OnLocationChange = PortLocationChange;
    Port.reset();
    View.reset();
    skin_.reset();
    map_.reset();
}

void MainWindow::ReadWindowSettings(const QString& fileName) {
    const IniFile file(ToPath(fileName));
    // The path's own bytes: file names on this system need not fit any single-byte code page.
    LastMapFile = QString::fromStdString(file.ReadString("interface", "lastmap", ""));
    Weights = ReadAutopilotWeights(file);
    Links = ReadLinkSettings(file);
}

void MainWindow::WriteWindowSettings(const QString& fileName) {
    IniFile file(ToPath(fileName));
    file.WriteString("interface", "lastmap", LastMapFile.toStdString());
    WriteAutopilotWeights(file, Weights);
    WriteLinkSettings(file, Links);
}

void MainWindow::UpdateCaption() {
    QString caption = "Orvelle2";
    if (const Location* selected = View ? View->Selected() : nullptr) {
        caption += QString(" - [%1/%2]").arg(selected->X()).arg(selected->Y());
    }
    AppTitle = caption;
    TrayIcon->setToolTip(AppTitle);
    if (!LastMapFile.isEmpty()) {
        caption += " - " + QFileInfo(LastMapFile).fileName();
    }
    CaptionShowsModified = map_ && map_->Modified();
    if (CaptionShowsModified) {
        caption += " *";
    }
    setWindowTitle(caption);
    if (map_ && !map_->Creator().empty()) {
        StatusPanel1->setText(FromCp1251(map_->Creator()) + ", скачана " +
                              QString::fromStdString(map_->Created().Text()));
    }
}

QString MainWindow::StatusText(int panel) const {
    return panel == 0 ? StatusPanel0->text() : StatusPanel1->text();
}

void MainWindow::mnuFileExitClick() {
    close();
}

void MainWindow::mnuHelpAboutClick() {
    if (aboutBox_ != nullptr) {
        aboutBox_->exec();
    }
}

void MainWindow::HideToTray() {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        TrayIcon->show();
        hide();
    } else {
        // Without a notification area a hidden window could not be brought back.
        showMinimized();
    }
}

void MainWindow::TrayIconDblClick() {
    TrayIcon->hide();
    FormShowAttached = false;
    show();
    FormShowAttached = true;
    raise();
    activateWindow();
}

void MainWindow::ShowError(const QString& message) {
    Dialogs->ShowError(message);
}

void MainWindow::ShowActivePageQuietly(QWidget* page) {
    const QSignalBlocker quiet(pcEdit);
    pcEdit->setCurrentWidget(page);
}

void MainWindow::DropFocus() {
    setFocus(Qt::OtherFocusReason);
}
