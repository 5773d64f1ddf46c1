#include "scene/AdCardBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "scene/GameWiring.h"
#include "scene/UiFactory.h"
#include "services/AdManager.h"
#include "services/LocalAdCard.h"

namespace dice {
namespace {

constexpr engine::Vector2 kCentre{0.5f, 0.5f};

template <class Call>
std::function<void()> OnGame(Call call) {
    return [call] {
        if (GameController* game = GameController::instance.get()) call(*game);
    };
}

}  // namespace

void AdCardBuilder::Build() {
    engine::GameObject* panel = ui_.Overlay("adCard", canvas_);
    engine::Transform& card =
        ui_.Card("adCardBox", panel->transform(), {kCentre, {}, {820, 900}})->transform();
    ui_.Ribbon("adCardRibbon", "adCardTitle", card, {kCentre, {0, 400}, {900, 200}}, "Advertisement", 64);
    ui_.Icon("adCardIcon", card, {kCentre, {0, 140}, {240, 240}}, "icons/video");
    // The card says what it is for as it opens.
    engine::Text* message =
        ui_.Label("adCardTxt", card, {kCentre, {0, -60}, {720, 120}}, "", 48, ui_.Colour("textDark"));
    engine::Text* countdown =
        ui_.Label("adCardCountdown", card, {kCentre, {0, -200}, {720, 90}}, "", 56, ui_.Colour("textDark"));
    engine::Button* close =
        ui_.TextButton("adCardCloseBtn", card, {kCentre, {0, -340}, {460, 150}}, "blue", "Close", 56);
    panel->SetActive(false);

    auto* driver = ui_.scene().CreateObject("LocalAdCard")->AddComponent<LocalAdCard>();
    driver->panel = panel;
    driver->messageTxt = message;
    driver->countdownTxt = countdown;
    Wire(*close, *driver, [](LocalAdCard& shown) { shown.Close(); });
}

void WireAdManager(AdManager& ads) {
    ads.closeEffects = {
        .triggerUndoNotice = OnGame([](GameController& game) { game.TriggerUndoNotice(); }),
        .triggerBombNotice = OnGame([](GameController& game) { game.TriggerBombNotice(); }),
        .continueGame = OnGame([](GameController& game) { game.ContinueGame(); }),
        .closeScoreMarkBtn =
            [](const std::string& origin) {
                if (GameController* game = GameController::instance.get()) game->CloseScoreMarkBtn(origin);
            },
    };
}

}  // namespace dice
