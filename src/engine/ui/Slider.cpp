/*
 * Keeps a value within its range and shows its share on the fill image. The setters all end in
 * Apply, so value and image change together.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

void Slider::setMinValue(float minValue) {
    minValue_ = minValue;
    Apply(value_);
}

void Slider::setMaxValue(float maxValue) {
    maxValue_ = maxValue;
    Apply(value_);
}

void Slider::setValue(float value) { Apply(value); }

float Slider::normalizedValue() const {
    const float range = maxValue_ - minValue_;
    // An empty range would divide by zero. In a range of 10 to 20, 15 gives 0.5.
    return range == 0 ? 0 : Mathf::Clamp01((value_ - minValue_) / range);
}

void Slider::setFillImage(ui::Image* fill) {
    fill_ = fill;
    Apply(value_);
}

void Slider::Apply(float value) {
    value_ = std::isnan(value) ? minValue_ : Mathf::Clamp(value, minValue_, maxValue_);
    if (ui::Image* fill = fill_.get()) fill->fillAmount = normalizedValue();
}

}  // namespace engine
