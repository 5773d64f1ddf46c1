#pragma once

#include <string_view>

#include "engine/render/Sprite.h"

namespace engine {

// Sprites by catalogue id: "<id>" is the file art/<id>.png under the asset root. Each file is loaded
// once; the returned pointers stay valid until Clear(). Missing art never stops the game: it is logged
// once and drawn as the placeholder.
class SpriteLibrary {
public:
    // The sprite of that file, named after its id.
    static const Sprite* Get(std::string_view id);
    // The same image under another name: die faces are read by their sprite's name ("One".."Six")
    // while their files are named by theme.
    static const Sprite* Named(std::string_view id, std::string_view spriteName);
    // The placeholder image under a name of its own, for a slot the catalogue leaves without art. Nothing
    // is logged: whoever found the gap reported it.
    static const Sprite* Placeholder(std::string_view spriteName);
    // Drops every image and sprite; pointers handed out before are dangling afterwards.
    static void Clear();
};

}  // namespace engine
