#pragma once

namespace dice {

class GameController;

// Brings the scene in line with what the player chose in earlier runs, at every start-up: the camera's
// framing for the screen, the power-up charge labels, the sound volumes and the background.
class StoredSettings {
public:
    explicit StoredSettings(GameController& game) : game_(game) {}

    void FitCameraToScreen();
    void ShowChargeCounts();
    void ApplySoundVolumes();
    void UpdateBG();

private:
    GameController& game_;
};

}  // namespace dice
