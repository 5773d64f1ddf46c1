#pragma once

namespace dice {

// The Undo power-up as the game controller sees it. The power-ups are rules acting on the game flow and
// sit above it, so whoever builds the scene installs them (GameController::InstallPowerUps).
class UndoPowerUp {
public:
    virtual ~UndoPowerUp() = default;

    // The Undo button's click.
    virtual void Undo() = 0;
};

}  // namespace dice
