/*
 * Animates the power-up panels in routines that keep no state between runs: each run reads the
 * panel's present condition or sets its own start. Notice and ScaleBombPanel step from the current
 * values, so after Restart stops one halfway, the next goes on from where the panel stands. Panels
 * are held by Ref and tested again after the waits, since they may be destroyed meanwhile.
 */
#include "game/PowerUpPanels.h"

#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"

namespace dice {

using engine::Vector3;

namespace {

engine::CanvasGroup* GroupOf(engine::GameObject& object) {
    return object.GetComponent<engine::CanvasGroup>();
}

// The notice's content (child 0), or nothing when the panel has none.
engine::GameObject* ContentOf(engine::GameObject& panel) {
    engine::Transform* child = panel.transform().GetChild(0);
    return child ? &child->gameObject() : nullptr;
}

void ShowCount(const engine::Ref<engine::Text>& label, int count) {
    if (label) label->text = std::to_string(count);
}

}  // namespace

// The count reference is kept across the waits, so the caller's variable must outlive the routine.
// A run stopped halfway through opening leaves the panel active, so the next run closes it and
// gives back the hold.
engine::Routine PowerUpPanels::Notice(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Text> label,
                                      const int& count, InputHold hold) {
    if (!panel) co_return;
    const bool opening = !panel->activeSelf();
    if (opening) {
        panel->SetActive(true);
        GameController::IsInputEnabled.Take(hold);
    }
    engine::GameObject* content = ContentOf(*panel);
    const engine::Ref<engine::GameObject> contentRef(content);
    const float targetAlpha = opening ? 1.0f : 0.0f;
    const Vector3 targetPosition = opening ? Vector3::zero() : kNoticeClosedPosition;
    for (engine::Tween slide(kNoticeTime, engine::Tween::Ease::Progress(),
                             engine::Tween::Check::AfterEachStep);
         slide.Next();) {
        const float factor = slide.factor();
        // A panel without content still runs through the full slide time, so its hiding and the
        // input hold work as usual.
        if (contentRef) {
            if (auto* group = GroupOf(*contentRef))
                group->alpha = engine::Mathf::Lerp(group->alpha, targetAlpha, factor);
            engine::Transform& t = contentRef->transform();
            t.setLocalPosition(Vector3::Lerp(t.localPosition(), targetPosition, factor));
        }
        co_await engine::Tween::Tick();
    }
    // The hold is given back only after the slide out, and even when the panel is gone, so input
    // does not stay blocked.
    if (!opening) {
        if (panel) panel->SetActive(false);
        GameController::IsInputEnabled.Release(hold);
    }
    ShowCount(label, count);
}

engine::Routine PowerUpPanels::AbilityLocked(engine::Ref<engine::GameObject> panel) {
    if (!panel) co_return;
    panel->SetActive(true);
    // Zero height makes the panel unfold vertically. Scale and alpha are both set afresh, so a
    // restarted run does not depend on where the last one stopped.
    panel->transform().setLocalScale({1, 0, 1});
    engine::CanvasGroup* group = GroupOf(*panel);
    const engine::Ref<engine::CanvasGroup> groupRef(group);
    if (group) group->alpha = 0;
    for (engine::Tween grow(kLockedGrowTime); panel && grow.Next();) {
        const float factor = grow.factor();
        engine::Transform& t = panel->transform();
        t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), factor));
        if (groupRef) groupRef->alpha = engine::Mathf::Lerp(groupRef->alpha, 1, factor);
        co_await engine::Tween::Tick();
    }
    co_await engine::WaitForSecondsRealtime(kLockedHold);
    for (engine::Tween fade(kLockedFadeTime); panel && fade.Next();) {
        if (groupRef) groupRef->alpha = engine::Mathf::Lerp(groupRef->alpha, 0, fade.factor());
        co_await engine::Tween::Tick();
    }
    if (panel) panel->SetActive(false);
}

void PowerUpPanels::Restart(engine::Component& host, const std::string& name, engine::Routine routine) {
    // Stopping first keeps two routines of the same name from pulling one panel in different
    // directions.
    host.StopRoutine(name);
    host.StartRoutine(name, std::move(routine));
}

// Closing leaves the panel active too, merely flattened toward its target scale.
engine::Routine PowerUpPanels::ScaleBombPanel(engine::Ref<engine::GameObject> panel, Vector3 target) {
    if (!panel) co_return;
    panel->SetActive(true);
    for (engine::Tween scale(kBombPanelTime); panel && scale.Next();) {
        engine::Transform& t = panel->transform();
        t.setLocalScale(Vector3::Lerp(t.localScale(), target, scale.factor()));
        co_await engine::Tween::Tick();
    }
}

}  // namespace dice
