/*
 * Renders small scenes through the screenshot path and reads back single pixels to check draw
 * order, group alpha, fills, sprite fitting, text size and the disabled tint. The fixture
 * registers its renderer as the scene overlay, so a capture includes the interface. Tests build
 * their elements first, then capture and compare pixels picked away from edges. Anchors count from
 * the bottom left but image rows from the top, so a point high on the canvas has a low row number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/render/SceneRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicList.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;
using rendertest::PixelAt;
using rendertest::Rgba;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Rgba kRedPixel{255, 0, 0, 255};
constexpr Rgba kGreenPixel{0, 255, 0, 255};
constexpr Rgba kBluePixel{0, 0, 255, 255};
constexpr Rgba kWhitePixel{255, 255, 255, 255};
constexpr Rgba kBlackPixel{0, 0, 0, 255};

// Captures at a tenth of the reference size: one pixel is ten reference units. Without a camera the
// background is black.
class UIRendererTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 108;
    static constexpr int kHeight = 192;

    // Runs once both members are built. They are destroyed in reverse order, so the renderer
    // unregisters itself before the scene goes.
    UIRendererTest() { SceneRenderer::SetOverlay(&renderer); }

    Image Capture() {
        std::optional<Image> image = Screenshot::Capture(ui.scene, kWidth, kHeight);
        // ASSERT_ macros cannot be used in a function that returns a value, so a failed capture is
        // recorded and an empty image returned.
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    // Stretched over the part of its parent between the anchors.
    ui::Image* Area(const std::string& name, Vector2 min, Vector2 max, Color color, GameObject* parent) {
        ui::Image* image = ui.ImageElement(name, {}, {}, parent);
        auto* rect = image->gameObject().GetComponent<RectTransform>();
        // Stretch() spans the whole parent, so the narrower anchors have to be set after it. The
        // zero size given above leaves the rectangle equal to the anchor span.
        rect->Stretch();
        rect->SetAnchors(min, max);
        image->color = color;
        return image;
    }

    uitest::UIScene ui;
    UIRenderer renderer;
};

TEST_F(UIRendererTest, DrawsCanvasesBySortingOrderThenEachTreeDepthFirst) {
    // Made first but sorted above the main canvas: its red bottom-left quarter covers the green.
    GameObject* top = ui.scene.CreateObject("Top Canvas");
    top->AddComponent<Canvas>()->sortingOrder = 1;
    Area("quarter", {0, 0}, {0.5f, 0.5f}, kRed, top);

    Area("background", {0, 0}, {1, 1}, kGreen, ui.canvas);
    // The upper half: a blue panel whose white child is partly covered by the panel's later sibling.
    GameObject* panel = &Area("panel", {0, 0.5f}, {1, 1}, kBlue, ui.canvas)->gameObject();
    Area("panel child", {0, 0}, {1, 0.5f}, Color::white(), panel);
    // In pixels the panel takes rows 0..95, its child rows 48..95 and this sibling rows 24..47 of
    // the right half, so (90, 40) is red over the panel's blue.
    Area("later sibling", {0.5f, 0.75f}, {1, 0.875f}, kRed, ui.canvas);

    const Image image = Capture();
    // SDL rows run downward: row 180 is near the bottom of the screen.
    EXPECT_EQ(PixelAt(image, 10, 180), kRedPixel);
    EXPECT_EQ(PixelAt(image, 90, 180), kGreenPixel);
    EXPECT_EQ(PixelAt(image, 10, 10), kBluePixel);
    EXPECT_EQ(PixelAt(image, 10, 60), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 90, 60), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 90, 40), kRedPixel);
}

TEST_F(UIRendererTest, CanvasGroupAlphasMultiplyDownTheBranch) {
    GameObject* outer = &ui.Element("outer", {}, {}, ui.canvas)->gameObject();
    outer->GetComponent<RectTransform>()->Stretch();
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // An object's own group counts too: 0.5 from outer times 0.5 here gives 0.25. The colour's 0.8
    // stays out of groupAlpha and comes in at drawing.
    GameObject* inner = &Area("inner", {0, 0}, {0.5f, 1}, Color{1, 1, 1, 0.8f}, outer)->gameObject();
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    // A disabled group has no say.
    GameObject* right = &Area("right", {0.5f, 0}, {1, 1}, Color::white(), ui.canvas)->gameObject();
    auto* ignored = right->AddComponent<CanvasGroup>();
    ignored->alpha = 0;
    ignored->setEnabled(false);

    GraphicList list;
    list.Collect(ui.scene);
    // outer has no graphic and so adds no entry. The count is asserted because the next lines
    // index the list.
    ASSERT_EQ(list.entries().size(), 2u);
    EXPECT_FLOAT_EQ(list.entries()[0].groupAlpha, 0.25f);
    EXPECT_FLOAT_EQ(list.entries()[1].groupAlpha, 1);

    const Image image = Capture();
    // White at 0.8 x 0.5 x 0.5 over black.
    const Rgba dimmed = PixelAt(image, 20, 100);
    EXPECT_NEAR(dimmed[0], 0.2 * 255, 2);
    EXPECT_EQ(dimmed[0], dimmed[1]);
    EXPECT_EQ(PixelAt(image, 80, 100), kWhitePixel);
}

TEST_F(UIRendererTest, FillShowsTheLeftShareOfRectanglesAndSprites) {
    const Image white = rendertest::SolidImage(4, 4);
    const Sprite sprite{"White", "white", &white, 4, {0.5f, 0.5f}};
    ui::Image* bar = Area("bar", {0, 0.5f}, {1, 1}, Color::white(), ui.canvas);
    bar->fillAmount = 0.25f;
    ui::Image* spriteBar = Area("sprite bar", {0, 0}, {1, 0.5f}, Color::white(), ui.canvas);
    spriteBar->sprite = &sprite;
    spriteBar->fillAmount = 0.75f;

    const Image image = Capture();
    // A quarter of 108 columns is 27, so column 20 is filled and 35 is not. The sprite bar's 0.75
    // ends at column 81.
    EXPECT_EQ(PixelAt(image, 20, 40), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 35, 40), kBlackPixel);
    EXPECT_EQ(PixelAt(image, 75, 150), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 90, 150), kBlackPixel);
}

TEST_F(UIRendererTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
    // A sprite twice as tall as wide, in a full-width square: it keeps the middle half of the width.
    const Image tall = rendertest::SolidImage(2, 4);
    const Sprite sprite{"Tall", "tall", &tall, 4, {0.5f, 0.5f}};
    // The square is 108 pixels wide in the capture; fitting a 2:4 sprite to its height leaves 54
    // columns, 27..80.
    ui::Image* picture = ui.ImageElement("picture", {540, 960}, {1080, 1080}, ui.canvas);
    picture->sprite = &sprite;
    picture->preserveAspect = true;

    const Image image = Capture();
    EXPECT_EQ(PixelAt(image, 54, 96), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 30, 96), kWhitePixel);
    EXPECT_EQ(PixelAt(image, 20, 96), kBlackPixel);
    EXPECT_EQ(PixelAt(image, 90, 96), kBlackPixel);
}

// Height in pixels of the rows with ink, or 0.
int InkHeight(const Image& image) {
    // The first inked pixel replaces both start values. A bottom still at -1 means no ink, which
    // also covers the empty image of a failed capture. Both rows are inclusive, hence the + 1
    // below.
    int top = image.height;
    int bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (PixelAt(image, x, y) == kBlackPixel) continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return bottom < 0 ? 0 : bottom - top + 1;
}

TEST_F(UIRendererTest, TextSizeFollowsTheCanvasScaleAndTheBranchScale) {
    RectTransform* box = ui.Element("label", {540, 960}, {1000, 600}, ui.canvas);
    auto* label = box->gameObject().AddComponent<Text>();
    label->text = "88";
    label->fontSize = 400;

    const int atTenth = InkHeight(Capture());
    // A label that drew nothing would pass the comparisons below as 0 against 0, so real ink is
    // required first.
    ASSERT_GT(atTenth, 10);
    // The canvas scale follows the capture size, here 0.2 instead of 0.1. The tolerance allows for
    // glyph edges falling on different pixel rows.
    std::optional<Image> twice = Screenshot::Capture(ui.scene, kWidth * 2, kHeight * 2);
    ASSERT_TRUE(twice.has_value());
    EXPECT_NEAR(InkHeight(*twice), atTenth * 2, 3);

    box->transform().setLocalScale({1, 0.5f, 1});
    EXPECT_NEAR(InkHeight(Capture()), atTenth / 2.0, 2);
    box->transform().setLocalScale({0, 0, 0});
    EXPECT_EQ(InkHeight(Capture()), 0);
}

TEST_F(UIRendererTest, DisabledButtonsShowGreyedAtHalfAlpha) {
    int clicks = 0;
    Button* button = ui.ButtonElement("button", {540, 960}, {1080, 1920}, clicks);
    button->setInteractable(false);
    // The button covers the whole canvas, so the centre pixel is its image blended over black:
    // tint times alpha.
    const Rgba pixel = PixelAt(Capture(), 54, 96);
    EXPECT_NEAR(pixel[0], Button::kDisabledTint.r * Button::kDisabledTint.a * 255, 2);
}

TEST(UIRendererLifetimeTest, UnregistersItselfWhenDestroyed) {
    {
        // The inner scope ends the renderer's life before the check; an overlay pointer left set
        // would then dangle.
        UIRenderer renderer;
        SceneRenderer::SetOverlay(&renderer);
    }
    EXPECT_EQ(SceneRenderer::overlay(), nullptr);
}

}  // namespace
