#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer2D.h"

namespace engine {

struct Image;
struct Sprite;

// One frame's drawing as data, in the order it is drawn: the scene and the UI record into it, the
// platform compares it with the frame on screen and draws it on a renderer only when it would show
// something new. Everything that decides a pixel is in it (the output size, every draw with its
// arguments and its art's serial number, the clipping), so two equal lists draw the same pixels with
// the same textures. The drawing calls mirror Renderer2D's.
class DrawList {
public:
    // Empties the list for a frame of that output size, keeping its memory for the next frame.
    void Begin(int width, int height);

    void Clear(const Color& color);
    void FillRect(const SDL_FRect& rect, const Color& color);
    void DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDegrees,
                    const Color& tint, bool flipX = false);
    void DrawImage(const Image& image, const SDL_FRect& destTopLeftPx, const Color& tint);
    void DrawText(std::string_view utf8, const SDL_FRect& boxTopLeftPx, float pixelSize, const Color& color,
                  HorizontalAlign horizontal, VerticalAlign vertical, bool bold, bool wrap);
    // The draws that follow show only inside the rectangle, until ClearClip.
    void SetClip(const SDL_Rect& rect);
    void ClearClip();

    // Draws the frame as recorded; the art it names must still be alive.
    void DrawOn(Renderer2D& renderer) const;
    size_t size() const { return commands_.size(); }

    // The same output size and the same draws of the same art in the same order. The art of a list
    // drawn earlier may be gone: only its serial numbers are compared.
    bool operator==(const DrawList& other) const;

private:
    enum class Kind : uint8_t { Clear, Fill, Sprite, Image, Text, Clip, NoClip };

    // What decides the pixels of one draw. The box is the fill's, the image's or the text's rectangle,
    // the sprite's centre and size, or the clip's rectangle.
    struct Look {
        Kind kind = Kind::Clear;
        Color color;
        float x = 0, y = 0, w = 0, h = 0;
        // The sprite's rotation in degrees; the text's pixel size.
        float amount = 0;
        uint64_t serial = 0;
        // Into text_.
        uint32_t textStart = 0, textSize = 0;
        HorizontalAlign horizontal = HorizontalAlign::Left;
        VerticalAlign vertical = VerticalAlign::Top;
        // flipX for a sprite; bold and wrap for a text.
        bool first = false, second = false;

        bool operator==(const Look&) const = default;
    };
    struct Command {
        Look look;
        const Sprite* sprite = nullptr;
        const Image* image = nullptr;
    };

    void Draw(const Command& command, Renderer2D& renderer) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<Command> commands_;
    // Every text of the frame, one after the other.
    std::string text_;
};

}  // namespace engine
