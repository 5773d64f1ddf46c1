/*
 * Assembles the pop-up panels from UiFactory parts and hands the two controllers the objects they
 * later show, hide or write to. Build needs the canvas and both controllers to exist, because it
 * stores straight into their fields. A panel is filled and its buttons are tied to controller
 * methods while it is still active, then it is switched off. Stack sets out the rows of a card
 * from top to bottom, whatever order they were made in. The button handlers capture nothing of the
 * builder itself, so it can be a temporary that ends with the Build call.
 */
#include "scene/DialogBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "presentation/UIController.h"
#include "scene/GameWiring.h"
#include "scene/UiFactory.h"

namespace dice {
namespace {

using engine::Vector2;

// Anchors are fractions of the parent's size with y growing upwards, so 1 is the top edge and 0
// the bottom.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr float kOkFontSize = 60;
const engine::Color kNewBest{1.0f, 0.62f, 0.16f, 1};
const engine::Color kNewBestRim{0.16f, 0.09f, 0.30f, 1};
constexpr float kMessageFontSize = 48;
// Between the shown parts of a card, top to bottom.
constexpr float kCardSpacing = 28;
// Inside the end card's inner area.
constexpr float kEndLineWidth = 690;
// Where a notice's content slides in from (and back to when it closes).
constexpr engine::Vector3 kNoticeHiddenOffset{0, -200, 0};

// The group's alpha applies to the object and all below it, so one value fades a whole block.
// Callers here start it at 0, which keeps the block invisible even after its panel is switched on.
engine::CanvasGroup* AddGroup(engine::GameObject& object, float alpha) {
    auto* group = object.AddComponent<engine::CanvasGroup>();
    group->alpha = alpha;
    return group;
}

}  // namespace

// Panels made later lie later in the canvas and draw over earlier ones, so the order of these
// calls is also the drawing order.
void DialogBuilder::Build() {
    ScoreMarkPanel();
    game_.undoNotice =
        Notice("undoNotice", "Out of Undos", "icons/undo", "Watch a short video\nto get one more undo.",
               "Undo", &GameController::TriggerUndoNotice);
    game_.bombNotice =
        Notice("bombNotice", "Out of Bombs", "icons/bomb", "Watch a short video\nto get one more bomb.",
               "Bomb", &GameController::TriggerBombNotice);
    EndGamePanel();
    // One panel is stored in both controllers, here and for the two tutorials below. They share
    // the same object, so hiding it through one hides it for the other.
    game_.howToPlayTut = controls_.howToPlayTut =
        Tutorial("howToPlayTut", "How to Play",
                 "Drag the dice onto the board.\nThree equal neighbours merge\ninto the next "
                 "level.\nTap a pair to turn it.",
                 {{"previews/dice_classic", {-40, 0}, 300}, {"icons/hand", {120, -80}, 170}},
                 &UIController::TriggerHowToPLayTut);
    game_.undoTut = controls_.undoTut =
        Tutorial("undoTut", "Undo unlocked!", "Changed your mind?\nUndo takes back\nyour last move.",
                 {{"icons/undo", {}, 240}}, &UIController::TriggerUndoTut);
    game_.bomberTut = controls_.bombTut =
        Tutorial("bomberTut", "Bomb unlocked!", "Tap Bomb, then tap a die\nto blast it off the board.",
                 {{"icons/bomb", {}, 240}}, &UIController::TriggerBombTut);
}

// The goal panel's routines address its parts by child index and the one name "Score"; the panel's own
// image is a tint they fade in, and its button closes it.
void DialogBuilder::ScoreMarkPanel() {
    engine::GameObject* panel = ui_.Fill("scoreMarkUI", canvas_);
    panel->AddComponent<engine::ui::Image>()->color = engine::Color::clear();
    Wire(*panel->AddComponent<engine::Button>(), game_,
         [](GameController& game) { game.CloseScoreMarkBtn(ScoreMarks::kPanelOrigin); });

    engine::Text* headline = ui_.Ribbon("scoreMarkHeadline", "scoreMarkHeadlineTxt", panel->transform(),
                                        {kCentre, {}, {900, 200}}, "Reach Score");
    // Ribbon hands back its text, so the text's parent is the block to fade. The medal, star and
    // score are added to that same parent and therefore fade together with the headline.
    engine::GameObject& group = headline->transform().parent()->gameObject();
    AddGroup(group, 0);
    auto* medal =
        ui_.Image("scoreMarkMedal", group.transform(), {kCentre, {0, -240}, {300, 300}}, "ui/button_round");
    // A tap on the medal passes through to the panel behind it, whose button closes the panel.
    medal->raycastTarget = false;
    ui_.Icon("scoreMarkStar", group.transform(), {kCentre, {0, -118}, {96, 96}}, "icons/star");
    ui_.Label("Score", group.transform(), {kCentre, {0, -246}, {280, 150}}, "100", 96,
              ui_.Colour("textDark"));

    RewardGroup(panel->transform());
    engine::Text* tapToContinue =
        ui_.Label("scoreMarkTapTxt", panel->transform(), {kBottom, {0, 150}, {900, 80}}, "Tap to continue",
                  48, ui_.Colour("textDark"));
    // It sits on the dimmed background, whose darker themes leave dark text too faint.
    tapToContinue->outlineColor = ui_.Colour("textDarkRim");
    tapToContinue->outlineWidth = 3;
    panel->SetActive(false);
    game_.scoreMarkUI = panel;
}

// Between the raised goal medal and "Tap to continue", with room to spare on a 9:16 screen.
void DialogBuilder::RewardGroup(engine::Transform& panel) {
    // Centred 445 below the middle and 560 tall, the group runs from 165 to 725 below the middle.
    // It hangs from the panel and not from the headline's group, so the two can fade separately.
    engine::GameObject* group = ui_.Node("scoreMarkReward", panel, {kCentre, {0, -445}, {640, 560}});
    AddGroup(*group, 0);
    engine::ui::Image* card = ui_.Card("scoreMarkRewardCard", group->transform(), {kCentre, {}, {640, 560}});
    engine::Transform& box = card->transform();
    // Made in the order the goal panel's routines count them; stacked with the reward above its button.
    engine::ui::Image* icon = ui_.Icon("scoreMarkRewardIcon", box, {kCentre, {}, {120, 120}}, "icons/undo");
    engine::Button* ad = ui_.TextButton("scoreMarkAdBtn", box, {kCentre, {}, {460, 144}}, "green",
                                        "Get 2 more", 48, "icons/video");
    engine::Text* reward =
        ui_.Label("scoreMarkRewardTxt", box, {kCentre, {}, {520, 90}}, "Undo x1", 64, ui_.Colour("textDark"));
    // No ribbon covers the top of this card, so the stack starts at depth 0, and the rows are 10
    // apart instead of kCardSpacing. The list gives the order on screen; the child order stays
    // icon, button, text.
    ui_.Stack(*card, 0, 10, {&icon->gameObject(), &reward->gameObject(), &ad->gameObject()});
}

// The content (child 0) fades and slides in from below; the panel itself only dims the game.
engine::GameObject* DialogBuilder::Notice(const std::string& name, const std::string& title,
                                          const char* iconId, const std::string& message,
                                          const std::string& reward, void (GameController::*close)()) {
    engine::GameObject* panel = ui_.Overlay(name, canvas_);
    engine::GameObject* content = ui_.Node(name + "Content", panel->transform(), {kCentre, {}, {760, 900}});
    AddGroup(*content, 0);
    // Replaces the zero position Node was just given. Together with the alpha of 0 this is the
    // closed state: switching the panel on shows only the dimming until the content is moved up
    // and faded in.
    content->transform().setLocalPosition(kNoticeHiddenOffset);
    engine::ui::Image* card = ui_.Card(name + "Card", content->transform(), {kCentre, {}, {760, 900}});
    engine::Transform& box = card->transform();
    // Kept in a variable because it is used twice: to place the ribbon, and to tell the stack how
    // far down the card the ribbon reaches. The first row must start below that depth.
    const Place ribbon{kTop, {0, -40}, {880, 196}};
    ui_.Ribbon(name + "Ribbon", name + "Title", box, ribbon, title, 64);
    // The 760 repeats the card's width, so change both together. The close control is also the
    // first entry of the stack below and takes a row of its own.
    engine::Button* closeBtn =
        ui_.IconButton(name + "CloseBtn", box, UiFactory::CloseInFirstRow(760), "icons/close");
    // The member pointer is captured by value, since the button is pressed long after this call
    // has returned.
    Wire(*closeBtn, game_, [close](GameController& game) { (game.*close)(); });
    engine::ui::Image* icon = ui_.Icon(name + "Icon", box, {kCentre, {}, {220, 220}}, iconId);
    engine::Text* text = ui_.Label(name + "Txt", box, {kCentre, {}, {620, 160}}, message, kMessageFontSize,
                                   ui_.Colour("textDark"));
    engine::Button* ad = ui_.TextButton(name + "AdBtn", box, {kCentre, {}, {560, 175}}, "green", "Get 1 free",
                                        58, "icons/video");
    // Captures a copy of the string. The parameter is a reference to the caller's temporary, which
    // is gone by the time the button is pressed.
    Wire(*ad, game_, [reward](GameController& game) { game.ShowRewardedAd(reward); });
    ui_.Stack(*card, UiFactory::DepthBelowTop(ribbon), kCardSpacing,
              {&closeBtn->gameObject(), &icon->gameObject(), &text->gameObject(), &ad->gameObject()});
    panel->SetActive(false);
    return panel;
}

// The second-chance offer and the new-best line show only when they apply; the card closes up
// around whatever shows.
void DialogBuilder::EndGamePanel() {
    engine::GameObject* panel = ui_.Overlay("endGameUI", canvas_);
    engine::ui::Image* cardImage =
        ui_.Card("endGameCard", panel->transform(), {kCentre, {0, 30}, {860, 1200}});
    engine::Transform& card = cardImage->transform();
    // As in the notices, one value places the ribbon and gives the depth at which the rows begin.
    const Place ribbon{kTop, {0, -60}, {920, 204}};
    ui_.Ribbon("endGameRibbon", "endGameTitle", card, ribbon, "Game Over", 76);
    engine::Text* reason = ui_.Label("endGameTxt", card, {kCentre, {}, {kEndLineWidth, 80}},
                                     "The board is full!", 54, ui_.Colour("textDark"));
    // The settings controller gets the text itself because the number changes; "0" only stands
    // until a score is written.
    controls_.endGameScoreTxt = ui_.Label("endGameScoreTxt", card, {kCentre, {}, {kEndLineWidth, 130}}, "0",
                                          110, ui_.Colour("textDark"));
    engine::Text* newBest =
        ui_.Label("endGameBestTxt", card, {kCentre, {}, {kEndLineWidth, 70}}, "New best!", 56, kNewBest);
    newBest->outlineColor = kNewBestRim;
    newBest->outlineWidth = 3;
    // Hidden until a new best is reached. It is still listed in the stack, so it has its place
    // between the score and the buttons when it is switched on.
    newBest->gameObject().SetActive(false);
    controls_.endGameBestTxt = &newBest->gameObject();

    engine::Button* secondChance = ui_.TextButton("secondChanceBtn", card, {kCentre, {}, {640, 200}}, "green",
                                                  "Continue", 68, "icons/video");
    // A child of the button, so it shows and hides with the offer. The button's lower edge is 100
    // below its centre; this line is 60 tall and centred at 135 below, so it starts at 105, just
    // clear of the edge.
    ui_.Label("secondChanceTxt", secondChance->transform(), {kCentre, {0, -135}, {kEndLineWidth, 60}},
              "Watch a video to clear the middle", 40, ui_.Colour("textMuted"), false);
    // The string names the reward, as "Undo" and "Bomb" do for the notices, and must match what
    // the game controller expects.
    Wire(*secondChance, game_, [](GameController& game) { game.ShowRewardedAd("SecondChance"); });
    game_.secondChanceBtn = &secondChance->gameObject();

    engine::Button* restart = ui_.TextButton("RestartBtn", card, {kCentre, {}, {640, 176}}, "orange",
                                             "Restart", 62, "icons/restart");
    Wire(*restart, game_, [](GameController& game) { game.Restart(); });
    // One row for the stack, holding two buttons side by side. Each is 320 wide and centred 170
    // from the middle, so they cover -330 to -10 and 10 to 330: a gap of 20, and exactly the row's
    // width of 660.
    engine::GameObject* exits = ui_.Node("endGameExits", card, {kCentre, {}, {660, 150}});
    engine::Button* home = ui_.TextButton("HomeBtn", exits->transform(), {kCentre, {-170, 0}, {320, 150}},
                                          "blue", "Home", 52, "icons/home");
    Wire(*home, game_, [](GameController& game) { game.ReturnHome(); });
    engine::Button* giveUp = ui_.TextButton("GiveUpBtn", exits->transform(), {kCentre, {170, 0}, {320, 150}},
                                            "red", "Give Up", 52);
    Wire(*giveUp, game_, [](GameController& game) { game.GiveUp(); });
    ui_.Stack(*cardImage, UiFactory::DepthBelowTop(ribbon), kCardSpacing,
              {&reason->gameObject(), &controls_.endGameScoreTxt->gameObject(), &newBest->gameObject(),
               &secondChance->gameObject(), &restart->gameObject(), exits});
    panel->SetActive(false);
    game_.endGameUI = panel;
}

// Unlike a notice, a tutorial has no fading group, so it appears complete as soon as its panel is
// switched on. The list of pictures must not be empty, because the first one is read without a
// check to size the picture row.
engine::GameObject* DialogBuilder::Tutorial(const std::string& name, const std::string& title,
                                            const std::string& message,
                                            std::initializer_list<Picture> pictures,
                                            void (UIController::*close)()) {
    engine::GameObject* panel = ui_.Overlay(name, canvas_);
    engine::ui::Image* cardImage = ui_.Card(name + "Card", panel->transform(), {kCentre, {}, {820, 1000}});
    engine::Transform& card = cardImage->transform();
    const Place ribbon{kTop, {0, -50}, {900, 200}};
    ui_.Ribbon(name + "Ribbon", name + "Title", card, ribbon, title, 64);
    // The first picture sets the illustration's height; the others may reach past it.
    engine::GameObject* illustration =
        ui_.Node(name + "Pictures", card, {kCentre, {}, {660, pictures.begin()->size}});
    int index = 0;
    // List order is drawing order, so the hand of "How to Play" lies over the dice. That row is
    // 300 tall and ends 150 below its middle; the hand, 170 tall and centred 80 below, ends at 165
    // and so reaches 15 past it.
    for (const Picture& picture : pictures) {
        ui_.Icon(name + "Picture" + std::to_string(index++), illustration->transform(),
                 {kCentre, picture.position, {picture.size, picture.size}}, picture.spriteId);
    }
    engine::Text* text = ui_.Label(name + "Txt", card, {kCentre, {}, {660, 250}}, message, kMessageFontSize,
                                   ui_.Colour("textDark"));
    engine::Button* ok = ui_.TextButton(name + "OkBtn", card, {kCentre, {}, {500, 156}}, "green", "Got it!",
                                        kOkFontSize, "icons/check");
    Wire(*ok, controls_, [close](UIController& controls) { (controls.*close)(); });
    // The pictures count as one row of the row object's own size, so a picture that reaches past
    // it does not push the text down.
    ui_.Stack(*cardImage, UiFactory::DepthBelowTop(ribbon), kCardSpacing,
              {illustration, &text->gameObject(), &ok->gameObject()});
    panel->SetActive(false);
    return panel;
}

}  // namespace dice
