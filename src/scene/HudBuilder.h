#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
class Text;
class Transform;
}  // namespace engine

namespace dice {

class GameController;
class UIController;
class UiFactory;

// The in-game interface under every panel: the top bar (high score, score, goal slider, settings), the
// Undo and Bomb buttons beside the holder, the praise text of combos, the bomb-phase banner and the
// notice of a locked power-up. Assigns the game controller's references to them. Over every panel: the
// strip that says progress cannot be saved.
class HudBuilder {
public:
    HudBuilder(const UiFactory& ui, engine::Transform& canvas, GameController& game, UIController& controls)
        : ui_(ui), canvas_(canvas), game_(game), controls_(controls) {}

    void Build();
    // Built after the menus and dialogs, so that it shows over them too.
    void BuildStorageNotice();

private:
    void TopBar();
    void ScoreSlider(engine::Transform& bar);
    void PowerUps();
    engine::Button* PowerUp(const std::string& name, const std::string& countName, engine::Vector3 point,
                            const char* iconId, engine::Ref<engine::Text>& count);
    void Praise();
    void BombPhaseBanner();
    void AbilityLockedNotice();

    const UiFactory& ui_;
    engine::Transform& canvas_;
    GameController& game_;
    UIController& controls_;
};

}  // namespace dice
