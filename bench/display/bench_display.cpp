// Map frames of a busy zone at the smallest scale, 16, on a 1600 x 1200 surface with every layer
// on, each as a ratio to the floor of the same surface: clearing it, one full-screen quad with the
// ground texture at the frame's scale, and the buffer swap. Floor frames are timed in turn with
// the frames of each case, so a machine that gets busier or quieter halfway through changes both
// alike. Goals under Mesa's software renderer: a full redraw after a zone change, or after a zoom
// with nothing kept, at most 3 floors; the first frame after a zoom, which stretches the tiles of
// the old scale, 1.5, and then the time until the idle work has made the frame sharp again; a
// frame after panning a few pixels 1.5, after a hover, selection or path preview change 1.2, after
// a one-location edit 1.5. Then the minimap's frame, rebuild and one-location refresh.
// Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1280x24 -noreset" build/bin/orvelle-bench-display [frames]
#include "display/GLSurface.h"
#include "display/GLUtils.h"
#include "display/Skin.h"
#include "display/ZoneViewport.h"
#include "mapgen/DemoZone.h"
#include "core/model/AutopilotPath.h"
#include "core/model/Date.h"
#include "core/model/Location.h"
#include "core/model/Zone.h"
#include "core/view/ZoneView.h"

#include <GL/glu.h>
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

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds of an action that ends with the GL work finished.
double TimeMs(const std::function<void()>& action) {
    const auto start = Clock::now();
    action();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double MedianMs(int runs, const std::function<void()>& action) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(TimeMs(action));
    }
    return Median(times);
}

// Lets the viewport finish what it does between frames; nothing is timed meanwhile.
void Settle(const ZoneViewport& port, GLSurface& map) {
    int64_t drawn = -1;
    for (int quiet = 0; quiet < 200; ++quiet) {
        QApplication::processEvents();
        if (port.DrawnTilePixels() != drawn || port.MapBlurred()) {
            drawn = port.DrawnTilePixels();
            quiet = 0;
        }
    }
    // Idle work still under way in the GL would be timed with the next frame.
    map.makeCurrent();
    glFinish();
}

// The floor drawn instead of a map frame: a clear and one quad of the ground texture repeated
// once per location, so its texels are sampled as densely as the map's ground at that scale.
class FloorFrame {
public:
    FloorFrame(GLSurface& surface, const Skin& skin, float scale)
        : surface_(surface), scale_(scale) {
        surface.makeCurrent();
        texture_ = LoadTexture(skin.GroundImage(1));
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    ~FloorFrame() {
        surface_.makeCurrent();
        glDeleteTextures(1, &texture_);
    }
    FloorFrame(const FloorFrame&) = delete;
    FloorFrame& operator=(const FloorFrame&) = delete;

    void Paint(GLSurface& surface) {
        const auto w = static_cast<float>(surface.width());
        const auto h = static_cast<float>(surface.height());
        glViewport(0, 0, surface.width(), surface.height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluOrtho2D(0, w, h, 0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(0, 0);
        glTexCoord2f(w / scale_, 0);
        glVertex2f(w, 0);
        glTexCoord2f(w / scale_, h / scale_);
        glVertex2f(w, h);
        glTexCoord2f(0, h / scale_);
        glVertex2f(0, h);
        glEnd();
        glEnable(GL_BLEND);
    }

private:
    GLSurface& surface_;
    float scale_;
    GLuint texture_ = 0;
};

// The map surface, which paints either what its listeners draw (the viewport's frame) or, while
// a floor is set, only the floor.
class BenchSurface : public GLSurface {
public:
    using GLSurface::GLSurface;
    void SetFloor(FloorFrame* floor) { floor_ = floor; }

protected:
    void paintGL() override {
        if (floor_ != nullptr) {
            floor_->Paint(*this);
        } else {
            GLSurface::paintGL();
        }
    }

private:
    FloorFrame* floor_ = nullptr;
};

struct Case {
    const char* name;
    double goal; // in floors; 0 for none
    // Brings the view to where the change starts (not timed), then makes the change.
    std::function<void()> prepare;
    std::function<void()> change;
    // Also times how long the idle work takes until the frame is sharp again.
    bool sharpens = false;
};

} // namespace

int main(int argc, char** argv) {
    QSurfaceFormat::setDefaultFormat(MapSurfaceFormat());
    QApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    QTemporaryDir settingsDir;
    const IniFile settings(QDir(settingsDir.path()).filePath("orvelle.ini").toStdString());
    const int64_t now = LocalWallClockSeconds();
    Zone zone(nullptr);
    FillDemoZone(zone, now, DemoDensity::Busy);
    Zone otherZone(nullptr);
    FillDemoZone(otherZone, now, DemoDensity::Busy);
    Skin skin(settings);
    skin.skinDir = ORVELLE_BENCH_SKIN_DIR;
    ZoneView view(settings); // every persisted switch on by default

    QWidget window;
    auto* miniMap = new GLSurface(&window);
    auto* map = new BenchSurface(&window);
    miniMap->setGeometry(0, 0, 240, 240);
    map->setGeometry(244, 0, 1600, 1200);
    window.resize(1844, 1200);
    ZoneViewport port(view, *map, *miniMap, skin);
    window.show();
    map->grabFramebuffer();
    miniMap->grabFramebuffer();

    constexpr float kScale = 16;
    AutopilotPath& path = zone.Paths()[0];
    const auto select = [&] {
        view.SetSelected(zone.LocationAt(2, 2));
        view.SetSelectedPath(&path);
        view.SetSelectedPathPoint(&path.Points()[1]);
    };
    view.SetZone(&zone);
    view.SetScale(kScale);
    view.SetCenter(0, 0);
    view.SetFogOfWar(true);
    select();
    view.SetHoverTracking(true);
    view.SetHover(zone.LocationAt(20, 15));

    map->makeCurrent();
    std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("map surface %ux%u, scale %.0f, %d frames a case, medians\n", port.MapWidth(),
                port.MapHeight(), static_cast<double>(kScale), frames);

    FloorFrame floorFrame(*map, skin, kScale);
    // A frame as the user gets it: painted, composed into the window and swapped.
    const auto frame = [&] {
        map->repaint();
        map->makeCurrent();
    };
    map->repaint(); // warm up: textures resident, code paths hot
    Settle(port, *map);

    bool toggle = false;
    float panned = 0;
    Location& edited = *zone.LocationAt(5, 5);
    const Case cases[] = {
        {"full redraw after a zoom", 3,
         [&] {
             view.SetScale(kScale * 1.25f);
             frame();
             port.ForgetMapTiles();
         },
         [&] { view.SetScale(kScale); }},
        {"first frame after a zoom (stretched)", 1.5,
         [&] {
             view.SetScale(kScale * 1.25f);
             frame();
             Settle(port, *map);
         },
         [&] { view.SetScale(kScale); }, true},
        {"full redraw after a zone change", 3,
         [&] {
             view.SetZone(&otherZone);
             frame();
         },
         [&] {
             view.SetZone(&zone);
             select();
         }},
        {"pan by 3 pixels", 1.5, [] {},
         [&] {
             // Onwards, so that frames keep bringing new pixels into view.
             panned += 3;
             view.SetCenter(panned / kScale, 0);
         }},
        {"hover change (path preview)", 1.2, [] {},
         [&] {
             toggle = !toggle;
             view.SetHover(zone.LocationAt(toggle ? 21 : 20, 15));
         }},
        {"selection change", 1.2, [] {},
         [&] {
             toggle = !toggle;
             view.SetSelected(zone.LocationAt(toggle ? 3 : 2, 2));
         }},
        {"one-location edit", 1.5, [] {},
         [&] {
             toggle = !toggle;
             edited.SetMonsterLevel(toggle ? 9 : 0);
         }},
        {"full redraw after a zoom, simple", 0,
         [&] {
             view.SetScale(kScale * 1.25f);
             frame();
             port.ForgetMapTiles();
         },
         [&] { view.SetScale(kScale); }},
    };

    std::vector<double> allFloors;
    struct Result {
        double ms;
        double floor;
        double sharpMs; // until sharp again, where timed
    };
    std::vector<Result> results;
    for (const Case& c : cases) {
        view.SetSimple(&c == &cases[std::size(cases) - 1]);
        frame();
        Settle(port, *map);
        std::vector<double> floors;
        std::vector<double> times;
        std::vector<double> sharpTimes;
        for (int i = 0; i < frames; ++i) {
            map->SetFloor(&floorFrame);
            floors.push_back(TimeMs(frame));
            map->SetFloor(nullptr);
            c.prepare();
            times.push_back(TimeMs([&] {
                c.change();
                frame();
            }));
            if (c.sharpens) {
                if (!port.MapBlurred()) {
                    std::printf("%s: the frame was not stretched\n", c.name);
                    return 1;
                }
                sharpTimes.push_back(TimeMs([&] {
                    while (port.MapBlurred()) {
                        QApplication::processEvents();
                    }
                }));
            }
        }
        allFloors.insert(allFloors.end(), floors.begin(), floors.end());
        results.push_back({Median(times), Median(floors), c.sharpens ? Median(sharpTimes) : 0});
    }
    view.SetSimple(false);

    std::printf("%-36s %8.2f ms\n", "floor (clear, ground quad, swap)", Median(allFloors));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const Result& r = results[i];
        const double ratio = r.ms / r.floor;
        std::printf("%-36s %8.2f ms %6.2f floors", c.name, r.ms, ratio);
        if (c.goal > 0) {
            std::printf("  (goal %.1f: %s)", c.goal, ratio <= c.goal ? "met" : "missed");
        }
        std::printf("\n");
        if (c.sharpens) {
            std::printf("%-36s %8.2f ms %6.2f floors\n", "  then sharp again after", r.sharpMs,
                        r.sharpMs / r.floor);
        }
    }

    miniMap->makeCurrent();
    const double miniFrame = MedianMs(frames, [&] { port.RenderMiniMap(); });
    const double rebuild = MedianMs(std::max(1, frames / 5), [&] { port.RebuildMiniMap(); });
    const double refresh = MedianMs(frames, [&] {
        toggle = !toggle;
        edited.SetRadiation(toggle ? 40 : 0);
    });
    miniMap->doneCurrent();
    std::printf("%-36s %8.3f ms\n", "minimap frame", miniFrame);
    std::printf("%-36s %8.3f ms\n", "minimap rebuild", rebuild);
    std::printf("%-36s %8.3f ms\n", "minimap one location", refresh);
    return 0;
}
