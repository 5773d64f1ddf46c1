/*
 * Caches art images and the sprites that view them in one shared Library. A lookup by id and name
 * returns the cached sprite or builds one, loading the image through the current loader the first
 * time its id is needed. Sprites hold plain pointers to images owned by the same Library, so both
 * are dropped together. A change of scale replaces the contents of the images in place, while a
 * change of format starts over.
 */
#include "engine/render/SpriteLibrary.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Art drawn at its file's own size covers this many pixels per world unit.
constexpr float kArtPixelsPerUnit = 256;

constexpr const char* kPngExtension = ".png";

// Declared ahead because Library names it as its default loader, while its body needs library().
std::optional<Image> LoadPngArt(const std::string& relative);

// Images and sprites sit behind unique_ptr, so their addresses hold while the maps grow and
// pointers to them can be handed out.
struct Library {
    std::string extension = kPngExtension;
    SpriteLibrary::Loader loader = LoadPngArt;
    // Null for ids whose file is missing: they share the placeholder.
    std::map<std::string, std::unique_ptr<Image>, std::less<>> images;
    // Keyed by id and sprite name, so several names can share one image.
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> placeholders;
    std::unique_ptr<Image> placeholder;
    std::set<std::string, std::less<>> firstDrawn;
    float artScale = 1;
};

Library& library() {
    static Library instance;
    return instance;
}

std::optional<Image> LoadPngArt(const std::string& relative) {
    return Image::OpenPng(AssetPaths::Resolve(relative), library().artScale);
}

std::string RelativePath(const Library& lib, std::string_view id) {
    return "art/" + std::string(id) + lib.extension;
}

// An image with scale 0.5 gets 128, so 128 of its pixels cover the same world unit as 256 at scale
// 1. Art keeps its world size at any scale.
float PixelsPerUnit(const Image& image) { return kArtPixelsPerUnit * image.scale; }

const Image& PlaceholderImage(Library& lib) {
    if (!lib.placeholder) lib.placeholder = std::make_unique<Image>(Image::Placeholder());
    return *lib.placeholder;
}

// A failed load is stored as null, so later lookups neither try the file again nor log again until
// Clear.
const Image& ImageFor(Library& lib, std::string_view id) {
    auto it = lib.images.find(id);
    if (it == lib.images.end()) {
        const std::string relative = RelativePath(lib, id);
        std::optional<Image> loaded = lib.loader(relative);
        if (!loaded) Log::Error("Missing asset " + relative);
        auto image = loaded ? std::make_unique<Image>(std::move(*loaded)) : nullptr;
        it = lib.images.emplace(std::string(id), std::move(image)).first;
    }
    return it->second ? *it->second : PlaceholderImage(lib);
}

}  // namespace

const Sprite* SpriteLibrary::Get(std::string_view id) { return Named(id, id); }

const Sprite* SpriteLibrary::Named(std::string_view id, std::string_view spriteName) {
    Library& lib = library();
    auto key = std::make_pair(std::string(id), std::string(spriteName));
    auto it = lib.sprites.find(key);
    if (it != lib.sprites.end()) return it->second.get();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = spriteName;
    sprite->id = id;
    sprite->image = &ImageFor(lib, id);
    sprite->pixelsPerUnit = PixelsPerUnit(*sprite->image);
    return lib.sprites.emplace(std::move(key), std::move(sprite)).first->second.get();
}

const Sprite* SpriteLibrary::Placeholder(std::string_view spriteName) {
    Library& lib = library();
    auto it = lib.placeholders.find(spriteName);
    if (it != lib.placeholders.end()) return it->second.get();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = spriteName;
    // The id stays empty and pixelsPerUnit keeps the default of Sprite.
    sprite->image = &PlaceholderImage(lib);
    return lib.placeholders.emplace(std::string(spriteName), std::move(sprite)).first->second.get();
}

void SpriteLibrary::SetArtFormat(std::string extension, Loader loader) {
    // Clearing also forgets ids recorded as missing, which the new format may have. The art scale
    // is kept.
    Clear();
    library().extension = std::move(extension);
    library().loader = std::move(loader);
}

void SpriteLibrary::ResetArtFormat() {
    SetArtFormat(kPngExtension, LoadPngArt);
    // Set directly, as the library has just been emptied and there is nothing to reopen.
    library().artScale = 1;
}

void SpriteLibrary::SetArtScale(float scale) {
    Library& lib = library();
    if (scale == lib.artScale) return;
    // Must be set before the loop: LoadPngArt reads the scale from the library, not from an
    // argument.
    lib.artScale = scale;
    for (auto& [id, image] : lib.images) {
        // Ids recorded as missing are not tried again.
        if (!image) continue;
        // Gone since it was first opened: it keeps its size, and its pixels are missing when asked for.
        if (std::optional<Image> reopened = lib.loader(RelativePath(lib, id))) *image = std::move(*reopened);
    }
    // Each sprite follows the scale of its image as it is now, so one whose image could not be
    // reopened keeps its old density.
    for (auto& [key, sprite] : lib.sprites) sprite->pixelsPerUnit = PixelsPerUnit(*sprite->image);
}

// The id need not be loaded yet, and repeating it changes nothing. Clear forgets it.
void SpriteLibrary::WaitForFirstDraw(std::string_view id) { library().firstDrawn.emplace(id); }

void SpriteLibrary::LoadedImages(std::vector<const Image*>& images) {
    images.clear();
    const Library& lib = library();
    // The map is ordered by id, which gives the fixed order.
    for (const auto& [id, image] : lib.images) {
        if (image && !lib.firstDrawn.contains(id)) images.push_back(image.get());
    }
}

void SpriteLibrary::Clear() {
    Library& lib = library();
    // Sprites go before the images they point to. The extension, loader and art scale stay.
    lib.sprites.clear();
    lib.placeholders.clear();
    lib.images.clear();
    lib.placeholder.reset();
    lib.firstDrawn.clear();
}

}  // namespace engine
