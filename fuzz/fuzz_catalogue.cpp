// The asset catalogue: whatever the file holds, every lookup by level, theme, background or sound finds
// an entry, and every die face is named after its level.
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "presentation/GameAssets.h"
#include "support/Fuzz.h"

using dice::GameAssets;
using dice::fuzz::Require;

namespace {

void RequireComplete(const GameAssets& assets) {
    Require(assets.diceSprites.size() >= GameAssets::kLevels, "an entry for every level");
    for (size_t i = 0; i < GameAssets::kLevels; ++i) {
        const dice::DiceSprite& entry = assets.diceSprites[i];
        Require(entry.level == static_cast<dice::Dice::diceLevel>(i), "entry i is level i + 1");
        Require(entry.diceSprite.size() >= GameAssets::kFacesPerLevel, "both faces of a level");
        for (const engine::Sprite* face : entry.diceSprite) {
            Require(face && face->name == dice::MemberName(entry.level), "a face named after its level");
        }
        Require(entry.diceColor.size() >= GameAssets::kThemes, "a body colour for every theme");
    }
    Require(assets.tileColor.size() >= GameAssets::kThemes, "a tile colour for every theme");
    Require(assets.snow.size() >= GameAssets::kSnow, "every snow decoration");
    Require(assets.background.size() >= GameAssets::kBackgrounds, "every background");
    Require(assets.backgroundPreview.size() >= GameAssets::kBackgrounds, "every background preview");
    Require(assets.DicePreview.size() >= GameAssets::kThemes, "every dice preview");
    for (const auto* list : {&assets.snow, &assets.background, &assets.backgroundPreview}) {
        for (const engine::Sprite* sprite : *list) Require(sprite != nullptr, "art or the placeholder");
    }
    for (size_t i = 0; i < dice::EnumMembers<dice::Sound>::names.size(); ++i) {
        Require(dice::HasEntryFor(assets.soundAudioClips, static_cast<dice::Sound>(i)), "every sound");
    }
    for (const dice::SoundAudioClip& entry : assets.soundAudioClips) {
        Require(entry.volume >= 0 && entry.volume <= 1, "volumes from 0 to 1");
    }
    Require(assets.onBtn && assets.offBtn && assets.SelectionFrame && assets.SelectedFrame &&
                assets.ChooseDiceThemeSprite && assets.ChooseBackgroundSprite && assets.bombSprite &&
                assets.undoSprite,
            "every single sprite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dice::fuzz::QuietLog();
    const auto json = nlohmann::ordered_json::parse(dice::fuzz::Text(data, size), nullptr, false);
    if (json.is_discarded()) return 0;
    {
        engine::Scene scene;
        engine::Scene::BuildScope scope(scene);
        auto* assets = scene.CreateObject(GameAssets::kResourceName)->AddComponent<GameAssets>();
        assets->Configure(json);
        RequireComplete(*assets);
    }
    // Every new id is cached and the fuzzer makes millions; the art of the real ids is worth keeping a
    // while, so the cache goes now and then rather than after every input.
    static int sinceClear = 0;
    if (++sinceClear == 256) {
        engine::SpriteLibrary::Clear();
        sinceClear = 0;
    }
    return 0;
}
