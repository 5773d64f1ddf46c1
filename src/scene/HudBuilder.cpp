#include "scene/HudBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "presentation/UIController.h"
#include "scene/GameWiring.h"
#include "scene/SceneLayout.h"
#include "scene/StorageNotice.h"
#include "scene/UiFactory.h"
#include "scene/WorldAnchor.h"

namespace dice {
namespace {

using engine::Color;
using engine::Vector2;

constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kCentre{0.5f, 0.5f};
// The top bar fits above the board on every screen from 9:21 to 3:4 (the board's frame starts 428
// reference units below the top at the least).
constexpr float kTopBarHeight = 390;
constexpr float kPowerUpSize = 180;
// The round art's face, 0.85 of its box, holds the widest count label, "99+".
constexpr float kBadgeSize = 104;
constexpr float kBadgeFont = 36;
// Narrow enough for the gap between the Undo and Bomb buttons and their badges on the widest screen
// shape.
constexpr Vector2 kBombBannerSize{420, 300};

// Bright fills in a dark rim: readable over every die and tile colour of every theme.
const Color kPraise{1.0f, 0.84f, 0.22f, 1};
const Color kPraisePoints{1, 1, 1, 1};
const Color kPraiseRim{0.16f, 0.09f, 0.30f, 1};
constexpr float kPraiseRimWidth = 8;
constexpr float kPraisePointsRimWidth = 5;
// Below the holder's reach on every screen shape, and tall enough for a line read at a glance.
constexpr float kStorageNoticeHeight = 84;
constexpr float kStorageNoticeFont = 44;
const Color kStorageNoticeBacking{0.08f, 0.10f, 0.20f, 0.85f};

}  // namespace

void HudBuilder::Build() {
    TopBar();
    BombPhaseBanner();
    PowerUps();
    Praise();
    AbilityLockedNotice();
}

void HudBuilder::TopBar() {
    // Placed by its anchor over the board's top edge; its pivot is its bottom edge.
    engine::GameObject* topBar = ui_.Node("TopBar", canvas_, {kTop, {}, {1080, kTopBarHeight}});
    topBar->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0};
    topBar->AddComponent<WorldAnchor>()->worldPoint = SceneLayout::kBoardTopEdge;
    engine::Transform& bar = topBar->transform();

    engine::ui::Image* pill =
        ui_.Image("HighScorePill", bar, {kCentre, {-340, 110}, {300, 94}}, "ui/button_grey");
    pill->raycastTarget = false;
    engine::Transform& best = pill->transform();
    ui_.Icon("HighScoreTrophy", best, {kCentre, {-100, 6}, {66, 66}}, "icons/trophy");
    game_.ingameHighScore =
        ui_.Label("ingameHighScore", best, {kCentre, {36, 6}, {190, 80}}, "0", 50, ui_.Colour("textDark"));

    engine::Button* settings =
        ui_.IconButton("SettingBtn", bar, {kCentre, {430, 110}, {120, 120}}, "icons/settings");
    Wire(*settings, controls_, [](UIController& controls) { controls.TriggerSettingUI(); });

    game_.ScoreTxt = ui_.Ribbon("ScoreRibbon", "ScoreTxt", bar, {kCentre, {0, -30}, {760, 170}}, "0", 92);
    ScoreSlider(bar);
}

void HudBuilder::ScoreSlider(engine::Transform& bar) {
    // The back image is the track and also carries the Slider component, which is told to drive
    // the child image as its fill. The track ends at -20 + 330 = 310, so the star, 92 wide around
    // 340, overlaps its end by 16 units.
    engine::ui::Image* back =
        ui_.Image("scoreSlider", bar, {kCentre, {-20, -150}, {660, 44}}, "ui/slider_back");
    back->raycastTarget = false;
    engine::Transform& slider = back->transform();
    auto* fillImage = ui_.Fill("scoreSliderFill", slider)->AddComponent<engine::ui::Image>();
    fillImage->sprite = engine::SpriteLibrary::Get("ui/slider_fill");
    fillImage->raycastTarget = false;
    auto* component = slider.gameObject().AddComponent<engine::Slider>();
    component->setFillImage(fillImage);
    game_.scoreSlider = component;
    // The goal the slider fills toward.
    ui_.Icon("GoalStar", bar, {kCentre, {340, -150}, {92, 92}}, "icons/star");
}

void HudBuilder::PowerUps() {
    // PowerUp returns the button and writes the count label through its last parameter, so one
    // call sets both references. The buttons must be stored before the Wire calls below
    // dereference them.
    game_.UndoBtn =
        PowerUp("UndoBtn", "UndoCountTxt", SceneLayout::kUndoPoint, "icons/undo", game_.UndoCountTxt);
    game_.BombBtn =
        PowerUp("BombBtn", "BombCountTxt", SceneLayout::kBombPoint, "icons/bomb", game_.BombCountTxt);
    Wire(*game_.UndoBtn, game_, [](GameController& game) { game.Undo(); });
    Wire(*game_.BombBtn, game_, [](GameController& game) { game.BombPhase(); });
}

engine::Button* HudBuilder::PowerUp(const std::string& name, const std::string& countName,
                                    engine::Vector3 point, const char* iconId,
                                    engine::Ref<engine::Text>& count) {
    engine::Button* button =
        ui_.IconButton(name, canvas_, {kCentre, {}, {kPowerUpSize, kPowerUpSize}}, iconId);
    button->gameObject().AddComponent<WorldAnchor>()->worldPoint = point;
    // Nothing is usable while the opening board settles; the game controller takes over afterwards.
    button->setInteractable(false);
    engine::ui::Image* badge =
        ui_.Image(name + "Badge", button->transform(), {kCentre, {62, 62}, {kBadgeSize, kBadgeSize}},
                  "ui/button_round", ui_.Colour("sliderFill"));
    badge->raycastTarget = false;
    count = ui_.Label(countName, badge->transform(), {kCentre, {0, 3}, {kBadgeSize, kBadgeSize}}, "3",
                      kBadgeFont, ui_.Colour("badgeText"));
    return button;
}

void HudBuilder::Praise() {
    engine::Text* praise = ui_.Label("comboScoreTxt", canvas_, {kCentre, {}, {820, 130}}, "Great!", 100,
                                     ui_.Colour("praise", kPraise));
    // A child of the praise label, so hiding or moving the praise takes the points along; the
    // controller is given the praise label alone here.
    engine::Text* points = ui_.Label("comboPointsTxt", praise->transform(), {kCentre, {0, -92}, {820, 80}},
                                     "+0 points", 56, ui_.Colour("praisePoints", kPraisePoints));
    for (engine::Text* label : {praise, points}) label->outlineColor = ui_.Colour("praiseRim", kPraiseRim);
    praise->outlineWidth = kPraiseRimWidth;
    points->outlineWidth = kPraisePointsRimWidth;
    praise->gameObject().SetActive(false);
    game_.comboScoreTxt = praise;
}

// Stands over the holder, whose piece waits while the player picks a die, between the Undo and Bomb
// buttons, which draw over it; the score and the top bar stay in view. It takes no press, so the board
// and the Bomb button stay reachable. Dark text on the light pill reads at a glance.
void HudBuilder::BombPhaseBanner() {
    engine::ui::Image* banner =
        ui_.Image("bombPhaseUI", canvas_, {kCentre, {}, kBombBannerSize}, "ui/button_grey");
    banner->raycastTarget = false;
    banner->gameObject().AddComponent<WorldAnchor>()->worldPoint = SceneLayout::kRestPosition;
    engine::Transform& panel = banner->transform();
    const engine::Color text = ui_.Colour("textDark");
    // Inside the pill's face, which stands above the rim at its foot.
    ui_.Label("bombPhaseTxt", panel, {kCentre, {0, 68}, {380, 120}}, "Tap a die\nto blast it!", 46, text);
    engine::Text* cancel = ui_.Label("bombPhaseCancelTxt", panel, {kCentre, {0, -42}, {380, 90}},
                                     "Tap Bomb again to cancel", 34, text, false);
    cancel->wrap = true;
    // Collapsed, so the first bomb phase grows it like every later one.
    panel.setLocalScale({1, 0, 0});
    panel.gameObject().SetActive(false);
    game_.bombPhaseUI = &panel.gameObject();
}

void HudBuilder::AbilityLockedNotice() {
    engine::ui::Image* notice =
        ui_.Image("abilityLockedUI", canvas_, {kCentre, {0, -260}, {760, 238}}, "ui/button_grey");
    notice->raycastTarget = false;
    engine::Transform& panel = notice->transform();
    // The notice starts hidden in three ways: transparent, flattened to zero height and inactive.
    // Showing it means undoing all three. The group also keeps it from catching presses meant for
    // what lies behind it.
    auto* group = panel.gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    ui_.Icon("abilityLockedIcon", panel, {kCentre, {-270, 10}, {130, 130}}, "icons/lock");
    ui_.Label("abilityLockedTxt", panel, {kCentre, {60, 10}, {520, 200}}, "Locked!\nReach a score goal", 48,
              ui_.Colour("textDark"));
    panel.setLocalScale({1, 0, 1});
    panel.gameObject().SetActive(false);
    game_.abilityLockedUI = &panel.gameObject();
}

// A strip along the bottom edge, under the holder and out of the way of every drag; it takes no press.
void HudBuilder::BuildStorageNotice() {
    engine::ui::Image* strip =
        ui_.Image("storageNoticeUI", canvas_, {{0.5f, 0}, {}, {0, kStorageNoticeHeight}}, {},
                  ui_.Colour("storageNotice", kStorageNoticeBacking));
    strip->raycastTarget = false;
    auto* rect = strip->gameObject().GetComponent<engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    ui_.Label("storageNoticeTxt", strip->transform(), {kCentre, {}, {1000, kStorageNoticeHeight}},
              "Progress can't be saved right now", kStorageNoticeFont, ui_.Colour("text"));
    strip->gameObject().SetActive(false);
    ui_.scene().CreateObject("StorageNotice")->AddComponent<StorageNotice>()->notice = &strip->gameObject();
}

}  // namespace dice
