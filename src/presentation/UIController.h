#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "input/InputGate.h"

namespace engine {
struct Sprite;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace dice {

// Drives the settings panel, the theme panel, the mute buttons' images and the three tutorials. Every
// operation is a button's action, except the start-up, which must run after the game controller's: it
// reads the theme names and mute flags that start-up writes.
class UIController : public engine::Component {
public:
    static inline engine::Ref<UIController> instance;

    // The game's one input gate, which the settings panel and the tutorials hold while they are up;
    // assigned by the scene builder.
    InputGate* inputGate = nullptr;

    // Scene references, assigned by the scene builder.
    engine::Ref<engine::ui::Image> SFXBtn;
    engine::Ref<engine::ui::Image> MusicBtn;
    engine::Ref<engine::ui::Image> SelectionMode;
    engine::Ref<engine::GameObject> settingUI;
    engine::Ref<engine::GameObject> settingComponents;
    // Has the children "Resume", "Restart" and "Theme".
    engine::Ref<engine::GameObject> settingBtns;
    engine::Ref<engine::GameObject> themeUI;
    engine::Ref<engine::GameObject> dicePreviewHolder;
    engine::Ref<engine::GameObject> backgroundPreview;
    engine::Ref<engine::GameObject> diceSelections;
    engine::Ref<engine::GameObject> backgroundSelections;
    engine::Ref<engine::GameObject> mainMenu;
    engine::Ref<engine::GameObject> howToPlayTut;
    engine::Ref<engine::GameObject> bombTut;
    engine::Ref<engine::GameObject> undoTut;
    // The end-of-game panel's final score and its new-best mark.
    engine::Ref<engine::Text> endGameScoreTxt;
    engine::Ref<engine::GameObject> endGameBestTxt;
    // The "Piece above finger" check box and its mark.
    engine::Ref<engine::ui::Image> PieceAboveFingerBtn;
    engine::Ref<engine::GameObject> pieceAboveFingerCheck;
    // A tab of the theme panel: the chosen one shows its own look, the other one the unchosen look. The
    // caption's rim belongs to the chosen face's colour; the dark caption on the grey face needs none.
    struct ThemeTab {
        engine::Ref<engine::ui::Image> face;
        engine::Ref<engine::Text> caption;
        const engine::Sprite* chosenSprite = nullptr;
        float chosenRimWidth = 0;
    };
    ThemeTab diceTab;
    ThemeTab backgroundTab;
    const engine::Sprite* unchosenTabSprite = nullptr;
    engine::Color chosenTabText;
    engine::Color unchosenTabText;
    // One frame per dice theme, in PlayerDiceTheme value order.
    std::vector<engine::Ref<engine::ui::Image>> diceThemes;
    // One frame per background, in PlayerBG value order.
    std::vector<engine::Ref<engine::ui::Image>> backgrounds;

    // Opens or closes the settings panel; over the main menu it hides the in-game controls.
    void TriggerSettingUI();
    // Opens or closes the theme panel.
    void TriggerThemeUI();
    // The same; from the main menu (origin "MainMenu") the settings panel is toggled first.
    void TriggerThemeUI(const std::string& origin);
    // The theme panel's two tabs.
    void SetChooseDiceTheme();
    void SetChooseBackground();

    // Marks the dice-theme tab as chosen when `dice`, else the background tab.
    void MarkThemeTabs(bool dice);

    // Each closes its tutorial for good.
    void TriggerHowToPLayTut();
    void TriggerBombTut();
    void TriggerUndoTut();

    void UpdateSFXBtn();
    void UpdateMusicBtn();

    // Writes the final score on the end-of-game panel and marks it when it is the best so far (at or
    // above the stored high score, which follows the score during play).
    void ShowFinalScore(int score);

    // Flips the "Piece above finger" setting, with the button sound.
    void TriggerPieceAboveFinger();
    void UpdatePieceAboveFingerBtn();

    // Frame the stored choice and show its preview.
    void updateSelectedDiceFrame();
    void updateSelectedBGFrame();

protected:
    void Start() override;

private:
    void CloseTutorial(engine::Ref<engine::GameObject> tutorial);
    // A tutorial card holds the piece until its own button closes it: whether one besides `closing` is
    // up, still holding it.
    bool OtherTutorialShowing(const engine::Ref<engine::GameObject>& closing) const;
    // The dice-theme tab when `dice`, else the background tab, with its header image.
    void ShowTab(bool dice);
    // The panel's state lives in its object: an active one closes, an inactive one opens.
    static void Toggle(engine::GameObject& panel);
    // Puts the normal frame on every entry and the chosen frame on entry `selected`.
    static void MarkSelected(const std::vector<engine::Ref<engine::ui::Image>>& frames, size_t selected);
};

}  // namespace dice
