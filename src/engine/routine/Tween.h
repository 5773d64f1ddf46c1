#pragma once

#include "engine/math/Mathf.h"
#include "engine/routine/Wait.h"
#include "engine/time/Time.h"

namespace engine {

// Every animation of the game steps, then waits this long in real time; its progress is counted in
// scaled frame time, so animations stand still while time is scaled to 0.
inline constexpr double kAnimationTick = 0.01;

// An animation as data: its duration, when its end is checked, and how far each step moves a value
// toward its target (the ease). A routine drives it one step per tick:
//
//   for (Tween tween(kOpenTime); panel && tween.Next();) {
//       t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), tween.factor()));
//       co_await Tween::Tick();
//   }
//
// Each step adds the frame's scaled time to the elapsed time before the values are moved.
class Tween {
public:
    // How far one step moves a value toward its target.
    struct Ease {
        enum class Kind { Progress, Rate, Share };
        Kind kind = Kind::Progress;
        float value = 0;

        // By the share of the duration gone so far, so the value eases out toward its target.
        static constexpr Ease Progress() { return {Kind::Progress, 0}; }
        // By the frame's time times this rate per second.
        static constexpr Ease Rate(float perSecond) { return {Kind::Rate, perSecond}; }
        // By the same share at every step.
        static constexpr Ease Share(float share) { return {Kind::Share, share}; }
    };

    // Whether the end is checked before every step (a finished tween makes no step) or only after each
    // (the first step is always made).
    enum class Check { BeforeEachStep, AfterEachStep };

    explicit Tween(float duration, Ease ease = Ease::Progress(), Check check = Check::BeforeEachStep,
                   float elapsed = 0)
        : duration_(duration), ease_(ease), check_(check), elapsed_(elapsed) {}

    // Makes the next step, or tells that the tween is over.
    bool Next() {
        const bool checked = check_ == Check::BeforeEachStep || stepped_;
        if (checked && !(elapsed_ < duration_)) return false;
        dt_ = Time::deltaTime();
        elapsed_ += dt_;
        stepped_ = true;
        return true;
    }

    float elapsed() const { return elapsed_; }
    // The scaled time of this step's frame.
    float dt() const { return dt_; }
    // The elapsed share of `duration`, clamped to [0, 1].
    float ShareOf(float duration) const { return Mathf::Clamp01(elapsed_ / duration); }
    // How far this step moves a value toward its target, by the tween's ease.
    float factor() const {
        switch (ease_.kind) {
            case Ease::Kind::Rate:
                return Mathf::Clamp01(dt_ * ease_.value);
            case Ease::Kind::Share:
                return ease_.value;
            case Ease::Kind::Progress:
                break;
        }
        return ShareOf(duration_);
    }

    // The wait between two steps.
    static auto Tick() { return WaitForSecondsRealtime(kAnimationTick); }

private:
    float duration_;
    Ease ease_;
    Check check_;
    float elapsed_;
    float dt_ = 0;
    bool stepped_ = false;
};

}  // namespace engine
