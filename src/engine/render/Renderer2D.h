#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// The drawing primitives of the engine over an SDL renderer, hardware or software. Coordinates are
// output pixels with the origin at the TOP left, as SDL has them. Textures are made from images on
// first use and kept by the image's serial number, never its address, which a later image may have (art
// whose pixels are not ready yet is skipped until they are); an image must outlive the renderer's use of
// it.
class Renderer2D {
public:
    // Does not take ownership of the SDL renderer, which must outlive this object (it owns the textures).
    explicit Renderer2D(SDL_Renderer* renderer);
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    // How many draws were skipped since the last call because their art was still being made. Called once
    // a frame: it also ends the frame that DrawText tells apart.
    int TakeSkippedArt();
    int width() const;
    int height() const;

    void Clear(const Color& color);
    void FillRect(const SDL_FRect& rect, const Color& color);
    // The whole sprite centred on `centerPx`, turned counter-clockwise as seen on screen (the engine's
    // sense of rotation), its colours multiplied by the tint.
    void DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDegrees,
                    const Color& tint, bool flipX = false);
    void DrawImage(const Image& image, const SDL_FRect& destTopLeftPx, const Color& tint);
    // Lines are placed in the box by the alignments and may overflow it; nothing is shrunk. Until frames
    // are shown, a frame that has just asked for art it lacks draws no more text: it is not whole, so not
    // shown, and its text is what costs most in it; the art is asked for sooner, and the next frame makes
    // the text while the art is being made.
    void DrawText(std::string_view utf8, const SDL_FRect& boxTopLeftPx, float pixelSize, const Color& color,
                  HorizontalAlign horizontal, VerticalAlign vertical, bool bold, bool wrap);
    // Makes the image's texture now, if it has none yet and its pixels are there, so its first draw
    // costs nothing more. Art still being made is left for later and counts as no skipped draw. True
    // once the image is settled (see Prepared).
    bool Prepare(const Image& image);
    // Lets every texture go: after the renderer lost them (SDL's render resets), or for art opened anew.
    // Each image's texture is made again from its pixels when it is next drawn or prepared.
    void DropTextures();
    // From now on every frame is shown (the first whole one was): each draws all of its text.
    void FramesShown() { framesShown_ = true; }
    // Whether the image's texture is made, or was found impossible (a failure is not tried again).
    bool Prepared(const Image& image) const { return textures_.contains(image.serial.value()); }
    // Glyph regions copied into this renderer's textures so far: each glyph once per atlas generation.
    size_t glyphUploads() const { return glyphUploads_; }

private:
    // A font's atlas as a texture: the generation it holds and how many of that generation's placed
    // regions it has, so each glyph comes over once.
    struct GlyphTexture {
        const Font* font = nullptr;
        SDL_Texture* texture = nullptr;
        uint32_t generation = 0;
        size_t uploaded = 0;
    };

    SDL_Texture* TextureFor(const Image& image);
    SDL_Texture* GlyphTextureFor(const Font& font);
    SDL_Texture* NewTexture(int width, int height) const;
    // `ready` turns false when the image's pixels are still being made elsewhere: try again later.
    SDL_Texture* CreateTexture(const Image& image, bool& ready);
    // Through the image's own upload into the bound texture, where this renderer binds its textures.
    // False when it did not (`ready` as below when it could not for want of pixels).
    bool UploadStraight(SDL_Texture* texture, const Image& image, bool& ready);
    // Copies the image's pixels from its source into the texture with its top left at `at`. False when
    // the source has no pixels for it (yet, or at all: `ready` tells which).
    bool UploadFromSource(SDL_Texture* texture, const Image& image, SDL_Point at, bool& ready);
    void DrawQuad(SDL_Texture* texture, const std::array<SDL_Vertex, 4>& corners);
    // The quads of the laid-out lines; false when the atlas started over on the way, after which only the
    // quads baked since are kept.
    bool AppendText(Font& font, float pixelSize, const SDL_FRect& box, HorizontalAlign horizontal,
                    VerticalAlign vertical, SDL_Color color);
    void AppendLine(const TextLayout::Line& line, Font& font, float pixelSize, Vector2 penPx, SDL_Color color,
                    uint32_t& generation);

    SDL_Renderer* renderer_;
    // By the images' serial numbers.
    std::unordered_map<uint64_t, SDL_Texture*> textures_;
    std::vector<GlyphTexture> glyphTextures_;
    size_t glyphUploads_ = 0;
    int skippedArt_ = 0;
    // The images whose art was asked for and is not there yet, and whether this frame asked anew.
    std::unordered_set<uint64_t> awaited_;
    bool askedForArt_ = false;
    bool framesShown_ = false;
    // Reused by every text drawn, so the steady state does not allocate.
    std::vector<TextLayout::Line> lines_;
    std::vector<SDL_Vertex> textVertices_;
    // The cells of a large quad, reused from one to the next.
    std::vector<SDL_Vertex> gridVertices_;
    std::vector<int> gridIndices_;
    std::vector<int> textIndices_;
    // One strip of a sourced image's rows on their way into its texture, kept for the next image.
    std::vector<uint8_t> strip_;
};

}  // namespace engine
