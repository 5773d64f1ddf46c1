#include "engine/platform/web/WebArt.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/render/SpriteLibrary.h"

namespace engine {

namespace {

// The page's side (web/src/glue/art.js): width, height and scale of a raster, 0 when there is none.
EM_JS(int, dicegame_art_size, (const char* path, int* width, int* height, float* scale), {
    var size = Module["dicegameArtSize"](UTF8ToString(path));
    if (!size) return 0;
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
    HEAPF32[scale >> 2] = size[2];
    return 1;
});

// 0: copied, 1: not rasterised yet, 2: no such art (or its pixels were handed over already).
EM_JS(int, dicegame_art_rows, (const char* path, int first, int count, uint8_t* into),
      { return Module["dicegameArtRows"](UTF8ToString(path), first, count, into); });

// The same answers, for the WebGL texture bound now.
EM_JS(int, dicegame_art_upload, (const char* path),
      { return Module["dicegameArtUpload"](UTF8ToString(path)); });

// Whether the answers above are final for the raster, without moving it up the page's queue.
EM_JS(bool, dicegame_art_ready, (const char* path),
      { return Module["dicegameArtReady"](UTF8ToString(path)); });

EM_JS(void, dicegame_frame_drawn, (bool whole), { Module["dicegameFrameDrawn"](!!whole); });

Image::Rows RowsFor(int answer) {
    switch (answer) {
        case 0:
            return Image::Rows::Copied;
        case 1:
            return Image::Rows::NotReady;
        default:
            return Image::Rows::Missing;
    }
}

}  // namespace

void WebArt::Use() { SpriteLibrary::SetArtFormat(".svg", Find); }

std::optional<Image> WebArt::Find(const std::string& relativePath) {
    Image image;
    if (!dicegame_art_size(relativePath.c_str(), &image.width, &image.height, &image.scale))
        return std::nullopt;
    image.source = [relativePath](int first, int count, uint8_t* into) {
        return RowsFor(dicegame_art_rows(relativePath.c_str(), first, count, into));
    };
    image.upload = [relativePath] { return RowsFor(dicegame_art_upload(relativePath.c_str())); };
    image.ready = [relativePath] { return dicegame_art_ready(relativePath.c_str()); };
    return image;
}

void WebArt::FrameDrawn(bool whole) { dicegame_frame_drawn(whole); }

}  // namespace engine

#endif
