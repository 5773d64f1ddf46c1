#include "presentation/CatalogueReader.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundSynth.h"

namespace dice {

namespace {

std::string Indexed(const std::string& path, size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

const engine::Sprite* SpriteById(const std::string& id) { return engine::SpriteLibrary::Get(id); }

// The text under `key`, or "" when the entry has none (which no member or clip is named).
std::string TextField(const nlohmann::ordered_json& entry, const char* key) {
    // On a JSON value that is not an object, find() gives end(), so such an entry yields "" here
    // as well.
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

void CatalogueReader::Report(const std::string& path, const std::string& fault) {
    engine::Log::Error(std::string(GameAssets::kResourceName) + ": " + path + " " + fault);
}

const CatalogueReader::Json* CatalogueReader::Array(const Json& object, const std::string& field,
                                                    const std::string& path, size_t expected) {
    const auto it = object.find(field);
    if (it == object.end() || !it->is_array()) {
        Report(path, "is missing or not an array");
        return nullptr;
    }
    // A short array is reported but still returned, so its good entries are used. Extra entries
    // pass without a report, and an expected count of 0 switches this check off. The pointer leads
    // into the given JSON and lives no longer than that.
    if (it->size() < expected) {
        Report(path, "has " + std::to_string(it->size()) + " entries, expected " + std::to_string(expected));
    }
    return &*it;
}

const engine::Sprite* CatalogueReader::Sprite(const std::string& field) const {
    const auto it = catalogue_.find(field);
    if (it == catalogue_.end() || !it->is_string()) {
        Report(field, "is missing or not a sprite id");
        return nullptr;
    }
    return SpriteById(it->get<std::string>());
}

// The caller's load decides how an id becomes a sprite: plain lookup for ordinary lists, lookup
// under the level's name for die faces.
std::vector<const engine::Sprite*> CatalogueReader::SpritesOf(
    const Json& array, const std::string& path,
    const std::function<const engine::Sprite*(const std::string&)>& load) {
    std::vector<const engine::Sprite*> sprites;
    for (size_t i = 0; i < array.size(); ++i) {
        if (array[i].is_string()) {
            sprites.push_back(load(array[i].get<std::string>()));
        } else {
            Report(Indexed(path, i), "is not a sprite id");
            // Keeps the later sprites at their own index.
            sprites.push_back(nullptr);
        }
    }
    return sprites;
}

std::vector<const engine::Sprite*> CatalogueReader::Sprites(const std::string& field, size_t expected) const {
    const Json* array = Array(catalogue_, field, field, expected);
    return array ? SpritesOf(*array, field, SpriteById) : std::vector<const engine::Sprite*>{};
}

std::vector<engine::Color> CatalogueReader::ColorsOf(const Json& array, const std::string& path) {
    std::vector<engine::Color> colors;
    for (size_t i = 0; i < array.size(); ++i) {
        std::optional<engine::Color> color;
        if (array[i].is_string()) color = engine::Color::FromHex(array[i].get<std::string>());
        if (!color) Report(Indexed(path, i), "is not a \"#RRGGBB\" colour");
        // A colour has no null to mark a gap, so white goes in at once: ["#FF0000", 7] gives red
        // and white, with one report for [1].
        colors.push_back(color.value_or(engine::Color::white()));
    }
    return colors;
}

std::vector<engine::Color> CatalogueReader::Colors(const std::string& field, size_t expected) const {
    const Json* array = Array(catalogue_, field, field, expected);
    return array ? ColorsOf(*array, field) : std::vector<engine::Color>{};
}

// An entry that is not an object at all, say a number, needs no check of its own: it gives three
// reports (level, diceSprite, diceColor) and a DiceSprite with empty lists.
DiceSprite CatalogueReader::DiceSpriteOf(const Json& entry, const std::string& path,
                                         Dice::diceLevel position) {
    const std::string levelName = TextField(entry, "level");
    const auto level = TryParseMember<Dice::diceLevel>(levelName);
    // The entries are also indexed directly by level - 1: an entry names the level of its place, or a
    // die drawn from it would read another level from its face.
    if (!level) {
        Report(path + ".level", "is not a level word \"One\" to \"Six\"");
    } else if (*level != position) {
        Report(path + ".level", "is " + levelName + ", expected " + std::string(MemberName(position)));
    }
    // The place wins over the word: a first entry that names "Six" is reported and still stored as
    // the first level.
    DiceSprite dice{position, {}, {}};
    // Both faces carry the level word as their name, whatever their files are called.
    const std::string faceName(MemberName(dice.level));
    const auto named = [&](const std::string& id) { return engine::SpriteLibrary::Named(id, faceName); };
    if (const Json* faces = Array(entry, "diceSprite", path + ".diceSprite", GameAssets::kFacesPerLevel)) {
        dice.diceSprite = SpritesOf(*faces, path + ".diceSprite", named);
    }
    if (const Json* colors = Array(entry, "diceColor", path + ".diceColor", GameAssets::kThemes)) {
        dice.diceColor = ColorsOf(*colors, path + ".diceColor");
    }
    return dice;
}

std::vector<DiceSprite> CatalogueReader::DiceSprites(const std::string& field, size_t expected) const {
    std::vector<DiceSprite> entries;
    const Json* array = Array(catalogue_, field, field, expected);
    if (!array) return entries;
    for (size_t i = 0; i < array->size(); ++i) {
        // Entries beyond the last level are read as that level, which keeps the cast within the
        // enum.
        const auto position = static_cast<Dice::diceLevel>(std::min(i, GameAssets::kLevels - 1));
        entries.push_back(DiceSpriteOf((*array)[i], Indexed(field, i), position));
    }
    return entries;
}

std::optional<SoundAudioClip> CatalogueReader::SoundClipOf(const Json& entry, const std::string& path) {
    if (!entry.is_object()) {
        Report(path, "is not a sound entry");
        return std::nullopt;
    }
    const auto sound = TryParseMember<Sound>(TextField(entry, "sound"));
    if (!sound) {
        Report(path + ".sound", "is not a Sound member");
        return std::nullopt;
    }
    const std::string clipName = TextField(entry, "audioClip");
    // An unknown clip is reported but does not reject the entry. The sound then counts as present
    // with a null clip, and SoundClips() does not report it a second time as missing.
    const engine::AudioClip* clip = SoundSynth::Current().Clip(clipName);
    if (!clip) Report(path + ".audioClip", "\"" + clipName + "\" is not one of the game's clips");
    const auto volume = entry.find("volume");
    // The order matters: get<double>() throws on a value that is not a number, so the type is
    // tested first. A volume of 1.5 fails the range and becomes 0, not 1.
    const bool audible = volume != entry.end() && volume->is_number() && volume->get<double>() >= 0 &&
                         volume->get<double>() <= 1;
    if (!audible) Report(path + ".volume", "is missing or not a number from 0 to 1");
    return SoundAudioClip{*sound, clip, audible ? volume->get<float>() : 0.0f};
}

std::vector<SoundAudioClip> CatalogueReader::SoundClips(const std::string& field) const {
    std::vector<SoundAudioClip> entries;
    // Entries are found by their member, not their place: what counts is that every member has one.
    const Json* array = Array(catalogue_, field, field, 0);
    if (!array) return entries;
    bool faulty = false;
    for (size_t i = 0; i < array->size(); ++i) {
        if (auto entry = SoundClipOf((*array)[i], Indexed(field, i))) {
            // Two entries for the same sound are both kept, without a report.
            entries.push_back(*entry);
        } else {
            faulty = true;
        }
    }
    // A faulty entry is most likely the missing member; one line says so already.
    for (size_t i = 0; i < EnumMembers<Sound>::names.size() && !faulty; ++i) {
        const auto sound = static_cast<Sound>(i);
        if (!HasEntryFor(entries, sound)) {
            Report(field, "has no " + std::string(MemberName(sound)) + " entry");
            faulty = true;
        }
    }
    return entries;
}

}  // namespace dice
