/*
 * Switches the settings panel, theme panel, tabs and tutorials by setting objects active or
 * inactive, and paints buttons and selection frames from what PlayerInfo holds. No open or closed
 * flag is kept here: an object's active state is read back after it changes, and the input gate
 * and neighbouring controls are set from it. Start paints the stored choices once and then runs
 * the settings toggle; button actions later go through the same methods. The scene references and
 * the input gate must be assigned before Start, which already dereferences them.
 */
#include "presentation/UIController.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"

namespace dice {

namespace {

// The settings panel's controls that only make sense in a game.
constexpr const char* kInGameSettingButtons[] = {"Resume", "Restart", "Theme"};
constexpr const char* kThemeBackButton = "BackBtn(Theme)";

}  // namespace

// The game controller's start-up has already stored the theme names and rebuilt the sound volumes.
void UIController::Start() {
    instance = this;
    UpdateMusicBtn();
    UpdateSFXBtn();
    updateSelectedDiceFrame();
    updateSelectedBGFrame();
    UpdatePieceAboveFingerBtn();
    // The scene holds the panel open, so this shows it closed.
    TriggerSettingUI();
}

// The toggle comes first because the gate is then held or released by the panel's new state. A
// theme panel that is still showing is toggled shut as well, which also brings settingComponents
// back for the next opening.
void UIController::TriggerSettingUI() {
    Toggle(*settingUI);
    inputGate->Hold(InputHold::Settings, settingUI->activeInHierarchy());
    const bool overMenu = mainMenu->activeInHierarchy();
    if (themeUI->activeInHierarchy()) TriggerThemeUI();
    for (const char* name : kInGameSettingButtons) {
        // Each name must be found under settingBtns, as the result is dereferenced directly.
        settingBtns->transform().Find(name)->gameObject().SetActive(!overMenu);
    }
    SoundManager::PlaySound(Sound::Button);
}

void UIController::TriggerThemeUI() {
    Toggle(*themeUI);
    themeUI->transform().Find(kThemeBackButton)->gameObject().SetActive(!mainMenu->activeInHierarchy());
    // Reads activeSelf, the flag Toggle has just flipped, so the settings controls and the theme
    // panel swap even while a parent is inactive.
    settingComponents->SetActive(!themeUI->activeSelf());
    SoundManager::PlaySound(Sound::Button);
}

void UIController::TriggerThemeUI(const std::string& origin) {
    // With both panels closed, the settings panel opens first and then the theme panel opens and
    // hides settingComponents.
    if (origin == "MainMenu") TriggerSettingUI();
    TriggerThemeUI();
}

void UIController::SetChooseDiceTheme() { ShowTab(true); }
void UIController::SetChooseBackground() { ShowTab(false); }

void UIController::ShowTab(bool dice) {
    SoundManager::PlaySound(Sound::Button);
    const GameAssets& assets = *GameAssets::instance();
    SelectionMode->sprite = dice ? assets.ChooseDiceThemeSprite : assets.ChooseBackgroundSprite;
    diceSelections->SetActive(dice);
    backgroundSelections->SetActive(!dice);
    MarkThemeTabs(dice);
}

void UIController::MarkThemeTabs(bool dice) {
    // Pairs each tab with whether it is the chosen one: for dice = true, diceTab gets true and
    // backgroundTab false. The tabs go in by address, so the scene's own are read rather than
    // copies.
    for (const auto& [tab, chosen] : {std::pair{&diceTab, dice}, std::pair{&backgroundTab, !dice}}) {
        if (tab->face) tab->face->sprite = chosen ? tab->chosenSprite : unchosenTabSprite;
        if (!tab->caption) continue;
        tab->caption->color = chosen ? chosenTabText : unchosenTabText;
        tab->caption->outlineWidth = chosen ? tab->chosenRimWidth : 0;
    }
}

void UIController::TriggerHowToPLayTut() { CloseTutorial(howToPlayTut); }
void UIController::TriggerBombTut() { CloseTutorial(bombTut); }
void UIController::TriggerUndoTut() { CloseTutorial(undoTut); }

// A tutorial is shown at most once per scene load.
void UIController::CloseTutorial(engine::Ref<engine::GameObject> tutorial) {
    // The closing card is still active at this point, so it is passed along to be left out of the
    // count; otherwise it would keep the gate held by itself.
    inputGate->Hold(InputHold::Tutorial, OtherTutorialShowing(tutorial));
    scene().Destroy(tutorial.get());
}

bool UIController::OtherTutorialShowing(const engine::Ref<engine::GameObject>& closing) const {
    for (const engine::Ref<engine::GameObject>& tutorial : {howToPlayTut, bombTut, undoTut}) {
        // If bombTut is up while howToPlayTut closes, this returns true and the piece stays held
        // until bombTut is closed too.
        if (tutorial && tutorial != closing && tutorial->activeInHierarchy()) return true;
    }
    return false;
}

void UIController::ShowFinalScore(int score) {
    if (endGameScoreTxt) endGameScoreTxt->text = std::to_string(score);
    // A game that ends at 0 with a stored high score of 0 would pass the second test, so the first
    // one keeps the mark off.
    if (endGameBestTxt) endGameBestTxt->SetActive(score > 0 && score >= PlayerInfo::GetHighScore());
}

void UIController::UpdateSFXBtn() {
    const GameAssets& assets = *GameAssets::instance();
    SFXBtn->sprite = PlayerInfo::GetMuteSFX() != 0 ? assets.offBtn : assets.onBtn;
}

void UIController::UpdateMusicBtn() {
    const GameAssets& assets = *GameAssets::instance();
    MusicBtn->sprite = PlayerInfo::GetMuteMusic() != 0 ? assets.offBtn : assets.onBtn;
}

void UIController::TriggerPieceAboveFinger() {
    SoundManager::PlaySound(Sound::Button);
    // Any non-zero value becomes 0 and 0 becomes 1. It is stored before the refresh below, which
    // reads it back.
    PlayerInfo::SetPieceAboveFinger(PlayerInfo::GetPieceAboveFinger() != 0 ? 0 : 1);
    UpdatePieceAboveFingerBtn();
}

void UIController::UpdatePieceAboveFingerBtn() {
    if (pieceAboveFingerCheck) pieceAboveFingerCheck->SetActive(PlayerInfo::GetPieceAboveFinger() != 0);
}

void UIController::updateSelectedDiceFrame() {
    // The member's value indexes both the frames and GameAssets' DicePreview, so the two lists
    // must share the enum's order.
    const auto theme = static_cast<size_t>(ParseMember<PlayerDiceTheme>(PlayerInfo::GetDiceTheme()));
    MarkSelected(diceThemes, theme);

    engine::Transform& holder = dicePreviewHolder->transform();
    // Child 0 is taken to be the previous preview, so nothing else may come first under the
    // holder.
    if (engine::Transform* previous = holder.GetChild(0)) scene().Destroy(&previous->gameObject());
    engine::GameObject* preview = scene().Instantiate(GameAssets::instance()->DicePreview.at(theme),
                                                      holder.position(), engine::Quaternion::identity());
    preview->transform().SetParent(&holder, true);
    // Set after parenting, so the preview ends at scale 1 relative to the holder whatever
    // SetParent did to it.
    preview->transform().setLocalScale(engine::Vector3::one());
}

void UIController::updateSelectedBGFrame() {
    // The frame follows the stored name while the preview below follows currentBG, so both must be
    // up to date before this call.
    MarkSelected(backgrounds, static_cast<size_t>(ParseMember<PlayerBG>(PlayerInfo::GetBG())));
    backgroundPreview->GetComponent<engine::ui::Image>()->sprite =
        GameAssets::instance()->backgroundPreview.at(static_cast<size_t>(PlayerInfo::currentBG));
}

void UIController::Toggle(engine::GameObject& panel) { panel.SetActive(!panel.activeSelf()); }

void UIController::MarkSelected(const std::vector<engine::Ref<engine::ui::Image>>& frames, size_t selected) {
    const GameAssets& assets = *GameAssets::instance();
    for (const engine::Ref<engine::ui::Image>& frame : frames) frame->sprite = assets.SelectionFrame;
    // Runs after the reset so that one frame ends up marked. An index past the end throws
    // std::out_of_range, with the frames already back to normal.
    frames.at(selected)->sprite = assets.SelectedFrame;
}

}  // namespace dice
