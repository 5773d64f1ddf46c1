#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

// Sprites by catalogue id: "<id>" is the file art/<id>.png under the asset root (or what the art
// format in use says). Each file is loaded once; the returned pointers stay valid until Clear(). Missing
// art never stops the game: it is logged once and drawn as the placeholder.
class SpriteLibrary {
public:
    // Loads the image of a file named relative to the asset root; nothing when it is missing.
    using Loader = std::function<std::optional<Image>(const std::string& relativePath)>;

    // Where the art comes from: PNG files unless the platform has its own way (the browser rasterises
    // the SVG sources). Drops what was loaded before.
    static void SetArtFormat(std::string extension, Loader loader);
    // PNG files again, at their own size.
    static void ResetArtFormat();

    // The sprite of that file, named after its id.
    static const Sprite* Get(std::string_view id);
    // The same image under another name: die faces are read by their sprite's name ("One".."Six")
    // while their files are named by theme.
    static const Sprite* Named(std::string_view id, std::string_view spriteName);
    // The placeholder image under a name of its own, for a slot the catalogue leaves without art. Nothing
    // is logged: whoever found the gap reported it.
    static const Sprite* Placeholder(std::string_view spriteName);
    // Pixels of PNG art per pixel of its file, 1 unless set (a window smaller than the screen the art is
    // made for draws it smaller). Art loaded already is opened again at the new scale, in place, so the
    // sprites handed out stay valid; their images are new ones, whose textures are made anew.
    static void SetArtScale(float scale);
    // That file's art is made into a texture only when first drawn, not ahead of need (LoadedImages
    // leaves it out): art of a look the player may never choose costs nothing until a screen shows it.
    static void WaitForFirstDraw(std::string_view id);
    // The images of the files loaded so far (not the placeholder, nor art that waits for its first draw),
    // in a fixed order, into `images`.
    static void LoadedImages(std::vector<const Image*>& images);
    // Drops every image and sprite; pointers handed out before are dangling afterwards.
    static void Clear();
};

}  // namespace engine
