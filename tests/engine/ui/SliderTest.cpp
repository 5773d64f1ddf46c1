/*
 * Pins down how a slider keeps its value within its range and passes the normalised value to a
 * fill image. A table covers ordinary, out-of-range and degenerate inputs; the other tests change
 * the range or the image after a value is set.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Scene.h"
#include "engine/ui/Slider.h"

using namespace engine;

namespace {

struct SliderCase {
    const char* label;
    float min;
    float max;
    float set;
    float value;
    float normalized;
};

TEST(SliderTest, ValueIsClampedToTheRangeAndDrivesTheFill) {
    // The normalised value is (value - min) / (max - min), so 15 in 10..20 gives 0.5. The empty
    // range 5..5 expects 0 instead of 0 / 0.
    const SliderCase cases[] = {
        {"inside", 0, 1, 0.25f, 0.25f, 0.25f},
        {"below", 0, 1, -3, 0, 0},
        {"above", 0, 1, 1.7f, 1, 1},
        {"on the top end", 0, 1, 1, 1, 1},
        {"own range", 10, 20, 15, 15, 0.5f},
        {"own range, below", 10, 20, 0, 10, 0},
        {"not a number", 0, 1, std::numeric_limits<float>::quiet_NaN(), 0, 0},
        {"infinite", 0, 1, std::numeric_limits<float>::infinity(), 1, 1},
        {"empty range", 5, 5, 7, 5, 0},
    };
    for (const SliderCase& c : cases) {
        SCOPED_TRACE(c.label);
        Scene scene;
        GameObject* object = scene.CreateObject("slider");
        auto* slider = object->AddComponent<Slider>();
        auto* fill = scene.CreateObject("fill", &object->transform())->AddComponent<ui::Image>();
        slider->setFillImage(fill);
        // A slider starts at 0..1, which the attach test below relies on, so setting the minimum
        // of 10 first would put it above the maximum for a moment.
        slider->setMaxValue(c.max);
        slider->setMinValue(c.min);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fill->fillAmount, c.normalized);
    }
}

TEST(SliderTest, NarrowingTheRangeClampsTheValueAgain) {
    Scene scene;
    auto* slider = scene.CreateObject("slider")->AddComponent<Slider>();
    slider->setMaxValue(100);
    slider->setValue(80);
    slider->setMaxValue(50);
    EXPECT_FLOAT_EQ(slider->value(), 50);
    // The new minimum of 60 lies above the maximum of 50; the expected 60 shows that the minimum
    // wins.
    slider->setMinValue(60);
    EXPECT_FLOAT_EQ(slider->value(), 60);
}

TEST(SliderTest, AFillImageTakesTheCurrentValueWhenAttachedAndAGoneOneIsIgnored) {
    Scene scene;
    auto* slider = scene.CreateObject("slider")->AddComponent<Slider>();
    slider->setValue(0.75f);
    GameObject* fillObject = scene.CreateObject("fill");
    auto* fill = fillObject->AddComponent<ui::Image>();
    slider->setFillImage(fill);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.75f);
    scene.Destroy(fillObject);
    // After the flush the image is gone and fill must not be read again; the slider has to report
    // null and still accept values.
    scene.FlushDestroyed();
    EXPECT_EQ(slider->fillImage(), nullptr);
    slider->setValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
}

}  // namespace
