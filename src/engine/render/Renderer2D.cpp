#include "engine/render/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

constexpr std::array<int, 6> kQuadIndices{0, 1, 2, 2, 3, 0};
// A quad longer than this on screen is drawn as a grid of smaller ones (DrawQuad), at most this many a side.
constexpr float kLargestCellPixels = 256;
constexpr int kMostCells = 16;

// Rounds to the nearest step, so 0.5 becomes 128; clamping first keeps the value within a byte.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(channel) * 255)); }

SDL_Color ToSdl(const Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

SDL_Vertex Vertex(float x, float y, SDL_Color color, float u, float v) { return {{x, y}, color, {u, v}}; }

// Pixels kept outside the image come over a strip at a time, so a full-screen image never sits whole in
// the heap beside its texture.
constexpr int kStripBytes = 1 << 20;

// Whether a source's answer carried the pixels; `ready` turns false when they are still being made.
bool PixelsCame(Image::Rows rows, bool& ready) {
    if (rows == Image::Rows::Copied) return true;
    // Missing is a final answer, so the caller may settle on it; the remaining answer means asking
    // again later.
    ready = rows == Image::Rows::Missing;
    return false;
}

// A region of a glyph atlas as an image whose pixels are white with the coverage as alpha, so a tint
// colours the text: made a strip at a time while uploading, never kept.
Image CoverageImage(const GlyphAtlas& atlas, const GlyphAtlas::Region& region) {
    Image image;
    image.width = region.width;
    image.height = region.height;
    // Holds references to the atlas and the region, so the image must be used up before either
    // goes away or the atlas's list of regions grows.
    image.source = [&atlas, &region](int first, int count, uint8_t* into) {
        for (int row = first; row < first + count; ++row) {
            const uint8_t* coverage = atlas.At(region.x, region.y + row);
            for (int x = 0; x < region.width; ++x, into += 4) {
                into[0] = into[1] = into[2] = 255;
                into[3] = coverage[x];
            }
        }
        return Image::Rows::Copied;
    };
    return image;
}

}  // namespace

Renderer2D::Renderer2D(SDL_Renderer* renderer) : renderer_(renderer) {}

Renderer2D::~Renderer2D() { DropTextures(); }

void Renderer2D::DropTextures() {
    for (auto& [image, texture] : textures_) SDL_DestroyTexture(texture);
    for (GlyphTexture& glyphs : glyphTextures_) SDL_DestroyTexture(glyphs.texture);
    textures_.clear();
    glyphTextures_.clear();
    awaited_.clear();
}

int Renderer2D::TakeSkippedArt() {
    askedForArt_ = false;
    return std::exchange(skippedArt_, 0);
}

int Renderer2D::width() const {
    // Asked anew at each call, so a resized output is noticed at once.
    int w = 0;
    SDL_GetRendererOutputSize(renderer_, &w, nullptr);
    return w;
}

int Renderer2D::height() const {
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, nullptr, &h);
    return h;
}

void Renderer2D::Clear(const Color& color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer2D::FillRect(const SDL_FRect& rect, const Color& color) {
    const SDL_Color c = ToSdl(color);
    // The blend mode is state of the SDL renderer, so it is set here for the alpha to count
    // whatever was drawn before.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &rect);
}

void Renderer2D::DrawSprite(const Sprite& sprite, Vector2 centerPx, Vector2 sizePx, float rotationDegrees,
                            const Color& tint, bool flipX) {
    if (sprite.image == nullptr) return;
    SDL_Texture* texture = TextureFor(*sprite.image);
    if (texture == nullptr) return;
    // Counter-clockwise on screen, where y grows downwards.
    const float radians = rotationDegrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const float hx = sizePx.x / 2;
    const float hy = sizePx.y / 2;
    // With y growing downwards the signs of the sine terms are swapped against the textbook
    // rotation: at 90 degrees the point (hx, 0) goes to (0, -hx), so the right edge ends up on
    // top.
    const auto corner = [&](float x, float y) {
        return Vector2(centerPx.x + x * c + y * s, centerPx.y - x * s + y * c);
    };
    const SDL_Color color = ToSdl(tint);
    // Flipping swaps the texture's sides and leaves the corners in place, so the mirroring happens
    // in the sprite's own frame, before the rotation.
    const float left = flipX ? 1.0f : 0.0f;
    const float right = 1 - left;
    const Vector2 tl = corner(-hx, -hy), tr = corner(hx, -hy), br = corner(hx, hy), bl = corner(-hx, hy);
    DrawQuad(texture, {Vertex(tl.x, tl.y, color, left, 0), Vertex(tr.x, tr.y, color, right, 0),
                       Vertex(br.x, br.y, color, right, 1), Vertex(bl.x, bl.y, color, left, 1)});
}

void Renderer2D::DrawImage(const Image& image, const SDL_FRect& dest, const Color& tint) {
    SDL_Texture* texture = TextureFor(image);
    if (texture == nullptr) return;
    const SDL_Color color = ToSdl(tint);
    const float right = dest.x + dest.w;
    const float bottom = dest.y + dest.h;
    DrawQuad(texture, {Vertex(dest.x, dest.y, color, 0, 0), Vertex(right, dest.y, color, 1, 0),
                       Vertex(right, bottom, color, 1, 1), Vertex(dest.x, bottom, color, 0, 1)});
}

void Renderer2D::DrawText(std::string_view utf8, const SDL_FRect& box, float pixelSize, const Color& color,
                          HorizontalAlign horizontal, VerticalAlign vertical, bool bold, bool wrap) {
    Font* font = Font::Get(bold);
    // The first condition holds text back in a frame where TextureFor met art it had not waited
    // for before, until FramesShown is called.
    if ((askedForArt_ && !framesShown_) || font == nullptr || utf8.empty() || pixelSize <= 0) return;
    TextLayout::BreakLines(utf8, *font, pixelSize, box.w, wrap, lines_);
    const SDL_Color sdlColor = ToSdl(color);
    // A text that filled the atlas on the way lost its first glyphs when it started over: once more, the
    // atlas now holds room for them all.
    if (!AppendText(*font, pixelSize, box, horizontal, vertical, sdlColor)) {
        AppendText(*font, pixelSize, box, horizontal, vertical, sdlColor);
    }
    // Text made of spaces alone has lines but no quads.
    if (textIndices_.empty()) return;
    // Must follow AppendText, which bakes the glyphs this copies to the texture.
    SDL_Texture* texture = GlyphTextureFor(*font);
    if (texture == nullptr) return;
    SDL_RenderGeometry(renderer_, texture, textVertices_.data(), static_cast<int>(textVertices_.size()),
                       textIndices_.data(), static_cast<int>(textIndices_.size()));
}

bool Renderer2D::AppendText(Font& font, float pixelSize, const SDL_FRect& box, HorizontalAlign horizontal,
                            VerticalAlign vertical, SDL_Color color) {
    textVertices_.clear();
    textIndices_.clear();
    const float lineHeight = font.LineHeight(pixelSize);
    const float textHeight = lineHeight * static_cast<float>(lines_.size());
    // For a box at y 100 with height 50 and text 30 high, Middle starts at 110 and Bottom at 120.
    // Text 70 high starts at 90 for Middle, overflowing equally above and below.
    float top = box.y;
    if (vertical == VerticalAlign::Middle) top += (box.h - textHeight) / 2;
    if (vertical == VerticalAlign::Bottom) top += box.h - textHeight;
    // AppendLine moves `generation` along whenever the atlas starts over, so comparing it with
    // `start` at the end tells whether quads were dropped in any of the lines.
    const uint32_t start = font.atlas().generation();
    uint32_t generation = start;
    for (size_t i = 0; i < lines_.size(); ++i) {
        float left = box.x;
        if (horizontal == HorizontalAlign::Center) left += (box.w - lines_[i].width) / 2;
        if (horizontal == HorizontalAlign::Right) left += box.w - lines_[i].width;
        const float baseline = top + static_cast<float>(i) * lineHeight + font.Ascent(pixelSize);
        AppendLine(lines_[i], font, pixelSize, {left, baseline}, color, generation);
    }
    return generation == start;
}

void Renderer2D::AppendLine(const TextLayout::Line& line, Font& font, float pixelSize, Vector2 penPx,
                            SDL_Color color, uint32_t& generation) {
    // Baked sizes are at least 1, so the division holds. Up to the largest baked size glyphs are
    // drawn at their size or shrunk; text of 512 pixels uses glyphs baked at 256 with a scale of
    // 2.
    const int bakedSize = Font::BakedSize(pixelSize);
    const float scale = pixelSize / static_cast<float>(bakedSize);
    const float side = static_cast<float>(font.atlas().side());
    // Whole-pixel glyph positions keep the baked coverage sharp.
    const float baseline = std::round(penPx.y);
    float pen = penPx.x;
    for (size_t pos = 0; pos < line.text.size();) {
        // Moves `pos` past the character, which is what ends the loop.
        const char32_t code = Utf8::Next(line.text, pos);
        const Font::Glyph* glyph = font.Bake(code, bakedSize);
        if (font.atlas().generation() != generation) {
            // The quads so far point into the atlas as it was.
            textVertices_.clear();
            textIndices_.clear();
            // The glyph just returned was baked after the restart, so its quad is added below and
            // stays valid.
            generation = font.atlas().generation();
        }
        // Nothing is drawn for a missing glyph or one without ink, but the pen still moves on.
        if (glyph != nullptr && glyph->width > 0) {
            // The drawn position is rounded, not the pen, so rounding errors do not add up: with
            // advances of 7.3 the pen stands at 7.3, 14.6 and 21.9, and glyphs land on 7, 15 and
            // 22, where a rounded pen would drift to 21.
            const float x0 = std::round(pen + static_cast<float>(glyph->x0) * scale);
            const float y0 = baseline + static_cast<float>(glyph->y0) * scale;
            const float x1 = x0 + static_cast<float>(glyph->width) * scale;
            const float y1 = y0 + static_cast<float>(glyph->height) * scale;
            const float u0 = static_cast<float>(glyph->atlasX) / side;
            const float v0 = static_cast<float>(glyph->atlasY) / side;
            const float u1 = static_cast<float>(glyph->atlasX + glyph->width) / side;
            const float v1 = static_cast<float>(glyph->atlasY + glyph->height) / side;
            // Indices count from the start of the shared buffer, so each quad's are shifted by the
            // vertices already there.
            const int first = static_cast<int>(textVertices_.size());
            textVertices_.push_back(Vertex(x0, y0, color, u0, v0));
            textVertices_.push_back(Vertex(x1, y0, color, u1, v0));
            textVertices_.push_back(Vertex(x1, y1, color, u1, v1));
            textVertices_.push_back(Vertex(x0, y1, color, u0, v1));
            for (int index : kQuadIndices) textIndices_.push_back(first + index);
        }
        // Taken at the drawn size rather than scaled up from the baked one, so the line comes out
        // as wide as it was measured for alignment.
        pen += font.Advance(code, pixelSize);
    }
}

void Renderer2D::DrawQuad(SDL_Texture* texture, const std::array<SDL_Vertex, 4>& corners) {
    // SDL's software renderer maps the texture wrongly across a turned triangle that is large both on
    // screen and in texels (a large bomb, half of it drawn from noise): such a quad is drawn as a grid of
    // smaller ones, the same picture on every renderer. An upright quad is copied as a rectangle, which
    // it draws well, and which a grid would leave seams in.
    const auto span = [](const SDL_FPoint& a, const SDL_FPoint& b) {
        return std::hypot(b.x - a.x, b.y - a.y);
    };
    const bool upright =
        corners[0].position.y == corners[1].position.y && corners[0].position.x == corners[3].position.x;
    const float extent = std::max(span(corners[0].position, corners[2].position),
                                  span(corners[1].position, corners[3].position));
    const int cells =
        upright ? 1 : std::clamp(static_cast<int>(std::ceil(extent / kLargestCellPixels)), 1, kMostCells);
    if (cells == 1) {
        SDL_RenderGeometry(renderer_, texture, corners.data(), 4, kQuadIndices.data(), 6);
        return;
    }
    const auto at = [&corners](float u, float v) {
        const auto mix = [u, v](float tl, float tr, float br, float bl) {
            return (tl * (1 - u) + tr * u) * (1 - v) + (bl * (1 - u) + br * u) * v;
        };
        SDL_Vertex vertex = corners[0];
        vertex.position = {
            mix(corners[0].position.x, corners[1].position.x, corners[2].position.x, corners[3].position.x),
            mix(corners[0].position.y, corners[1].position.y, corners[2].position.y, corners[3].position.y)};
        vertex.tex_coord = {mix(corners[0].tex_coord.x, corners[1].tex_coord.x, corners[2].tex_coord.x,
                                corners[3].tex_coord.x),
                            mix(corners[0].tex_coord.y, corners[1].tex_coord.y, corners[2].tex_coord.y,
                                corners[3].tex_coord.y)};
        return vertex;
    };
    gridVertices_.clear();
    gridIndices_.clear();
    const float step = 1.0f / static_cast<float>(cells);
    for (int row = 0; row <= cells; ++row) {
        for (int column = 0; column <= cells; ++column)
            gridVertices_.push_back(at(static_cast<float>(column) * step, static_cast<float>(row) * step));
    }
    for (int row = 0; row < cells; ++row) {
        for (int column = 0; column < cells; ++column) {
            const int first = row * (cells + 1) + column;
            for (int corner : kQuadIndices) {
                const int offset =
                    std::array<int, 4>{0, 1, cells + 2, cells + 1}[static_cast<size_t>(corner)];
                gridIndices_.push_back(first + offset);
            }
        }
    }
    SDL_RenderGeometry(renderer_, texture, gridVertices_.data(), static_cast<int>(gridVertices_.size()),
                       gridIndices_.data(), static_cast<int>(gridIndices_.size()));
}

SDL_Texture* Renderer2D::TextureFor(const Image& image) {
    if (auto it = textures_.find(image.serial.value()); it != textures_.end()) return it->second;
    if (!Prepare(image)) {
        ++skippedArt_;
        askedForArt_ = awaited_.insert(image.serial.value()).second || askedForArt_;
        return nullptr;
    }
    return textures_.at(image.serial.value());
}

bool Renderer2D::Prepare(const Image& image) {
    if (Prepared(image)) return true;
    bool ready = true;
    SDL_Texture* texture = CreateTexture(image, ready);
    // A failure is remembered too, so a bad image is not retried every frame; art still being made is.
    if (ready) {
        textures_.emplace(image.serial.value(), texture);
        awaited_.erase(image.serial.value());
    }
    return ready;
}

SDL_Texture* Renderer2D::GlyphTextureFor(const Font& font) {
    auto entry = std::find_if(glyphTextures_.begin(), glyphTextures_.end(),
                              [&font](const GlyphTexture& g) { return g.font == &font; });
    if (entry == glyphTextures_.end()) {
        const int side = font.atlas().side();
        // Starts with nothing uploaded, so all that the atlas holds so far is copied below. A
        // texture that could not be made stays as null and is not tried again.
        entry = glyphTextures_.insert(glyphTextures_.end(),
                                      {&font, NewTexture(side, side), font.atlas().generation(), 0});
    }
    if (entry->texture == nullptr) return nullptr;
    const GlyphAtlas& atlas = font.atlas();
    // The list of placed regions began anew with the generation, so the old count means nothing.
    // Old pixels may stay in the texture, but each new region brings its empty border along and
    // overwrites what filtering could reach.
    if (entry->generation != atlas.generation()) {
        entry->generation = atlas.generation();
        entry->uploaded = 0;
    }
    const std::vector<GlyphAtlas::Region>& placed = atlas.placed();
    // Also keeps the index below within the list.
    if (entry->uploaded == placed.size()) return entry->texture;
    // What is new since the last look is mostly one text's glyphs, side by side along the packer's
    // skyline: one rectangle around them all is one upload instead of one per glyph, unless it would
    // carry much more than the glyphs themselves.
    GlyphAtlas::Region bounds = placed[entry->uploaded];
    int64_t glyphArea = 0;
    for (size_t i = entry->uploaded; i < placed.size(); ++i) {
        const GlyphAtlas::Region& region = placed[i];
        const int right = std::max(bounds.x + bounds.width, region.x + region.width);
        const int bottom = std::max(bounds.y + bounds.height, region.y + region.height);
        bounds.x = std::min(bounds.x, region.x);
        bounds.y = std::min(bounds.y, region.y);
        bounds = {bounds.x, bounds.y, right - bounds.x, bottom - bounds.y};
        glyphArea += int64_t{region.width} * region.height;
    }
    bool ready = true;
    // Two regions of 12 by 14 side by side cover 336 pixels and so do their bounds: one upload. At
    // opposite ends of a strip 1000 wide the bounds cover 14000, more than twice 336, so each goes
    // alone. Glyphs already uploaded that lie within the bounds are written again unchanged.
    if (int64_t{bounds.width} * bounds.height <= 2 * glyphArea) {
        UploadFromSource(entry->texture, CoverageImage(atlas, bounds), {bounds.x, bounds.y}, ready);
    } else {
        for (size_t i = entry->uploaded; i < placed.size(); ++i) {
            UploadFromSource(entry->texture, CoverageImage(atlas, placed[i]), {placed[i].x, placed[i].y},
                             ready);
        }
    }
    // Counts regions, not upload calls, so the choice above does not affect it.
    glyphUploads_ += placed.size() - entry->uploaded;
    entry->uploaded = placed.size();
    return entry->texture;
}

bool Renderer2D::UploadStraight(SDL_Texture* texture, const Image& image, bool& ready) {
    // Binding fails where SDL does not draw through OpenGL; the caller then copies from the source
    // instead.
    if (!image.upload || SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return false;
    const Image::Rows rows = image.upload();
    // Unbound before the answer is looked at, so SDL gets its state back whatever the upload
    // returned.
    SDL_GL_UnbindTexture(texture);
    return PixelsCame(rows, ready);
}

bool Renderer2D::UploadFromSource(SDL_Texture* texture, const Image& image, SDL_Point at, bool& ready) {
    // Four bytes per pixel. The width must be above zero, as the next line divides by this;
    // CreateTexture turns away empty images, and glyph regions include their border.
    const int rowBytes = image.width * 4;
    // An image 1920 wide has rows of 7680 bytes, so a strip takes 136 rows and a height of 1080
    // needs eight strips, the last of 128 rows. A row longer than a strip still goes over whole.
    const int stripRows = std::clamp(kStripBytes / rowBytes, 1, image.height);
    // Grows to the largest strip needed and never shrinks, so later images reuse the memory.
    strip_.resize(std::max(strip_.size(), static_cast<size_t>(stripRows) * static_cast<size_t>(rowBytes)));
    for (int first = 0; first < image.height; first += stripRows) {
        const int count = std::min(stripRows, image.height - first);
        // Strips before this one may already be in the texture, so after false its content is
        // incomplete.
        if (!PixelsCame(image.source(first, count, strip_.data()), ready)) return false;
        const SDL_Rect rect{at.x, at.y + first, image.width, count};
        SDL_UpdateTexture(texture, &rect, strip_.data(), rowBytes);
    }
    return true;
}

SDL_Texture* Renderer2D::NewTexture(int width, int height) const {
    // RGBA bytes in memory, whatever the machine's byte order.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Sprites and text are often drawn at other sizes than their texture's, and linear filtering
    // smooths the scaling.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* Renderer2D::CreateTexture(const Image& image, bool& ready) {
    // Leaves `ready` true, so Prepare remembers an empty image as settled.
    if (image.width <= 0 || image.height <= 0) return nullptr;
    // Art still being made costs no texture (nor a strip) in the frames that wait for it.
    if (image.source && !PixelsCame(image.source(0, 0, nullptr), ready)) return nullptr;
    SDL_Texture* texture = NewTexture(image.width, image.height);
    if (texture == nullptr) return nullptr;
    if (!image.source) {
        // Rows are read as tightly packed, so `pixels` must hold width times height times 4 bytes.
        SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
    } else if (!UploadStraight(texture, image, ready) && !UploadFromSource(texture, image, {0, 0}, ready)) {
        // The texture may be partly filled and nobody else holds it yet, so it is destroyed here;
        // `ready` tells Prepare whether to try again.
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace engine
