/*
 * Completes the asset tables in place, so that code indexing them needs no checks of its own.
 * Lists are first grown to their expected length and then their null sprites are replaced; a list
 * that is already longer keeps its surplus entries.
 */
#include "presentation/CatalogueGaps.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "presentation/GameAssets.h"
#include "presentation/Templates.h"

namespace dice {

namespace {

const engine::Sprite* OrPlaceholder(const engine::Sprite* sprite, std::string_view name) {
    return sprite ? sprite : engine::SpriteLibrary::Placeholder(name);
}

void FillSprites(std::vector<const engine::Sprite*>& sprites, size_t count, std::string_view name) {
    if (sprites.size() < count) sprites.resize(count, nullptr);
    for (const engine::Sprite*& sprite : sprites) sprite = OrPlaceholder(sprite, name);
}

// Only the length needs mending: CatalogueReader has already put white in place of an unreadable
// colour.
void FillColors(std::vector<engine::Color>& colors, size_t count) {
    if (colors.size() < count) colors.resize(count, engine::Color::white());
}

void FillDiceSprites(std::vector<DiceSprite>& entries) {
    // Appending starts at the first absent place, so entry i gets level i and the order by level
    // holds. The new entries have empty lists, which the loop below fills together with those of
    // incomplete entries.
    for (size_t i = entries.size(); i < GameAssets::kLevels; ++i) {
        entries.push_back({static_cast<Dice::diceLevel>(i), {}, {}});
    }
    for (DiceSprite& entry : entries) {
        FillSprites(entry.diceSprite, GameAssets::kFacesPerLevel, MemberName(entry.level));
        FillColors(entry.diceColor, GameAssets::kThemes);
    }
}

void FillSounds(std::vector<SoundAudioClip>& entries) {
    for (size_t i = 0; i < EnumMembers<Sound>::names.size(); ++i) {
        const auto sound = static_cast<Sound>(i);
        // Sounds are matched by member, so the order of the entries does not matter and a silent
        // one can go at the end.
        if (!HasEntryFor(entries, sound)) entries.push_back({sound, nullptr, 0});
    }
}

}  // namespace

void CatalogueGaps::Fill(GameAssets& assets) {
    FillDiceSprites(assets.diceSprites);
    FillColors(assets.tileColor, GameAssets::kThemes);
    FillSprites(assets.snow, GameAssets::kSnow, "snow");
    FillSprites(assets.background, GameAssets::kBackgrounds, "background");
    FillSounds(assets.soundAudioClips);
    for (const engine::Sprite** sprite :
         {&assets.onBtn, &assets.offBtn, &assets.SelectionFrame, &assets.SelectedFrame,
          &assets.ChooseDiceThemeSprite, &assets.ChooseBackgroundSprite, &assets.bombSprite,
          &assets.undoSprite}) {
        *sprite = OrPlaceholder(*sprite, "placeholder");
    }
    while (assets.DicePreview.size() < GameAssets::kThemes) {
        assets.DicePreview.push_back(
            Templates::DicePreview(engine::SpriteLibrary::Placeholder("DicePreview")));
    }
    FillSprites(assets.backgroundPreview, GameAssets::kBackgrounds, "backgroundPreview");
}

}  // namespace dice
