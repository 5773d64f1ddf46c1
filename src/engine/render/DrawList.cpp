/*
 * Records a frame's draws as plain values plus pointers to their art, then replays or compares
 * them. Begin starts a frame, the drawing calls append one command each, and DrawOn sends them to
 * a renderer in that order. Text goes into one shared string that the commands refer to by offset.
 * The pointers serve replay only, while comparison uses the plain values, so a list can still be
 * compared after its art is gone.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

#include "engine/assets/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

void DrawList::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    // Commands and text must be emptied together, because text commands hold offsets into the
    // shared string.
    commands_.clear();
    text_.clear();
}

void DrawList::Clear(const Color& color) { commands_.push_back({{.kind = Kind::Clear, .color = color}}); }

void DrawList::FillRect(const SDL_FRect& rect, const Color& color) {
    commands_.push_back(
        {{.kind = Kind::Fill, .color = color, .x = rect.x, .y = rect.y, .w = rect.w, .h = rect.h}});
}

void DrawList::DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDegrees,
                          const Color& tint, bool flipX) {
    // Without art the renderer draws nothing.
    if (sprite.image == nullptr) return;
    // The serial stands for the art in comparisons, while the two pointers are for replay. The
    // sprite itself is not copied, so it must outlive any DrawOn of this list.
    commands_.push_back({{.kind = Kind::Sprite,
                          .color = tint,
                          .x = centerPx.x,
                          .y = centerPx.y,
                          .w = sizePx.x,
                          .h = sizePx.y,
                          .amount = rotationDegrees,
                          .serial = sprite.image->serial.value(),
                          .first = flipX},
                         &sprite,
                         sprite.image});
}

void DrawList::DrawImage(const Image& image, const SDL_FRect& dest, const Color& tint) {
    commands_.push_back({{.kind = Kind::Image,
                          .color = tint,
                          .x = dest.x,
                          .y = dest.y,
                          .w = dest.w,
                          .h = dest.h,
                          .serial = image.serial.value()},
                         nullptr,
                         &image});
}

void DrawList::DrawText(std::string_view utf8, const SDL_FRect& box, float pixelSize, const Color& color,
                        HorizontalAlign horizontal, VerticalAlign vertical, bool bold, bool wrap) {
    // An offset stays right when appending moves the string's memory, where a pointer or view
    // would dangle. After "Roll", recording "12" stores start 4 and size 2, counted in bytes
    // rather than characters.
    const auto start = static_cast<uint32_t>(text_.size());
    text_.append(utf8);
    commands_.push_back({{.kind = Kind::Text,
                          .color = color,
                          .x = box.x,
                          .y = box.y,
                          .w = box.w,
                          .h = box.h,
                          .amount = pixelSize,
                          .textStart = start,
                          .textSize = static_cast<uint32_t>(utf8.size()),
                          .horizontal = horizontal,
                          .vertical = vertical,
                          .first = bold,
                          .second = wrap}});
}

// The integer rectangle travels in the float fields and is cast back on replay, which is exact for
// values up to 2^24 in magnitude.
void DrawList::SetClip(const SDL_Rect& rect) {
    commands_.push_back({{.kind = Kind::Clip,
                          .color = Color::clear(),
                          .x = static_cast<float>(rect.x),
                          .y = static_cast<float>(rect.y),
                          .w = static_cast<float>(rect.w),
                          .h = static_cast<float>(rect.h)}});
}

void DrawList::ClearClip() { commands_.push_back({{.kind = Kind::NoClip, .color = Color::clear()}}); }

void DrawList::DrawOn(Renderer2D& renderer) const {
    for (const Command& command : commands_) Draw(command, renderer);
}

void DrawList::Draw(const Command& command, Renderer2D& renderer) const {
    const Look& look = command.look;
    // For a sprite, x and y are its centre rather than a corner, so that case passes the fields on
    // itself instead of using this box.
    const SDL_FRect box{look.x, look.y, look.w, look.h};
    switch (look.kind) {
        case Kind::Clear:
            renderer.Clear(look.color);
            break;
        case Kind::Fill:
            renderer.FillRect(box, look.color);
            break;
        case Kind::Sprite:
            renderer.DrawSprite(*command.sprite, {look.x, look.y}, {look.w, look.h}, look.amount, look.color,
                                look.first);
            break;
        case Kind::Image:
            renderer.DrawImage(*command.image, box, look.color);
            break;
        case Kind::Text:
            renderer.DrawText(std::string_view(text_).substr(look.textStart, look.textSize), box, look.amount,
                              look.color, look.horizontal, look.vertical, look.first, look.second);
            break;
        case Kind::Clip: {
            const SDL_Rect clip{static_cast<int>(look.x), static_cast<int>(look.y), static_cast<int>(look.w),
                                static_cast<int>(look.h)};
            // SDL keeps the clip on the renderer until it is set again, so it applies to the
            // following commands until a Clip or NoClip replaces it.
            SDL_RenderSetClipRect(renderer.sdl(), &clip);
            break;
        }
        case Kind::NoClip:
            // A null rectangle turns clipping off in SDL.
            SDL_RenderSetClipRect(renderer.sdl(), nullptr);
            break;
    }
}

// Text commands compare only offsets and sizes, so the shared strings must match too: "Roll" and
// "Rest" would otherwise look alike. The four-iterator form of equal also returns false when the
// command counts differ, without reading past the shorter list.
bool DrawList::operator==(const DrawList& other) const {
    return width_ == other.width_ && height_ == other.height_ && text_ == other.text_ &&
           std::equal(commands_.begin(), commands_.end(), other.commands_.begin(), other.commands_.end(),
                      [](const Command& a, const Command& b) { return a.look == b.look; });
}

}  // namespace engine
