#include <gtest/gtest.h>

#include "engine/ui/StackLayout.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// A card 600 wide centred on the canvas, stacking a 100-high title, a 200-high button with a caption
// hung 40 below it, and a 50-high footer, 20 apart, below a 150-deep header.
class StackLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        card = ui.Element("card", {540, 960}, {600, 400});
        stack = card->gameObject().AddComponent<StackLayout>();
        stack->top = {150, 0.1f, 10};
        stack->bottom = {0, 0.05f, 10};
        stack->spacing = 20;
        title = ui.Element("title", {300, 0}, {500, 100}, &card->gameObject());
        button = ui.Element("button", {300, 0}, {400, 200}, &card->gameObject());
        ui.Element("caption", {200, -20}, {400, 40}, &button->gameObject());
        footer = ui.Element("footer", {300, 0}, {300, 50}, &card->gameObject());
        for (RectTransform* item : {title, button, footer}) stack->items.emplace_back(&item->gameObject());
    }

    // From the card's top edge down to the item's top edge.
    float Below(const RectTransform& item) const { return card->rect().yMax() - item.rect().yMax(); }
    float Height() const { return card->rect().height; }

    uitest::UIScene ui;
    RectTransform* card = nullptr;
    StackLayout* stack = nullptr;
    RectTransform* title = nullptr;
    RectTransform* button = nullptr;
    RectTransform* footer = nullptr;
};

TEST_F(StackLayoutTest, ShownItemsStackBelowTheHeaderAndTheHeightFitsThem) {
    ui.Frames(1);
    // The content: 100 + 20 + (200 + 40 of caption) + 20 + 50 = 430; the header (150) is deeper than
    // a tenth of the height, the bottom a twentieth of it.
    const float height = (150 + 10 + 430 + 10) / 0.95f;
    EXPECT_NEAR(Height(), height, 1e-3f);
    EXPECT_NEAR(Below(*title), 160, 1e-3f);
    EXPECT_NEAR(Below(*button), 280, 1e-3f);
    EXPECT_NEAR(Below(*footer), 540, 1e-3f);
    // Across, each item stays where it was put; the card keeps its centre.
    EXPECT_NEAR(title->rect().center().x, 540, 1e-3f);
    EXPECT_NEAR(card->rect().center().y, 960, 1e-3f);
}

TEST_F(StackLayoutTest, AHiddenItemLeavesNoHoleAndTheLayoutFollowsWithinTheFrame) {
    ui.Frames(1);
    const float full = Height();
    button->gameObject().SetActive(false);
    // Read before any frame is drawn: the stack settles at the end of the frame that hid it.
    ui.Frames(1);
    EXPECT_NEAR(full - Height(), (240 + 20) / 0.95f, 1e-3f);
    EXPECT_NEAR(Below(*footer), 280, 1e-3f);
}

TEST_F(StackLayoutTest, AStackWithinTheStackFitsFirstAndTakesNoRoomWhenEmpty) {
    auto* inner = button->gameObject().AddComponent<StackLayout>();
    RectTransform* only = ui.Element("only", {200, 0}, {400, 60}, &button->gameObject());
    inner->items.emplace_back(&only->gameObject());
    ui.Frames(1);
    // The caption is not one of its items, but hangs below it: 60 + 40.
    EXPECT_NEAR(Below(*footer), 160 + 100 + 20 + 100 + 20, 1e-3f);
    only->gameObject().SetActive(false);
    button->transform().GetChild(0)->gameObject().SetActive(false);
    ui.Frames(1);
    EXPECT_NEAR(Below(*footer), 160 + 100 + 20, 1e-3f);
}

}  // namespace
