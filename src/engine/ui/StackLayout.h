#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class RectTransform;

// Stacks the shown ones of its items top to bottom inside its rectangle and fits its height to them, so
// a hidden item leaves no hole and a shown one never spills over the edge. Each item keeps its place
// across; its height counts what its own children draw above or below it (a caption under a button).
// An item that is a stack itself is fitted first, and one of no height takes no room.
// The rectangle's height is fitted around its pivot. Arranged as it is enabled, at the end of every
// frame, and whenever the UI is collected for drawing or presses: an item shown or hidden during a
// frame is laid out in the frame that shows it, and between frames (where a test or the next frame's
// touches read the rectangles) the layout is settled.
class StackLayout : public Component {
public:
    // Room kept above the first item and below the last: the larger of a fixed amount (what a header
    // covers) and a share of the rectangle's height (art that stretches with it: a card whose inner
    // area starts a share down), then a margin.
    struct Inset {
        float fixed = 0;
        float share = 0;
        float margin = 0;

        float At(float height) const;
    };
    Inset top;
    Inset bottom;
    float spacing = 0;
    // Objects with a RectTransform, children of this object, top first.
    std::vector<Ref<GameObject>> items;

    void Arrange();

protected:
    void OnEnable() override;

private:
    Routine KeepArranged();

    // A shown item's rectangle and how far it and its shown children reach above and below its pivot.
    struct Shown {
        RectTransform* rect;
        float above;
        float below;
    };

    // The smallest height that holds the content between the two insets.
    float FittedHeight(float content) const;

    // Kept between arrangements, so a steady frame does not allocate.
    std::vector<Shown> shown_;
};

}  // namespace engine
