/*
 * Announces a reached score goal, raises it, pays one free charge and closes the panel again.
 * CountUpEnded starts ScoreMarkReached, which shows the old goal, then the next one with the
 * reward, and finally lets the player close. CloseScoreMarkBtn then runs CloseScoreMark, which
 * folds the panel and may open a power-up tutorial. The input hold taken in the announcement is
 * given back only in the closing routine, and announcing_ and closing_ keep each half from running
 * twice at once.
 */
#include "game/ScoreMarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/random/Random.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/ScoreKeeper.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"

namespace dice {
namespace {

using engine::Vector3;

constexpr float kFadeTime = 0.2f;
constexpr float kAnnounceTime = 0.5f;
constexpr double kGoalShownTime = 1.5;
constexpr float kFoldTime = 0.2f;
const engine::Color kTint{1, 1, 1, 0.3f};
constexpr Vector3 kHeadlineRaised{0, 270, 0};
constexpr Vector3 kFolded{0, 1, 0};

template <class T>
T* ComponentOfChild(const engine::GameObject* parent, int index) {
    const engine::Transform* child = parent ? parent->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// A missing parent gives nothing, just as a missing child does, so FindPanel can chain lookups
// without testing each level.
engine::GameObject* Child(const engine::GameObject* parent, int index) {
    const engine::Transform* child = parent ? parent->transform().GetChild(index) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

}  // namespace

void ScoreMarks::CountUpEnded() {
    // Count-ups that end during an announcement are ignored. A score already past the next goal is
    // therefore announced only when a later count-up ends.
    if (announcing_ || game_.GetScore() < game_.scoreMark) return;
    game_.StartRoutine("ScoreMarkReached", ScoreMarkReached());
}

// The panel is read by child order: child 0 is the headline, with its text first and the goal
// under the name Score; child 1 is the reward, whose card holds icon, ad button and text in that
// order. Reordering the scene's children breaks this. Parts not found stay null, and the users of
// the panel test for that.
ScoreMarks::Panel ScoreMarks::FindPanel() const {
    Panel panel;
    panel.root = game_.scoreMarkUI.get();
    if (!panel.root) return panel;
    panel.tint = panel.root->GetComponent<engine::ui::Image>();
    panel.close = panel.root->GetComponent<engine::Button>();
    engine::GameObject* headline = Child(panel.root, 0);
    panel.headlineGroup = headline ? headline->GetComponent<engine::CanvasGroup>() : nullptr;
    panel.headline = ComponentOfChild<engine::Text>(headline, 0);
    const engine::Transform* goal = headline ? headline->transform().Find("Score") : nullptr;
    panel.goal = goal ? goal->gameObject().GetComponent<engine::Text>() : nullptr;
    engine::GameObject* reward = Child(panel.root, 1);
    panel.rewardGroup = reward ? reward->GetComponent<engine::CanvasGroup>() : nullptr;
    engine::GameObject* card = Child(reward, 0);
    panel.rewardIcon = ComponentOfChild<engine::ui::Image>(card, 0);
    panel.adButton = ComponentOfChild<engine::Button>(card, 1);
    panel.rewardText = ComponentOfChild<engine::Text>(card, 2);
    return panel;
}

// Called before both the reached goal and the next one, so the headline fades in and rises from
// the centre each time.
void ScoreMarks::Reset(const Panel& panel) {
    if (panel.tint) panel.tint->color = engine::Color::clear();
    if (panel.headlineGroup) {
        panel.headlineGroup->alpha = 0;
        panel.headlineGroup->transform().setLocalPosition(Vector3::zero());
    }
}

void ScoreMarks::FadeInStep(const Panel& panel, const engine::Tween& announce) {
    // The fade is paced by 0.2 s although the announcement's tween runs for 0.5 s.
    const float factor = announce.ShareOf(kFadeTime);
    if (panel.tint) panel.tint->color = engine::Color::Lerp(panel.tint->color, kTint, factor);
    if (panel.headlineGroup) {
        engine::CanvasGroup& group = *panel.headlineGroup;
        group.alpha = engine::Mathf::Lerp(group.alpha, 1, factor);
        engine::Transform& t = group.transform();
        t.setLocalPosition(Vector3::Lerp(t.localPosition(), kHeadlineRaised, factor));
    }
}

void ScoreMarks::ShowGoal(const Panel& panel, const char* headline) const {
    if (panel.goal) panel.goal->text = std::to_string(game_.scoreMark);
    if (panel.headline) panel.headline->text = headline;
}

engine::Routine ScoreMarks::ScoreMarkReached() {
    announcing_ = true;
    const Panel panel = FindPanel();
    if (!panel.root) {
        announcing_ = false;
        co_return;
    }
    // The last closing folded the panel to zero width, so it would stay invisible without this.
    panel.root->transform().setLocalScale(Vector3::one());
    // Must come before the goal is raised below: it makes the old goal the slider's new lower end.
    scoring_.MarkGoalReached(game_.scoreMark);
    GameController::IsInputEnabled.Take(InputHold::ScoreMark);
    panel.root->SetActive(true);
    Reset(panel);
    // Closing is offered once the reward is on the panel, so a quick tap cannot hide it unseen.
    if (panel.close) {
        panel.close->onClick().RemoveAllListeners();
        panel.close->setInteractable(false);
    }
    ShowGoal(panel, "Reach Score");
    if (panel.rewardGroup) panel.rewardGroup->alpha = 0;
    // GrantFreeCharge adds a listener for each goal; without this, one press would also ask for
    // the ads of earlier goals.
    if (panel.adButton) panel.adButton->onClick().RemoveAllListeners();
    for (engine::Tween announce(kAnnounceTime); announce.Next();) {
        FadeInStep(panel, announce);
        co_await engine::Tween::Tick();
    }

    // The step grows with the goals already reached: at a count of 0 it is kGoalStep alone, at 2
    // it is kGoalStep plus twice kGoalStepGrowth. The count must therefore be raised afterwards.
    // Both change only in memory here; they are stored together with the charge after the wait.
    game_.scoreMark = game_.scoreMark + game_.scoreMarkCount * kGoalStepGrowth + kGoalStep;
    game_.scoreMarkCount += 1;
    if (AnalyticsManager::instance) AnalyticsManager::instance->LogScoreMark(game_.scoreMarkCount);
    co_await engine::WaitForSeconds(kGoalShownTime);

    Reset(panel);
    ShowGoal(panel, "Next Goal");
    GrantFreeCharge(panel);
    // Stored in the same write as the charge, so that no quit can keep the charge and lose the goal
    // that paid it: the goal would pay again after a resume.
    PlayerInfo::SaveScoreMark(game_.scoreMark);
    PlayerInfo::SaveScoreMarkCount(game_.scoreMarkCount);
    // Keep the grant, the two saves and this request free of any wait between them, so that they
    // stay within one frame.
    game_.SaveJsonResume();
    for (engine::Tween announce(kAnnounceTime, engine::Tween::Ease::Progress(),
                                engine::Tween::Check::AfterEachStep);
         announce.Next();) {
        FadeInStep(panel, announce);
        if (panel.rewardGroup) {
            panel.rewardGroup->alpha =
                engine::Mathf::Lerp(panel.rewardGroup->alpha, 1, announce.ShareOf(kFadeTime));
        }
        co_await engine::Tween::Tick();
    }

    if (panel.close) panel.close->setInteractable(true);
    announcing_ = false;
}

void ScoreMarks::GrantFreeCharge(const Panel& panel) {
    const GameAssets* assets = GameAssets::instance();
    // The upper bound is exclusive, so the draw is 0 for a bomb or 1 for an undo.
    const bool undo = engine::Random::Range(0, 2) == 1;
    const char* doubling = undo ? "UndoX2" : "BombX2";
    if (undo) {
        PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount() + 1);
    } else {
        PlayerInfo::SetBombCount(PlayerInfo::GetBombCount() + 1);
    }
    if (panel.rewardIcon && assets) panel.rewardIcon->sprite = undo ? assets->undoSprite : assets->bombSprite;
    if (panel.adButton) {
        // The lambda copies a pointer to a string literal, which stays valid after this method
        // returns. The controller is looked up at the press, as it may be gone by then.
        panel.adButton->onClick().AddListener([doubling] {
            if (GameController::instance) GameController::instance->ShowRewardedAd(doubling);
        });
    }
    if (panel.rewardText) panel.rewardText->text = undo ? "Undo x1" : "Bomb x1";
}

// A second close while the panel folds would show a second interstitial and unlock both power-ups at once.
void ScoreMarks::CloseScoreMarkBtn(const std::string& origin) {
    if (closing_) return;
    closing_ = true;
    if (auto* close = game_.scoreMarkUI ? game_.scoreMarkUI->GetComponent<engine::Button>() : nullptr) {
        close->setInteractable(false);
    }
    AdManager* ads = AdManager::instance.get();
    // A player who comes from the rewarded ad is not shown an interstitial on top of it.
    if (ads && ads->IsInterstitialLoaded() && origin != kRewardAdOrigin) ads->showInterstitialAd();
    // The fold counts its progress in scaled time and would not advance while the time scale is 0.
    if (engine::Time::timeScale() != 1) engine::Time::setTimeScale(1);
    game_.StartRoutine(CloseScoreMark());
}

engine::Routine ScoreMarks::CloseScoreMark() {
    const engine::Ref<engine::GameObject> panel = game_.scoreMarkUI;
    co_await engine::EndOfFrame();
    for (engine::Tween fold(kFoldTime); panel && fold.Next();) {
        engine::Transform& t = panel->transform();
        t.setLocalScale(Vector3::Lerp(t.localScale(), kFolded, fold.factor()));
        co_await engine::Tween::Tick();
    }
    // Given back before a tutorial below takes its own hold, and even when the panel no longer
    // exists.
    GameController::IsInputEnabled.Release(InputHold::ScoreMark);
    if (panel) panel->SetActive(false);
    closing_ = false;

    // One power-up is unlocked per closing. With both at 0 the first closing unlocks Undo, and the
    // else keeps Bomb for the next one. If the Undo tutorial object is missing, neither branch
    // applies and both stay locked.
    if (PlayerInfo::GetUndoUnlocked() == 0 && PlayerInfo::GetBombUnlocked() == 0 && game_.undoTut) {
        game_.undoTut->SetActive(true);
        GameController::IsInputEnabled.Take(InputHold::Tutorial);
        PlayerInfo::SetUndoUnlocked(1);
    } else if (PlayerInfo::GetBombUnlocked() == 0 && PlayerInfo::GetUndoUnlocked() == 1 && game_.bomberTut) {
        game_.bomberTut->SetActive(true);
        GameController::IsInputEnabled.Take(InputHold::Tutorial);
        PlayerInfo::SetBombUnlocked(1);
    }
    // The charge was granted while the panel was up; the counters on the buttons are brought up to
    // date here.
    if (game_.UndoCountTxt) game_.UndoCountTxt->text = std::to_string(PlayerInfo::undoCount);
    if (game_.BombCountTxt) game_.BombCountTxt->text = std::to_string(PlayerInfo::bombCount);
}

}  // namespace dice
