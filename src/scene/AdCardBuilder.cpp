/*
 * Builds the hidden advertisement card, hands its parts to a LocalAdCard component that drives it,
 * and separately fills AdManager's close effects with calls into the game controller.
 */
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
constexpr engine::Vector2 kTop{0.5f, 1};

template <class Call>
std::function<void()> OnGame(Call call) {
    // Holds the call by value, since the returned function outlives this one. The controller is
    // looked up when the effect runs, not when it is wired, and without one the effect does
    // nothing.
    return [call] {
        if (GameController* game = GameController::instance.get()) call(*game);
    };
}

}  // namespace

void AdCardBuilder::Build() {
    engine::GameObject* panel = ui_.Overlay("adCard", canvas_);
    engine::ui::Image* cardImage = ui_.Card("adCardBox", panel->transform(), {kCentre, {}, {820, 900}});
    engine::Transform& card = cardImage->transform();
    // Kept in a variable because it both places the ribbon and tells Stack how far down the ribbon
    // reaches. At 900 wide it is 80 wider than the card.
    const Place ribbon{kTop, {0, -50}, {900, 200}};
    ui_.Ribbon("adCardRibbon", "adCardTitle", card, ribbon, "Advertisement", 64);
    engine::ui::Image* icon = ui_.Icon("adCardIcon", card, {kCentre, {}, {240, 240}}, "icons/video");
    // The card says what it is for as it opens.
    engine::Text* message =
        ui_.Label("adCardTxt", card, {kCentre, {}, {660, 120}}, "", 48, ui_.Colour("textDark"));
    engine::Text* countdown =
        ui_.Label("adCardCountdown", card, {kCentre, {}, {660, 90}}, "", 56, ui_.Colour("textDark"));
    engine::Button* close =
        ui_.TextButton("adCardCloseBtn", card, {kCentre, {}, {460, 150}}, "blue", "Close", 56);
    // The four items were all created at the same centre place, so their positions come from here.
    // Their heights, 240 + 120 + 90 + 150, take 600 of the card's 900.
    ui_.Stack(*cardImage, UiFactory::DepthBelowTop(ribbon), 24,
              {&icon->gameObject(), &message->gameObject(), &countdown->gameObject(), &close->gameObject()});
    panel->SetActive(false);

    // The driver sits on an object of its own, so deactivating the panel does not deactivate the
    // driver.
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
                // Written out because OnGame only makes functions without arguments and this one
                // passes the origin on; the controller check is the same.
                if (GameController* game = GameController::instance.get()) game->CloseScoreMarkBtn(origin);
            },
    };
}

}  // namespace dice
