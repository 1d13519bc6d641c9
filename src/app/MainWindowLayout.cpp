/*
 * Builds the whole main window in one pass from the constructor. It sizes and centres the window,
 * then splits the central widget into a fixed-width left column (the minimap panel, the
 * coordinates bar and the editor pages) and a stretching right column (a toolbox row with the zone
 * chooser above the map surface), and finally adds the status bar and the menus. Every widget is
 * created with a parent or handed to a layout or bar, so Qt owns it, and the class keeps only raw
 * pointers for its accessors. AddAboveMap depends on contentLayout_ and mapSurface_, which the
 * constructor has set.
 */
#include "app/MainWindowLayout.h"

#include "app/CoordinatesBar.h"
#include "app/EditorPages.h"
#include "app/RecoveryStatus.h"
#include "app/SquarePanel.h"
#include "app/WindowSettings.h"
#include "app/ZoneChooser.h"
#include "display/GLSurface.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

namespace orvelle {

namespace {

// A zero margin also removes the spacing, so children touch; the minimap panel passes 5, which
// insets its surface by 5 px while keeping the default spacing.
QBoxLayout* Column(QWidget* panel, int margin) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(margin, margin, margin, margin);
    if (margin == 0) {
        layout->setSpacing(0);
    }
    return layout;
}

QWidget* Panel(QWidget* parent, const char* name) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

MainWindowLayout::MainWindowLayout(QMainWindow& window, MapDocument& document, ZoneView& view,
                                   const Skin& skin, const WindowSettings& settings) {
    // The resize has to come first because the centring uses window.rect(). For example, on a
    // 1920×1040 available area at the origin, (959,519) − (479,381) moves the window to (480,138).
    // Without a primary screen the window keeps its default position.
    window.resize(960, 764);
    if (QScreen* screen = QApplication::primaryScreen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }

    auto* central = new QWidget(&window);
    auto* mainLayout = new QHBoxLayout(central);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    window.setCentralWidget(central);

    leftPanel_ = Panel(central, "leftPanel");
    leftPanel_->setFixedWidth(370);
    QBoxLayout* leftLayout = Column(leftPanel_, 0);
    mainLayout->addWidget(leftPanel_);

    auto* minimapPanel = new SquarePanel(370, leftPanel_);
    minimapPanel->setObjectName("minimapPanel");
    QBoxLayout* minimapLayout = Column(minimapPanel, 5);
    leftLayout->addWidget(minimapPanel);

    coordinatesBar_ = new CoordinatesBar(document, view, leftPanel_);
    leftLayout->addWidget(coordinatesBar_);
    pages_ =
        new EditorPages(document, view, skin, settings.Weights(), settings.Links(), leftPanel_);
    // Stretch 1 gives the pages all the height that the minimap panel and the coordinates bar
    // leave over.
    leftLayout->addWidget(pages_, 1);

    QWidget* contentPanel = Panel(central, "contentPanel");
    contentLayout_ = Column(contentPanel, 0);
    // Stretch 1 gives the content column all the width beyond the 370 px left panel.
    mainLayout->addWidget(contentPanel, 1);

    QWidget* toolbox = Panel(contentPanel, "toolbox");
    toolbox->setFixedHeight(37);
    auto* toolboxLayout = new QHBoxLayout(toolbox);
    toolboxLayout->setContentsMargins(5, 4, 5, 4);
    zoneChooser_ = new ZoneChooser(document, view, toolbox);
    // The label gets no parent here; addWidget below reparents it to the toolbox.
    auto* zoneLabel = new QLabel("Зона:");
    zoneLabel->setBuddy(zoneChooser_);
    toolboxLayout->addWidget(zoneLabel);
    toolboxLayout->addWidget(zoneChooser_);
    // The trailing stretch keeps the label and the chooser packed at the left.
    toolboxLayout->addStretch(1);
    contentLayout_->addWidget(toolbox);

    minimapSurface_ = new GLSurface(minimapPanel);
    minimapSurface_->setObjectName("minimapSurface");
    mapSurface_ = new GLSurface(contentPanel);
    mapSurface_->setObjectName("mapSurface");
    minimapLayout->addWidget(minimapSurface_);
    // The map takes the rest of the column, and AddAboveMap looks up its index in this layout.
    contentLayout_->addWidget(mapSurface_, 1);

    AddStatusBar(window);
    AddMenus(window);
}

void MainWindowLayout::AddStatusBar(QMainWindow& window) {
    hoverStatus_ = new QLabel(&window);
    hoverStatus_->setObjectName("hoverStatus");
    hoverStatus_->setFixedWidth(250);
    mapStatus_ = new QLabel(&window);
    mapStatus_->setObjectName("mapStatus");
    mapStatus_->setMinimumWidth(50);
    QStatusBar* bar = window.statusBar();
    bar->setObjectName("statusBar");
    bar->addWidget(hoverStatus_);
    // The map status takes the free width beside the fixed 250 px hover status.
    bar->addWidget(mapStatus_, 1);
    recoveryStatus_ = new RecoveryStatus(&window);
    // A permanent widget sits at the right end and is not covered by temporary status messages.
    bar->addPermanentWidget(recoveryStatus_);
}

void MainWindowLayout::AddMenus(QMainWindow& window) {
    QMenuBar* bar = window.menuBar();
    fileMenu_ = bar->addMenu("Файл");
    fileMenu_->setObjectName("fileMenu");
    editMenu_ = bar->addMenu("Правка");
    editMenu_->setObjectName("editMenu");
    viewMenu_ = bar->addMenu("Вид");
    viewMenu_->setObjectName("viewMenu");
    helpMenu_ = bar->addMenu("Справка");
    helpMenu_->setObjectName("helpMenu");
    // The minimap menu is a popup rather than a menu-bar entry; the window parent only gives it an
    // owner.
    minimapMenu_ = new QMenu(&window);
    minimapMenu_->setObjectName("minimapMenu");
}

void MainWindowLayout::AddAboveMap(QWidget& bar) const {
    // Inserting at the map's current index pushes the map down by one. So with [toolbox, map],
    // adding A gives [toolbox, A, map], and then adding B gives [toolbox, A, B, map]: each later
    // bar ends up nearest the map.
    contentLayout_->insertWidget(contentLayout_->indexOf(mapSurface_), &bar);
}

} // namespace orvelle
