// orvelle-skingen draws Orvelle's default skin: the terrain and road textures, the building and
// sign sprites and the bitmap font, under the file names the program loads. The output is the
// same on every run.
//
//   orvelle-skingen OUTPUT_DIR [--preview PREVIEW_DIR]
//
// --preview also writes contact sheets of the result (the sample zone at several scales and all
// sprites) for looking the art over.
#include "skingen/BuildingArt.h"
#include "skingen/FontArt.h"
#include "skingen/PreviewSheet.h"
#include "skingen/RoadArt.h"
#include "skingen/SignArt.h"
#include "skingen/TerrainArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

using namespace orvelle::skingen;

namespace {

constexpr int kJpegQuality = 92;

// JPEG quality is set only for .jpg names, and PNGs keep the writer's defaults. A failed write
// throws with the full path and the writer's error, and main catches it.
void Save(const QImage& image, const QDir& dir, const QString& name) {
    QImageWriter writer(dir.filePath(name));
    if (name.endsWith(".jpg")) {
        writer.setQuality(kJpegQuality);
    }
    if (!writer.write(image)) {
        throw std::runtime_error("cannot write " + dir.filePath(name).toStdString() + ": " +
                                 writer.errorString().toStdString());
    }
}

void WriteSkin(const QDir& dir) {
    const struct {
        const char* file;
        Terrain terrain;
    } terrains[] = {{"e.jpg", Terrain::Water}, {"a.jpg", Terrain::Grass}, {"b.jpg", Terrain::Loam},
                    {"h.jpg", Terrain::Snow},  {"g.jpg", Terrain::Stone}, {"c.jpg", Terrain::Sand},
                    {"f.jpg", Terrain::Lava}};
    // Each terrain tile goes to its own fixed file name in this table.
    for (const auto& t : terrains) {
        Save(DrawTerrain(t.terrain), dir, t.file);
    }
    Save(DrawRoad(Road::Highway), dir, "road.jpg");
    Save(DrawRoad(Road::Trail), dir, "tropa.jpg");
    const struct {
        const char* file;
        BuildingKind kind;
    } buildings[] = {
        {"b_ruins.png", BuildingKind::Ruins},     {"b_other.png", BuildingKind::Other},
        {"b_ranger.png", BuildingKind::Ranger},   {"b_tpk.png", BuildingKind::ClanTeleport},
        {"b_mine.png", BuildingKind::Mine},       {"b_laboratory.png", BuildingKind::Laboratory},
        {"b_factory.png", BuildingKind::Factory}, {"b_portal.png", BuildingKind::Portal}};
    for (const auto& b : buildings) {
        Save(DrawBuilding(b.kind), dir, b.file);
    }
    // Writes sign1.png through sign8.png.
    for (int sign = 1; sign <= 8; ++sign) {
        Save(DrawSign(sign), dir, QString("sign%1.png").arg(sign));
    }
    Save(DrawClanTeleportMarker(), dir, "tpk-sign.png");
    Save(DrawUniqueMarker(), dir, "unique-sign.png");
    Save(DrawFont("DejaVu Sans Mono"), dir, "font.png");
}

void WritePreviews(const QDir& skinDir, const QDir& previewDir) {
    // RenderZonePreview takes the skin directory, so WriteSkin must finish before this runs. Each
    // of the five scales gets its own 1536 by 1024 image.
    for (int scale : {16, 32, 64, 128, 256}) {
        Save(RenderZonePreview(skinDir, scale, 1536, 1024), previewDir,
             QString("zone-%1.png").arg(scale));
    }
    Save(RenderSpriteSheet(skinDir), previewDir, "sprites.png");
}

} // namespace

int main(int argc, char** argv) {
    // Nothing is shown on screen; fonts and painting work without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString output;
    QString preview;
    // Any second positional argument or unknown flag clears output and leads to the usage message.
    // A trailing --preview with no directory also counts as an unknown flag.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--preview" && i + 1 < args.size()) {
            preview = args[++i];
        } else if (output.isEmpty() && !args[i].startsWith("--")) {
            output = args[i];
        } else {
            output.clear();
            break;
        }
    }
    if (output.isEmpty()) {
        std::fprintf(stderr, "usage: orvelle-skingen OUTPUT_DIR [--preview PREVIEW_DIR]\n");
        return EXIT_FAILURE;
    }
    try {
        QDir out(output);
        // mkpath(".") also creates missing parent directories, and succeeds if the directory
        // already exists.
        if (!out.mkpath(".")) {
            throw std::runtime_error("cannot create " + output.toStdString());
        }
        WriteSkin(out);
        if (!preview.isEmpty()) {
            QDir previewDir(preview);
            if (!previewDir.mkpath(".")) {
                throw std::runtime_error("cannot create " + preview.toStdString());
            }
            WritePreviews(out, previewDir);
        }
    } catch (const std::exception& e) {
        // Any failure ends the run after reporting one line. Files that were already written are
        // left in place.
        std::fprintf(stderr, "orvelle-skingen: %s\n", e.what());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
