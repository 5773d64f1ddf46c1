#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "board/DiceSprite.h"
#include "engine/math/Color.h"
#include "presentation/SoundAudioClip.h"

namespace engine {
struct Sprite;
}

namespace dice {

// Reads the catalogue's fields from its data. Every fault is logged once, naming the field: a missing
// field, a value of the wrong kind, an array with fewer entries than the game indexes.
class CatalogueReader {
public:
    using Json = nlohmann::ordered_json;

    explicit CatalogueReader(const Json& catalogue) : catalogue_(catalogue) {}

    const engine::Sprite* Sprite(const std::string& field) const;
    std::vector<const engine::Sprite*> Sprites(const std::string& field, size_t expected) const;
    std::vector<engine::Color> Colors(const std::string& field, size_t expected) const;
    std::vector<DiceSprite> DiceSprites(const std::string& field, size_t expected) const;
    std::vector<SoundAudioClip> SoundClips(const std::string& field) const;

private:
    // The array under `field` of `object`, reported when missing or shorter than `expected`.
    static const Json* Array(const Json& object, const std::string& field, const std::string& path,
                             size_t expected);
    static std::vector<engine::Color> ColorsOf(const Json& array, const std::string& path);
    static std::vector<const engine::Sprite*> SpritesOf(
        const Json& array, const std::string& path,
        const std::function<const engine::Sprite*(const std::string&)>& load);
    static DiceSprite DiceSpriteOf(const Json& entry, const std::string& path, Dice::diceLevel position);
    static std::optional<SoundAudioClip> SoundClipOf(const Json& entry, const std::string& path);
    static void Report(const std::string& path, const std::string& fault);

    const Json& catalogue_;
};

}  // namespace dice
