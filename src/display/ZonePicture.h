#pragma once

#include "display/LocationLayers.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;

// The whole of a zone as the map surface draws it at a scale and with the view's layers, but
// without the selection, hover and ruler: rendered off screen in square tiles of a framebuffer
// and handed on row by row, top row first, as RGB bytes, so that a picture of any size needs no
// more memory than one row of tiles. It owns a GL context of its own, made on construction; the
// skin's textures and the framebuffer live in it only while Render runs.
namespace orvelle {

class Skin;
class Zone;
class ZoneView;

class ZonePicture {
public:
    // The largest side written: 2^30 pixels, a gigabyte of RGB per 1024 rows, is as far as
    // picture readers commonly go.
    static constexpr uint32_t kMaxSide = 32768;
    static constexpr int kDefaultTileSize = 1024;

    struct Options {
        float scale = 32; // pixels per location
        LocationLayers layers;
        bool grid = false;
        bool paths = false;
        int64_t now = 0;                 // the local wall-clock time the fog is reckoned from
        int tileSize = kDefaultTileSize; // at most; the context's limits may make it smaller
    };
    // One row of Side(scale) RGB pixels.
    using RowSink = std::function<void(const uint8_t* rgb)>;
    // After each tile: the tiles done and their number; false stops the rendering.
    using Progress = std::function<bool(int done, int total)>;

    // Throws PictureError when no GL context can be made.
    explicit ZonePicture(const Skin& skin);
    ~ZonePicture();
    ZonePicture(const ZonePicture&) = delete;
    ZonePicture& operator=(const ZonePicture&) = delete;

    // Pixels per side of a zone's picture at the scale; PictureError beyond kMaxSide.
    static uint32_t Side(float scale);
    // The view's scale and switches.
    static Options OptionsOf(const ZoneView& view, int64_t now);

    // Renders the picture and hands every row to the sink; false when progress stopped it, with
    // only the rows of the finished rows of tiles handed on.
    bool Render(const Zone& zone, const Options& options, const RowSink& rows,
                const Progress& progress = {});

    // Renders the picture into a PNG file that takes the target's place only when complete; false,
    // with the target untouched, when progress stopped it. Progress is asked once more, with all
    // tiles done, right before the file takes the target's place.
    bool Save(const Zone& zone, const Options& options, const std::filesystem::path& target,
              const Progress& progress = {});

private:
    bool RenderTiles(const Zone& zone, const Options& options, uint32_t side, const RowSink& rows,
                     const Progress& progress);
    void MakeCurrent();

    const Skin& skin_;
    std::unique_ptr<QOffscreenSurface> surface_;
    std::unique_ptr<QOpenGLContext> context_;
};

} // namespace orvelle
