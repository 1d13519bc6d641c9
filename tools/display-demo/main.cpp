// orvelle-display-demo: a window with a generated zone on the map surface and the minimap beside
// it, every layer on. Left click selects, the wheel zooms, dragging with the right button moves
// the map. With --screenshot FILE it saves the window once painted and quits.
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "mapgen/DemoZone.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Date.h"
#include "core/model/Zone.h"
#include "core/view/LayerSwitch.h"
#include "core/view/ZoneView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <cstdio>
#include <optional>

using namespace orvelle;

namespace {

// Parses "x,y" into two floats; anything but exactly two parts that both parse gives nullopt, so
// the caller's default applies. For example, "960,720" gives (960, 720), but "960" gives nullopt.
std::optional<std::pair<float, float>> ParsePair(const QString& text) {
    const QStringList parts = text.split(',');
    bool okX = false;
    bool okY = false;
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const float x = parts[0].toFloat(&okX);
    const float y = parts[1].toFloat(&okY);
    return okX && okY ? std::optional(std::pair(x, y)) : std::nullopt;
}

// Mouse handling of the demo window: select, zoom and move.
struct DemoMouse {
    // Neither pointer is owned; both point to objects in main that outlive the mouse handling.
    ZoneView* view;
    ZoneViewport* port;
    QPointF dragStart;
    // Set when the right button is pressed; Move measures each drag against these.
    std::pair<float, float> centerAtDrag;

    // A left click selects the location under the pointer. A right press records where the drag
    // starts and the centre at that moment.
    void Down(GLSurface&, QMouseEvent& e) {
        if (e.button() == Qt::LeftButton) {
            view->SetSelected(port->LocationAt(static_cast<float>(e.position().x()),
                                               static_cast<float>(e.position().y())));
        } else if (e.button() == Qt::RightButton) {
            dragStart = e.position();
            centerAtDrag = {view->CenterX(), view->CenterY()};
        }
    }
    void Move(GLSurface&, QMouseEvent& e) {
        view->SetHover(port->LocationAt(static_cast<float>(e.position().x()),
                                        static_cast<float>(e.position().y())));
        if (e.buttons() & Qt::RightButton) {
            // The new centre is the centre at the press minus the pixel offset divided by the
            // scale in pixels per location, so the map stays under the cursor. For example, a drag
            // of 64 px right at scale 32 moves the centre 2 locations left.
            const QPointF d = e.position() - dragStart;
            view->SetCenter(centerAtDrag.first - static_cast<float>(d.x()) / view->Scale(),
                            centerAtDrag.second - static_cast<float>(d.y()) / view->Scale());
        }
    }
    void Wheel(GLSurface&, QWheelEvent& e) {
        // One notch up multiplies the scale by 1.25 and one down by 0.8, so one of each returns to
        // the start. A zero vertical delta counts as zooming out.
        view->SetScale(view->Scale() * (e.angleDelta().y() > 0 ? 1.25f : 0.8f));
    }
};

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication exists, so every GL surface made afterwards gets this format.
    QSurfaceFormat::setDefaultFormat(MapSurfaceFormat());
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName("Orvelle display demo");

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption skinOption("skin", "Skin directory.", "dir", ORVELLE_DEMO_SKIN_DIR);
    const QCommandLineOption scaleOption("scale", "Pixels per location (16..256).", "pixels", "32");
    const QCommandLineOption centerOption("center", "Map point at the middle.", "x,y", "2,0");
    const QCommandLineOption sizeOption("size", "Map surface size.", "w,h", "960,720");
    const QCommandLineOption fogOption("fog", "Fog of war.");
    const QCommandLineOption simpleOption("simple", "Simple (untextured) drawing.");
    const QCommandLineOption shotOption("screenshot", "Save the window and quit.", "file");
    const QCommandLineOption offOption(
        "off",
        "Layers to switch off, comma-separated: grid, liner, radiation, monsters, kupol, paths, "
        "roads, buildings, tpk, signs.",
        "layers");
    parser.addOptions({skinOption, scaleOption, centerOption, sizeOption, fogOption, simpleOption,
                       shotOption, offOption});
    parser.process(app);

    // A settings file of its own, so the demo starts from the defaults and leaves nothing behind.
    QTemporaryDir settingsDir;
    // The file lies in settingsDir, which is deleted when main returns.
    const IniFile settings(QDir(settingsDir.path()).filePath("orvelle.ini").toStdString());

    Zone zone(nullptr);
    FillDemoZone(zone, LocalWallClockSeconds());

    Skin skin(settings);
    skin.skinDir = parser.value(skinOption).toStdString();
    ZoneView view(settings);

    QWidget window;
    window.setWindowTitle("Orvelle display demo");
    auto* layout = new QHBoxLayout(&window);
    auto* miniMap = new GLSurface(&window);
    auto* map = new GLSurface(&window);
    const auto size = ParsePair(parser.value(sizeOption)).value_or(std::pair(960.0f, 720.0f));
    miniMap->setFixedSize(240, 240);
    map->setFixedSize(static_cast<int>(size.first), static_cast<int>(size.second));
    layout->addWidget(miniMap, 0, Qt::AlignTop);
    layout->addWidget(map);

    ZoneViewport port(view, *map, *miniMap, skin);
    // The lambdas below capture mouse by reference, so mouse must live as long as the connections,
    // which it does within main.
    DemoMouse mouse{&view, &port, {}, {}};
    ConnectionList mouseConnections;
    mouseConnections += map->mousePressed.Connect(
        [&mouse](GLSurface& surface, QMouseEvent& event) { mouse.Down(surface, event); });
    mouseConnections += map->mouseMoved.Connect(
        [&mouse](GLSurface& surface, QMouseEvent& event) { mouse.Move(surface, event); });
    mouseConnections += map->wheelTurned.Connect(
        [&mouse](GLSurface& surface, QWheelEvent& event) { mouse.Wheel(surface, event); });

    view.SetZone(&zone);
    // Text that does not parse becomes 0 and is passed on as it is.
    view.SetScale(parser.value(scaleOption).toFloat());
    const auto center = ParsePair(parser.value(centerOption)).value_or(std::pair(2.0f, 0.0f));
    view.SetCenter(center.first, center.second);
    view.SetFogOfWar(parser.isSet(fogOption));
    view.SetSimple(parser.isSet(simpleOption));
    // Unknown layer names are skipped; each layer that is found is switched off through its
    // member-function pointer.
    for (const QString& name : parser.value(offOption).split(',', Qt::SkipEmptyParts)) {
        if (const LayerSwitch* layer = FindLayerSwitch(name.toStdString())) {
            (view.*layer->set)(false);
        }
    }
    // Preselects a location, a path with a point and a hover location, so a screenshot shows these
    // highlights. Indexing Paths()[0] and Points()[1] needs the demo zone to have a path with at
    // least two points.
    view.SetSelected(zone.LocationAt(2, 2));
    AutopilotPath& lake = zone.Paths()[0];
    view.SetSelectedPath(&lake);
    view.SetSelectedPathPoint(&lake.Points()[1]);
    view.SetHoverTracking(true);
    view.SetHover(zone.LocationAt(8, 6));

    window.show();
    if (parser.isSet(shotOption)) {
        const QString file = parser.value(shotOption);
        // The grab waits 500 ms after show so the surfaces have painted. A failed save exits with
        // 1 and a good one quits with 0.
        QTimer::singleShot(500, &app, [&] {
            if (!window.grab().save(file)) {
                std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
                QApplication::exit(1);
                return;
            }
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
