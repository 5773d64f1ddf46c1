#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Tween.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
namespace ui {
class Image;
}
}  // namespace engine

namespace dice {

class GameController;
class ScoreKeeper;

// The score goals of a game: announcing a reached goal on the goal panel, raising the goal along its
// series, the free charge with its doubling offer, and closing the panel with the two unlocks.
class ScoreMarks {
public:
    // Goal k+1 = goal k + kGoalStep + kGoalStepGrowth * k.
    static constexpr int kGoalStep = 200;
    static constexpr int kGoalStepGrowth = 50;
    // The origin of a close that follows a doubling advertisement.
    static constexpr const char* kRewardAdOrigin = "rewardAd";
    // The origin the panel's own close control passes.
    static constexpr const char* kPanelOrigin = "scoreMarkUI";

    // An announced goal holds `scoring`'s slider still until the next goal is set.
    ScoreMarks(GameController& game, ScoreKeeper& scoring) : game_(game), scoring_(scoring) {}

    // The end of a count-up: announces the goal once the score stands at or above it. Count-ups that end
    // while an announcement runs leave the goal to the next one, so no goal is announced twice.
    void CountUpEnded();
    engine::Routine ScoreMarkReached();
    void CloseScoreMarkBtn(const std::string& origin);
    engine::Routine CloseScoreMark();
    bool IsAnnouncing() const { return announcing_; }

private:
    // The panel's parts, found by child index and by the one name "Score"; a part the scene lacks is null.
    struct Panel {
        engine::GameObject* root = nullptr;
        engine::ui::Image* tint = nullptr;
        engine::Button* close = nullptr;
        engine::CanvasGroup* headlineGroup = nullptr;
        engine::Text* headline = nullptr;
        engine::Text* goal = nullptr;
        engine::CanvasGroup* rewardGroup = nullptr;
        engine::ui::Image* rewardIcon = nullptr;
        engine::Button* adButton = nullptr;
        engine::Text* rewardText = nullptr;
    };

    Panel FindPanel() const;
    static void Reset(const Panel& panel);
    static void FadeInStep(const Panel& panel, const engine::Tween& announce);
    void ShowGoal(const Panel& panel, const char* headline) const;
    void GrantFreeCharge(const Panel& panel);

    GameController& game_;
    ScoreKeeper& scoring_;
    bool announcing_ = false;
    bool closing_ = false;
};

}  // namespace dice
