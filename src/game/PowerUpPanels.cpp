#include "game/PowerUpPanels.h"

#include <string>
#include <utility>

#include "board/AnimationTick.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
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

engine::Routine PowerUpPanels::Notice(engine::Ref<engine::GameObject> panel, engine::Ref<engine::Text> label,
                                      const int& count) {
    if (!panel) co_return;
    const bool opening = !panel->activeSelf();
    if (opening) {
        panel->SetActive(true);
        GameController::IsInputEnabled = false;
    }
    engine::GameObject* content = ContentOf(*panel);
    const engine::Ref<engine::GameObject> contentRef(content);
    const float targetAlpha = opening ? 1.0f : 0.0f;
    const Vector3 targetPosition = opening ? Vector3::zero() : kNoticeClosedPosition;
    float timer = 0;
    do {
        timer += engine::Time::deltaTime();
        const float factor = engine::Mathf::Clamp01(timer / kNoticeTime);
        if (contentRef) {
            if (auto* group = GroupOf(*contentRef))
                group->alpha = engine::Mathf::Lerp(group->alpha, targetAlpha, factor);
            engine::Transform& t = contentRef->transform();
            t.setLocalPosition(Vector3::Lerp(t.localPosition(), targetPosition, factor));
        }
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    } while (timer < kNoticeTime);
    if (!opening) {
        if (panel) panel->SetActive(false);
        GameController::IsInputEnabled = true;
    }
    ShowCount(label, count);
}

engine::Routine PowerUpPanels::AbilityLocked(engine::Ref<engine::GameObject> panel) {
    if (!panel) co_return;
    panel->SetActive(true);
    panel->transform().setLocalScale({1, 0, 1});
    engine::CanvasGroup* group = GroupOf(*panel);
    const engine::Ref<engine::CanvasGroup> groupRef(group);
    if (group) group->alpha = 0;
    float timer = 0;
    while (panel && timer < kLockedGrowTime) {
        timer += engine::Time::deltaTime();
        const float factor = engine::Mathf::Clamp01(timer / kLockedGrowTime);
        engine::Transform& t = panel->transform();
        t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), factor));
        if (groupRef) groupRef->alpha = engine::Mathf::Lerp(groupRef->alpha, 1, factor);
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    }
    co_await engine::WaitForSecondsRealtime(kLockedHold);
    timer = 0;
    while (panel && timer < kLockedFadeTime) {
        timer += engine::Time::deltaTime();
        if (groupRef)
            groupRef->alpha =
                engine::Mathf::Lerp(groupRef->alpha, 0, engine::Mathf::Clamp01(timer / kLockedFadeTime));
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    }
    if (panel) panel->SetActive(false);
}

void PowerUpPanels::Restart(engine::Component& host, const std::string& name, engine::Routine routine) {
    host.StopRoutine(name);
    host.StartRoutine(name, std::move(routine));
}

engine::Routine PowerUpPanels::ScaleBombPanel(engine::Ref<engine::GameObject> panel, Vector3 target) {
    if (!panel) co_return;
    panel->SetActive(true);
    float timer = 0;
    while (panel && timer < kBombPanelTime) {
        timer += engine::Time::deltaTime();
        engine::Transform& t = panel->transform();
        t.setLocalScale(
            Vector3::Lerp(t.localScale(), target, engine::Mathf::Clamp01(timer / kBombPanelTime)));
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    }
}

}  // namespace dice
