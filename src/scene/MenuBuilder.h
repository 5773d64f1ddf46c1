#pragma once

#include <string>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace dice {

class GameController;
class UIController;
class UiFactory;

// The main menu (new game, resume, high score) over the opening board, the settings panel and the
// theme panel with its two tabs.
class MenuBuilder {
public:
    MenuBuilder(const UiFactory& ui, engine::Transform& canvas, GameController& game, UIController& controls)
        : ui_(ui), canvas_(canvas), game_(game), controls_(controls) {}

    void Build();

private:
    void MainMenu();
    void MenuControls(engine::Transform& menu);
    void SettingsPanel();
    // Returns the row that holds it.
    engine::GameObject* PieceAboveFingerToggle(engine::Transform& card);
    void ThemePanel();
    // Hands the settings controller what marks the chosen tab.
    void ThemeTabLooks(engine::Button& diceTab, engine::Button& backgroundTab);
    // One tab of the theme panel: four framed entries, a preview in each, named after the members. The
    // frames go to the settings controller's list of that tab.
    engine::GameObject* Selections(engine::Transform& card, const std::string& name,
                                   const std::string& prefix, bool dice);

    const UiFactory& ui_;
    engine::Transform& canvas_;
    GameController& game_;
    UIController& controls_;
};

}  // namespace dice
