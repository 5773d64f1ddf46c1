/*
 * Keeps two scores: lerpScore_, the total that grows as soon as points are earned, and score_, the
 * shown value that chases it. addScore raises the total, plays the praise for chains of two or
 * more, then counts score_ up, taking the high score along. When the count ends it lets ScoreMarks
 * check the goal and asks for the resume snapshot.
 */
#include "game/ScoreKeeper.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/ScoreMarks.h"
#include "persistence/PlayerInfo.h"
#include "persistence/ScoreLimit.h"

namespace dice {

using engine::Vector3;

namespace {

constexpr float kPraiseGrowTime = 0.5f;
constexpr double kPraiseHold = 0.2;
// Reference units, so the rise looks the same on every screen density.
constexpr float kPraiseRise = 50;
constexpr float kCountUpTime = 0.2f;

// Chains of four or more share the last text; addScore asks only from two upward.
std::string PraiseFor(int comboCount) {
    if (comboCount == 2) return "Great!";
    if (comboCount == 3) return "Amazing!";
    return "Unbelievable!";
}

}  // namespace

void ScoreKeeper::Reset() {
    Restore(0);
    lastMarkGoal_ = 0;
}

// Both values are set alike, so nothing is left to count up. The last goal is untouched; only
// Reset clears it.
void ScoreKeeper::Restore(int savedScore) {
    score_ = savedScore;
    lerpScore_ = savedScore;
}

void ScoreKeeper::Update() {
    game_.ScoreTxt->text = std::to_string(score_);
    // The slider shows the share of the way between two goals: from 100 to 300, a score of 150
    // gives 50 / 200 = 0.25. While a reached goal is announced both ends are equal, and the test
    // avoids a division by zero.
    if (game_.scoreMark != lastMarkGoal_) {
        game_.scoreSlider->setValue(static_cast<float>(score_ - lastMarkGoal_) /
                                    static_cast<float>(game_.scoreMark - lastMarkGoal_));
    }
}

engine::Routine ScoreKeeper::addScore(int amount, int comboCount, Vector3 pos) {
    lerpScore_ = AddPoints(lerpScore_, amount);
    if (comboCount >= 2) {
        const engine::Ref<engine::RectTransform> label = ShowPraise(amount, comboCount, pos);
        // Read after ShowPraise has placed the label, so the rise starts from the merge. A scale
        // factor of 2 turns the 50 units into 100 pixels.
        const engine::Vector2 end =
            label ? label->screenPosition() + engine::Vector2{0, kPraiseRise * engine::Canvas::scaleFactor()}
                  : engine::Vector2{};
        co_await engine::EndOfFrame();
        for (engine::Tween grow(kPraiseGrowTime); label && grow.Next();) {
            engine::Transform& t = label->transform();
            t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), grow.factor()));
            label->SetScreenPosition(engine::Vector2::Lerp(label->screenPosition(), end, grow.factor()));
            co_await engine::Tween::Tick();
        }
        co_await engine::WaitForSecondsRealtime(kPraiseHold);
        if (game_.comboScoreTxt) game_.comboScoreTxt->gameObject().SetActive(false);
    }
    // Each step starts from the current display, so the count eases out toward the total.
    for (engine::Tween count(kCountUpTime); count.Next();) {
        // The total is read anew at each step, so points added by another running addScore are
        // included in this count.
        score_ = static_cast<int>(
            engine::Mathf::Lerp(static_cast<float>(score_), static_cast<float>(lerpScore_), count.factor()));
        FollowHighScore();
        co_await engine::Tween::Tick();
    }
    // The cast drops fractions, so the loop can end below the total; this makes the shown score
    // exact before the goal is checked.
    score_ = lerpScore_;
    FollowHighScore();
    marks_.CountUpEnded();
    game_.SaveJsonResume();
}

engine::Ref<engine::RectTransform> ScoreKeeper::ShowPraise(int amount, int comboCount, Vector3 pos) {
    engine::GameObject& praise = game_.comboScoreTxt->gameObject();
    praise.SetActive(true);
    praise.transform().setLocalScale(Vector3::zero());
    auto* label = praise.GetComponent<engine::RectTransform>();
    // The text stands over the tile of the last merge.
    if (label) label->SetScreenPosition(engine::Camera::main()->WorldToScreenPoint(pos).xy());
    praise.transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text =
        "+" + std::to_string(amount) + " points";
    game_.comboScoreTxt->text = PraiseFor(comboCount);
    return label;
}

void ScoreKeeper::FollowHighScore() {
    // Runs at each counting step, so the record climbs with the score. With a record of 90,
    // nothing changes until the score shows 91.
    if (score_ <= PlayerInfo::highScore) return;
    game_.ingameHighScore->text = std::to_string(score_);
    PlayerInfo::SetHighScore(score_);
}

}  // namespace dice
