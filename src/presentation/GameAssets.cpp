#include "presentation/GameAssets.h"

#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "presentation/CatalogueGaps.h"
#include "presentation/CatalogueReader.h"
#include "presentation/Templates.h"

namespace dice {
namespace {

// Registered before main(): the board asks for its art from the first frame on.
[[maybe_unused]] const bool kDiceArtRegistered = [] {
    DiceArt::source = []() -> const DiceArt* { return GameAssets::instance(); };
    return true;
}();

void WaitForFirstDraw(std::span<const engine::Sprite* const> sprites) {
    for (const engine::Sprite* sprite : sprites) {
        if (sprite && !sprite->id.empty()) engine::SpriteLibrary::WaitForFirstDraw(sprite->id);
    }
}

}  // namespace

GameAssets* GameAssets::instance() {
    if (instance_) return instance_.get();
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) throw std::logic_error("GameAssets needs a running scene");
    const auto catalogue = engine::Resources::LoadJson(kResourceName);
    engine::GameObject* clone = scene->Instantiate([&catalogue](engine::Scene& target) {
        engine::GameObject* object = target.CreateObject(kResourceName);
        auto* assets = object->AddComponent<GameAssets>();
        // A missing or unreadable file has been reported by the loader: the game plays on placeholders.
        if (catalogue) {
            assets->Configure(*catalogue);
        } else {
            assets->UseTemplatesOnly();
        }
        return object;
    });
    // Set only after configuration has finished: code run by Configure or UseTemplatesOnly that
    // called instance() would find no catalogue here and start another load.
    instance_ = clone->GetComponent<GameAssets>();
    return instance_.get();
}

void GameAssets::UseTemplatesOnly() {
    // The trees are built by code; the data only chooses the art and colours they show.
    bomb = Templates::Bomb();
    dicePrefab = Templates::DicePrefab();
    CatalogueGaps::Fill(*this);
}

void GameAssets::Configure(const nlohmann::ordered_json& catalogue) {
    if (!catalogue.is_object()) {
        engine::Log::Error(std::string(kResourceName) + ": the catalogue is not a JSON object");
        UseTemplatesOnly();
        return;
    }
    const CatalogueReader read(catalogue);
    diceSprites = read.DiceSprites("diceSprites", kLevels);
    tileColor = read.Colors("tileColor", kThemes);
    snow = read.Sprites("snow", kSnow);
    background = read.Sprites("background", kBackgrounds);
    soundAudioClips = read.SoundClips("soundAudioClips");
    onBtn = read.Sprite("onBtn");
    offBtn = read.Sprite("offBtn");
    SelectionFrame = read.Sprite("SelectionFrame");
    SelectedFrame = read.Sprite("SelectedFrame");
    ChooseDiceThemeSprite = read.Sprite("ChooseDiceThemeSprite");
    ChooseBackgroundSprite = read.Sprite("ChooseBackgroundSprite");
    DicePreview.clear();
    for (const engine::Sprite* preview : read.Sprites("DicePreview", kThemes)) {
        DicePreview.push_back(
            Templates::DicePreview(preview ? preview : engine::SpriteLibrary::Placeholder("DicePreview")));
    }
    backgroundPreview = read.Sprites("backgroundPreview", kBackgrounds);
    bombSprite = read.Sprite("bombSprite");
    undoSprite = read.Sprite("undoSprite");
    UseTemplatesOnly();
    WaitForOtherLooks();
}

void GameAssets::WaitForOtherLooks() const {
    // The backgrounds and the Christmas faces and snow belong to one look each: the look in use is on
    // screen from the first frame, and the others cost nothing until chosen. The faces the other dice
    // themes share and the previews on the theme panel are made ahead of need as the rest of the art is.
    WaitForFirstDraw(background);
    WaitForFirstDraw(snow);
    for (const DiceSprite& level : diceSprites) {
        if (level.diceSprite.size() > 1) WaitForFirstDraw(std::span(level.diceSprite).subspan(1));
    }
}

}  // namespace dice
