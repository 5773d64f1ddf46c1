#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"

namespace engine {
class RectTransform;
}

namespace dice {

class GameController;
class ScoreMarks;

// The score of one game: the shown score counting up toward the total, the praise over a chain, the
// in-game high score following the score, and the score goal's slider.
class ScoreKeeper {
public:
    // A count-up that ends tells `marks`, which announces a goal the score has reached.
    ScoreKeeper(GameController& game, ScoreMarks& marks) : game_(game), marks_(marks) {}

    int score() const { return score_; }
    int lerpScore() const { return lerpScore_; }
    int lastMarkGoal() const { return lastMarkGoal_; }
    // The goal being announced: the slider stands still until the next goal is set.
    void MarkGoalReached(int goal) { lastMarkGoal_ = goal; }

    // A new scene starts from nothing; a resumed game from its saved score, already counted up.
    void Reset();
    void Restore(int savedScore);
    void Update();
    engine::Routine addScore(int amount, int comboCount, engine::Vector3 pos);

private:
    // Shows the praise text over `pos` and returns its label, or nothing when it has no layout.
    engine::Ref<engine::RectTransform> ShowPraise(int amount, int comboCount, engine::Vector3 pos);
    // The in-game high score follows the score once it has been passed.
    void FollowHighScore();

    GameController& game_;
    ScoreMarks& marks_;
    int score_ = 0;
    int lerpScore_ = 0;
    int lastMarkGoal_ = 0;
};

}  // namespace dice
