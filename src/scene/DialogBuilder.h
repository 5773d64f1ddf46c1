#pragma once

#include <initializer_list>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace dice {

class GameController;
class UIController;
class UiFactory;

// The panels that interrupt play: the score-goal panel, the Undo and Bomb notices, the end-game panel
// with its second-chance offer, and the three tutorials. All start hidden; the game shows them.
class DialogBuilder {
public:
    DialogBuilder(const UiFactory& ui, engine::Transform& canvas, GameController& game,
                  UIController& controls)
        : ui_(ui), canvas_(canvas), game_(game), controls_(controls) {}

    void Build();

private:
    void ScoreMarkPanel();
    void RewardGroup(engine::Transform& panel);
    // A power-up's notice: its close control calls `close`, its video button asks for a `reward` ad.
    engine::GameObject* Notice(const std::string& name, const std::string& title, const char* iconId,
                               const std::string& message, const std::string& reward,
                               void (GameController::*close)());
    void EndGamePanel();
    // An illustration of a tutorial: a sprite placed from the middle of the card's picture row.
    struct Picture {
        const char* spriteId;
        engine::Vector2 position;
        float size;
    };
    // Its button calls `close` on the settings controller.
    engine::GameObject* Tutorial(const std::string& name, const std::string& title,
                                 const std::string& message, std::initializer_list<Picture> pictures,
                                 void (UIController::*close)());

    const UiFactory& ui_;
    engine::Transform& canvas_;
    GameController& game_;
    UIController& controls_;
};

}  // namespace dice
