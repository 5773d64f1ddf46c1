#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"

namespace engine {

// A value within a range, shown by a fill image whose fill amount is the value's share of the range.
class Slider : public Component {
public:
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing the range clamps the value into it again.
    void setMinValue(float minValue);
    void setMaxValue(float maxValue);

    float value() const { return value_; }
    // Clamped to [minValue, maxValue]; NaN counts as minValue.
    void setValue(float value);
    // The value's share of the range in [0, 1]; 0 for an empty range.
    float normalizedValue() const;

    ui::Image* fillImage() const { return fill_.get(); }
    void setFillImage(ui::Image* fill);

private:
    void Apply(float value);

    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
    Ref<ui::Image> fill_;
};

}  // namespace engine
