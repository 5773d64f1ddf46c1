#include "engine/render/SpriteLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

// Art drawn at its file's own size covers this many pixels per world unit.
constexpr float kArtPixelsPerUnit = 256;

constexpr const char* kPngExtension = ".png";

std::optional<Image> LoadPngArt(const std::string& relative) {
    return Image::LoadPng(AssetPaths::Resolve(relative));
}

struct Library {
    std::string extension = kPngExtension;
    SpriteLibrary::Loader loader = LoadPngArt;
    // Null for ids whose file is missing: they share the placeholder.
    std::map<std::string, std::unique_ptr<Image>, std::less<>> images;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> placeholders;
    std::unique_ptr<Image> placeholder;
};

Library& library() {
    static Library instance;
    return instance;
}

const Image& PlaceholderImage(Library& lib) {
    if (!lib.placeholder) lib.placeholder = std::make_unique<Image>(Image::Placeholder());
    return *lib.placeholder;
}

const Image& ImageFor(Library& lib, std::string_view id) {
    auto it = lib.images.find(id);
    if (it == lib.images.end()) {
        const std::string relative = "art/" + std::string(id) + lib.extension;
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
    sprite->pixelsPerUnit = kArtPixelsPerUnit * sprite->image->scale;
    return lib.sprites.emplace(std::move(key), std::move(sprite)).first->second.get();
}

const Sprite* SpriteLibrary::Placeholder(std::string_view spriteName) {
    Library& lib = library();
    auto it = lib.placeholders.find(spriteName);
    if (it != lib.placeholders.end()) return it->second.get();
    auto sprite = std::make_unique<Sprite>();
    sprite->name = spriteName;
    sprite->image = &PlaceholderImage(lib);
    return lib.placeholders.emplace(std::string(spriteName), std::move(sprite)).first->second.get();
}

void SpriteLibrary::SetArtFormat(std::string extension, Loader loader) {
    Clear();
    library().extension = std::move(extension);
    library().loader = std::move(loader);
}

void SpriteLibrary::ResetArtFormat() { SetArtFormat(kPngExtension, LoadPngArt); }

void SpriteLibrary::LoadedImages(std::vector<const Image*>& images) {
    images.clear();
    for (const auto& [id, image] : library().images) {
        if (image) images.push_back(image.get());
    }
}

void SpriteLibrary::Clear() {
    Library& lib = library();
    lib.sprites.clear();
    lib.placeholders.clear();
    lib.images.clear();
    lib.placeholder.reset();
}

}  // namespace engine
