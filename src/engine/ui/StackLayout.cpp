#include "engine/ui/StackLayout.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

struct Extent {
    float above = 0;
    float below = 0;
};

// The children are placed in the item's own space, which is its size (fixed anchors are assumed, as
// stacked items have them).
Extent ExtentOf(const GameObject& item, const RectTransform& rect) {
    const float height = rect.sizeDelta.y;
    float low = 0;
    float high = height;
    for (const Transform* child : item.transform().children()) {
        const auto* childRect = child->gameObject().GetComponent<RectTransform>();
        if (!childRect || !child->gameObject().activeSelf()) continue;
        const float bottom = childRect->anchorMin.y * height + childRect->anchoredPosition.y -
                             childRect->pivot.y * childRect->sizeDelta.y;
        low = std::min(low, bottom);
        high = std::max(high, bottom + childRect->sizeDelta.y);
    }
    return {high - height * rect.pivot.y, height * rect.pivot.y - low};
}

}  // namespace

float StackLayout::Inset::At(float height) const { return std::max(fixed, share * height) + margin; }

// Each inset is the larger of two lines in the height, so the fitted height is the largest of the four
// heights that solve one pair of lines; every share below one keeps each solution unique.
float StackLayout::FittedHeight(float content) const {
    float height = 0;
    for (const auto& [topFixed, topShare] : {std::pair{top.fixed, 0.0f}, std::pair{0.0f, top.share}}) {
        for (const auto& [bottomFixed, bottomShare] :
             {std::pair{bottom.fixed, 0.0f}, std::pair{0.0f, bottom.share}}) {
            const float free = std::max(1 - topShare - bottomShare, 0.01f);
            height = std::max(height, (topFixed + bottomFixed + top.margin + bottom.margin + content) / free);
        }
    }
    return height;
}

void StackLayout::OnEnable() { StartRoutine(KeepArranged()); }

Routine StackLayout::KeepArranged() {
    for (;;) {
        Arrange();
        co_await EndOfFrame();
    }
}

void StackLayout::Arrange() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    shown_.clear();
    float content = 0;
    for (const Ref<GameObject>& item : items) {
        auto* rect = item ? item->GetComponent<RectTransform>() : nullptr;
        if (!rect || !item->activeSelf()) continue;
        // A stack within the stack fits itself first; one that shows nothing takes no room.
        if (auto* inner = item->GetComponent<StackLayout>(); inner && inner->enabled()) inner->Arrange();
        const Extent extent = ExtentOf(*item, *rect);
        if (extent.above + extent.below <= 0) continue;
        content += extent.above + extent.below + (shown_.empty() ? 0 : spacing);
        shown_.push_back({rect, extent.above, extent.below});
    }
    const float height = FittedHeight(content);
    own->sizeDelta.y = height;

    float cursor = top.At(height) - spacing;
    for (const Shown& item : shown_) {
        cursor += spacing;
        // Hung from the top edge, so it stays put while the rectangle's height changes.
        RectTransform& rect = *item.rect;
        rect.SetAnchors({rect.anchorMin.x, 1}, {rect.anchorMax.x, 1});
        rect.anchoredPosition.y = -(cursor + item.above);
        cursor += item.above + item.below;
    }
}

}  // namespace engine
