/*
 * Applies a chosen dice theme or background: play the button sound, store the name in PlayerInfo,
 * repaint what is on screen, then let the UIController move its selection frame. The repaint calls
 * take no theme, so storing has to come first. Board and UIController are skipped when they have
 * no instance.
 */
#include "presentation/ThemeChooser.h"

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"
#include "presentation/UIController.h"

namespace dice {

namespace {

constexpr float kSmallArtScale = 5;

}  // namespace

void ThemeChooser::SetDiceTheme(const std::string& theme) {
    SoundManager::PlaySound(Sound::Button);
    PlayerInfo::SetDiceTheme(theme);
    for (engine::GameObject* die : engine::Scene::Current()->FindGameObjectsWithTag("Dice")) {
        if (Dice* component = die->GetComponent<Dice>()) component->UpdateDiceColor();
    }
    if (Board::instance) {
        for (const auto& column : Board::instance->allTiles) {
            for (const auto& tile : column) {
                if (tile) tile->UpdateTileColor();
            }
        }
    }
    if (UIController::instance) UIController::instance->updateSelectedDiceFrame();
}

void ThemeChooser::SetBG(const std::string& theme, engine::ui::Image& background,
                         engine::ui::Image& menuBackground) {
    SoundManager::PlaySound(Sound::Button);
    PlayerInfo::SetBG(theme);
    UpdateBG(background, menuBackground);
    if (UIController::instance) UIController::instance->updateSelectedBGFrame();
}

void ThemeChooser::UpdateBG(engine::ui::Image& background, engine::ui::Image& menuBackground) {
    // A short catalogue has been reported when it was loaded; the images then show no sprite.
    const auto& sprites = GameAssets::instance()->background;
    // A negative value would wrap to a huge index, so the one comparison with size() guards both
    // ends.
    const auto index = static_cast<size_t>(PlayerInfo::currentBG);
    const engine::Sprite* sprite = index < sprites.size() ? sprites[index] : nullptr;
    // The width test is strict: a sprite 1 unit wide is enlarged 5 times, one of 1.2 keeps scale
    // 1. A missing sprite takes the small-art scale too.
    const engine::Vector3 scale = sprite && sprite->worldSize().x > 1
                                      ? engine::Vector3::one()
                                      : engine::Vector3{kSmallArtScale, kSmallArtScale, kSmallArtScale};
    for (engine::ui::Image* image : {&background, &menuBackground}) {
        image->sprite = sprite;
        // Set on every call, so that going from small to large artwork brings the scale back from
        // 5 to 1.
        image->transform().setLocalScale(scale);
    }
}

}  // namespace dice
