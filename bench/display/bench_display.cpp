// Times one map frame of a busy zone at the smallest scale, 16, on a 1600 x 1200 surface with
// every layer on (goal: at most 33 ms a frame under Mesa's software renderer), and the minimap's
// frame, rebuild and one-location refresh. Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1280x24 -noreset" build/bin/orvelle-bench-display [frames]
#include "display/GLSurface.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "mapgen/DemoZone.h"
#include "model/AutopilotPath.h"
#include "model/Date.h"
#include "model/Location.h"
#include "model/Zone.h"
#include "view/ZoneView.h"

#include <GL/gl.h>
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace orvelle;

namespace {

// Median milliseconds of the runs of an action that ends with the GL work finished.
double MedianMs(int runs, const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        action();
        glFinish();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(MapSurfaceFormat());
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    QTemporaryDir settingsDir;
    const IniFile settings(QDir(settingsDir.path()).filePath("orvelle.ini").toStdString());
    Zone zone(nullptr);
    FillDemoZone(zone, LocalWallClockSeconds(), DemoDensity::Busy);
    Skin skin(settings);
    skin.skinDir = ORVELLE_BENCH_SKIN_DIR;
    ZoneView view(settings); // every persisted switch on by default

    QWidget window;
    auto* miniMap = new GLSurface(&window);
    auto* map = new GLSurface(&window);
    miniMap->setGeometry(0, 0, 240, 240);
    map->setGeometry(244, 0, 1600, 1200);
    window.resize(1844, 1200);
    ZoneViewport port(view, *map, *miniMap, skin);
    window.show();
    map->grabFramebuffer();
    miniMap->grabFramebuffer();

    view.SetZone(&zone);
    view.SetScale(16);
    view.SetCenter(0, 0);
    view.SetFogOfWar(true);
    view.SetSelected(zone.LocationAt(2, 2));
    AutopilotPath& path = zone.Paths()[0];
    view.SetSelectedPath(&path);
    view.SetSelectedPathPoint(&path.Points()[1]);
    view.SetHoverTracking(true);
    view.SetHover(zone.LocationAt(20, 15));

    map->makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("map surface %ux%u, scale %.0f, %d frames\n", port.MapWidth(), port.MapHeight(),
                static_cast<double>(view.Scale()), frames);
    map->makeCurrent();
    port.RenderMap(); // warm up: textures resident, code paths hot
    const double textured = MedianMs(frames, [&] { port.RenderMap(); });
    view.SetSimple(true);
    map->makeCurrent();
    const double simple = MedianMs(frames, [&] { port.RenderMap(); });
    view.SetSimple(false);
    map->doneCurrent();
    miniMap->makeCurrent();
    const double miniFrame = MedianMs(frames, [&] { port.RenderMiniMap(); });
    const double rebuild = MedianMs(std::max(1, frames / 5), [&] { port.RebuildMiniMap(); });
    const double refresh =
        MedianMs(frames, [&] { port.UpdateMiniMapLocation(*zone.LocationAt(5, 5)); });
    miniMap->doneCurrent();

    std::printf("map frame, textured:   %7.2f ms/frame (goal 33)\n", textured);
    std::printf("map frame, simple:     %7.2f ms/frame\n", simple);
    std::printf("minimap frame:         %7.2f ms/frame\n", miniFrame);
    std::printf("minimap rebuild:       %7.2f ms\n", rebuild);
    std::printf("minimap one location:  %7.2f ms\n", refresh);
    return 0;
}
