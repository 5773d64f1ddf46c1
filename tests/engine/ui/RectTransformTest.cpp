/*
 * Checks how anchors, pivots, sizes and scales turn into rectangles, first in reference units and
 * then in screen pixels. The canvas tests fix the scale and canvas size for a table of screens,
 * and the layout tests use the same table to work out what they expect. The nested tests share one
 * panel and child and change one thing at a time, so their expected numbers can be followed from
 * the unchanged case. The last test goes the other way, from a screen point back to an anchored
 * position. Rectangles are given by their lower-left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/math/Quaternion.h"
#include "engine/render/Screen.h"
#include "engine/state/EngineScope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// Compares with a small tolerance, because scaling by factors such as 2/3 does not give exact
// floats.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

struct ScreenCase {
    int width;
    int height;
    // Pixels per reference unit: the smaller of width / 1080 and height / 1920, so the whole
    // reference area fits.
    float scale;
    // The screen's size divided by the scale. For 720x1600 the ratios are 0.667 and 0.833, the
    // smaller one is taken, and the canvas becomes 1080x2400.
    Vector2 canvasSize;
};

const ScreenCase kScreens[] = {
    {1080, 1920, 1, {1080, 1920}},
    {540, 960, 0.5f, {1080, 1920}},
    // A narrow phone (9:21): the canvas grows taller than the reference.
    {1080, 2520, 1, {1080, 2520}},
    // A 3:4 tablet: the canvas grows wider.
    {1440, 1920, 1, {1440, 1920}},
    {720, 1600, 2.0f / 3.0f, {1080, 2400}},
};

TEST(CanvasTest, ScaleFitsTheReferenceAndTheCanvasTakesTheSpareRoom) {
    const EngineScope engine;
    for (const ScreenCase& s : kScreens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        Screen::SetSize(s.width, s.height);
        EXPECT_FLOAT_EQ(Canvas::scaleFactor(), s.scale);
        EXPECT_NEAR(Canvas::size().x, s.canvasSize.x, 1e-3f);
        EXPECT_NEAR(Canvas::size().y, s.canvasSize.y, 1e-3f);
    }
}

struct LayoutCase {
    const char* label;
    // Changes only what the case is about. The element comes with both anchors at the centre of
    // the canvas.
    std::function<void(RectTransform&)> layout;
    // The expected rectangle in reference units for a canvas of the given size.
    std::function<Rect(Vector2)> expected;
};

TEST(RectTransformTest, RectFollowsAnchorsAndPivotOnEveryScreen) {
    const LayoutCase layouts[] = {
        {"centred, fixed size",
         [](RectTransform& r) {
             r.sizeDelta = {200, 100};
         },
         [](Vector2 c) {
             return Rect{c.x / 2 - 100, c.y / 2 - 50, 200, 100};
         }},
        {"top-right corner, pivot at its corner",
         [](RectTransform& r) {
             r.SetAnchors({1, 1}, {1, 1});
             r.pivot = {1, 1};
             // With anchor and pivot in the top-right corner, the offset moves that corner to (c.x
             // - 20, c.y - 30). Taking off the size of 100x50 gives the lower-left corner at (c.x
             // - 120, c.y - 80).
             r.anchoredPosition = {-20, -30};
             r.sizeDelta = {100, 50};
         },
         [](Vector2 c) {
             return Rect{c.x - 120, c.y - 80, 100, 50};
         }},
        {"stretched with a margin",
         [](RectTransform& r) {
             r.Stretch();
             // On stretched anchors the size is added to the span between them, so -40 takes 20
             // from each side.
             r.sizeDelta = {-40, -40};
         },
         [](Vector2 c) {
             return Rect{20, 20, c.x - 40, c.y - 40};
         }},
        {"bottom bar stretched across",
         [](RectTransform& r) {
             r.SetAnchors({0, 0}, {1, 0});
             r.pivot = {0.5f, 0};
             // Across, the anchors lie apart and give the full width, so nothing is added. Upwards
             // they coincide, and the 200 is the whole height.
             r.sizeDelta = {0, 200};
         },
         [](Vector2 c) {
             return Rect{0, 0, c.x, 200};
         }},
        {"pivot outside the rectangle",
         [](RectTransform& r) {
             // A pivot of -1 lies one width to the left of the rectangle, so the left edge ends up
             // 100 to the right of the anchor.
             r.pivot = {-1, 0.5f};
             r.sizeDelta = {100, 100};
         },
         [](Vector2 c) {
             return Rect{c.x / 2 + 100, c.y / 2 - 50, 100, 100};
         }},
        {"top half, by anchors alone",
         [](RectTransform& r) {
             r.SetAnchors({0, 0.5f}, {1, 1});
             r.sizeDelta = {};
         },
         [](Vector2 c) {
             return Rect{0, c.y / 2, c.x, c.y / 2};
         }},
    };
    for (const ScreenCase& s : kScreens) {
        for (const LayoutCase& l : layouts) {
            SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << ": " << l.label);
            uitest::UIScene ui(s.width, s.height);
            RectTransform* rect = ui.Element("element", {}, {});
            // Must come before the layout is applied, since several cases set no anchors and
            // expect the centre.
            rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            l.layout(*rect);
            const Rect expected = l.expected(s.canvasSize);
            ExpectRectNear(rect->rect(), expected);
            // The same rectangle in pixels: on the 540x960 screen each value is half of the one in
            // reference units.
            ExpectRectNear(rect->screenRect(), expected.Scaled(s.scale));
            EXPECT_NEAR(rect->ScreenCenter().x, expected.center().x * s.scale, 1e-3f);
            EXPECT_NEAR(rect->ScreenCenter().y, expected.center().y * s.scale, 1e-3f);
        }
    }
}

// A 600x400 panel in the middle of a 1080x1920 canvas with a 100x100 child in its top-left corner,
// 10 units in from both edges.
class NestedRectTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = ui.Element("panel", {}, {600, 400});
        panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        child = ui.Element("child", {10, -10}, {100, 100}, &panel->gameObject());
        child->SetAnchors({0, 1}, {0, 1});
        // Anchor and pivot are both the top-left corner, so the offset (10, -10) is the gap
        // between the two corners.
        child->pivot = {0, 1};
    }

    uitest::UIScene ui;
    RectTransform* panel = nullptr;
    RectTransform* child = nullptr;
};

TEST_F(NestedRectTest, ChildSitsInItsParentsRectangle) {
    // The centre is (540, 960), so the panel starts at 540 - 300 = 240 and 960 - 200 = 760.
    ExpectRectNear(panel->rect(), {240, 760, 600, 400});
    // The panel's top is at 1160. The child's top is 10 lower at 1150, and its height of 100 puts
    // the bottom at 1050.
    ExpectRectNear(child->rect(), {250, 1050, 100, 100});
}

TEST_F(NestedRectTest, ScalingAParentScalesItsBranchAroundItsPivot) {
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    ExpectRectNear(panel->rect(), {390, 860, 300, 200});
    // The gaps shrink along with the sizes: the child is 5 in from the panel's left edge at 390
    // and 5 down from its top at 1060, which leaves its bottom at 1055 - 50 = 1005.
    ExpectRectNear(child->rect(), {395, 1005, 50, 50});
    // Folded flat the way panels close: no height left, width kept.
    panel->transform().setLocalScale({1, 0, 1});
    ExpectRectNear(panel->rect(), {240, 960, 600, 0});
    ExpectRectNear(child->rect(), {250, 960, 100, 0});
}

TEST_F(NestedRectTest, OwnScaleKeepsThePivotInPlace) {
    child->transform().setLocalScale({2, 2, 1});
    // The pivot is the child's top-left corner: it stays, the rectangle grows right and down.
    ExpectRectNear(child->rect(), {250, 950, 200, 200});
}

TEST_F(NestedRectTest, LocalPositionMovesAndLocalRotationIsIgnored) {
    // Everything moves up by 270, the child with its panel: 760 becomes 1030 and 1050 becomes
    // 1320.
    panel->transform().setLocalPosition({0, 270, 0});
    panel->transform().setLocalRotation(Quaternion::Euler(30));
    ExpectRectNear(panel->rect(), {240, 1030, 600, 400});
    ExpectRectNear(child->rect(), {250, 1320, 100, 100});
}

TEST_F(NestedRectTest, AnObjectWithoutRectTransformSpansItsParent) {
    GameObject* group = ui.scene.CreateObject("group", &panel->transform());
    child->transform().SetParent(&group->transform(), false);
    // The same rectangle as directly under the panel: the plain object in between hands its
    // parent's rectangle on unchanged.
    ExpectRectNear(child->rect(), {250, 1050, 100, 100});
}

TEST(RectTransformScreenPositionTest, PlacesThePivotOnAScreenPoint) {
    // A half-size screen and a scaled, offset parent: the point must land exactly all the same.
    uitest::UIScene ui(540, 960);
    RectTransform* panel = ui.Element("panel", {300, 500}, {400, 400});
    panel->transform().setLocalScale({0.5f, 2, 1});
    RectTransform* label = ui.Element("label", {10, 10}, {80, 40}, &panel->gameObject());
    // Even with no size of its own the label has a pivot to place, so its own scale must not enter
    // the calculation.
    label->transform().setLocalScale({});
    // Besides a point in the middle, these are the two opposite corner pixels of the 540x960
    // screen.
    for (Vector2 point : {Vector2{100, 700}, Vector2{0, 0}, Vector2{539, 959}}) {
        label->SetScreenPosition(point);
        EXPECT_NEAR(label->screenPosition().x, point.x, 1e-3f);
        EXPECT_NEAR(label->screenPosition().y, point.y, 1e-3f);
    }
    // A parent folded to a line cannot place along that axis; the other one still works.
    panel->transform().setLocalScale({1, 0, 1});
    const Vector2 before = label->anchoredPosition;
    label->SetScreenPosition({200, 300});
    EXPECT_NEAR(label->screenPosition().x, 200, 1e-3f);
    // With the parent's height at zero, every y would land on the same line and solving for it
    // would divide by zero, so the old value has to stay.
    EXPECT_EQ(label->anchoredPosition.y, before.y);
}

}  // namespace
