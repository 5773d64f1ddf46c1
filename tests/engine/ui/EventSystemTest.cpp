/*
 * Sends scripted touches through small UI scenes and checks which button they reach, when a click
 * is counted and how the button is tinted meanwhile. Touches are queued one per frame and take
 * effect as frames run, so a test that changes a button in mid-press has to run a frame in
 * between. Click counters are passed by reference when a button is made and read after the frames.
 * The table tests build a fresh scene for each case, so no press or element carries over. The last
 * tests cover what the rest of the game asks of the event system: whether the pointer is over UI,
 * which system is current, and whether a listener may destroy what was clicked.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"

using namespace engine;

namespace {

// On the default 1080x1920 screen one reference unit is one pixel, so points read the same both ways.
class EventSystemTest : public ::testing::Test {
protected:
    uitest::UIScene ui;
    // Handed by reference to the buttons the tests make. Each test gets a new fixture, so it
    // starts at zero.
    int clicks = 0;
};

struct CoverCase {
    const char* label;
    // Puts something over (or around) the button at (500, 500).
    std::function<void(uitest::UIScene&)> cover;
    // Whether a tap at (500, 500) still reaches the button once the cover is in place.
    bool clicks;
};

TEST_F(EventSystemTest, TheTopmostElementTakesThePress) {
    const CoverCase cases[] = {
        {"nothing over it", [](uitest::UIScene&) {}, true},
        {"a full-screen image blocks",
         [](uitest::UIScene& s) {
             s.ImageElement("blocker", {540, 960}, {1080, 1920});
         },
         false},
        {"an invisible image still blocks",
         [](uitest::UIScene& s) {
             // Visibility plays no part in the hit test: clear colour blocks like any other, while
             // raycastTarget below is what switches blocking off.
             s.ImageElement("blocker", {540, 960}, {1080, 1920})->color = Color::clear();
         },
         false},
        {"an inactive panel does not block",
         [](uitest::UIScene& s) {
             s.ImageElement("blocker", {540, 960}, {1080, 1920})->gameObject().SetActive(false);
         },
         true},
        {"a disabled image does not block",
         [](uitest::UIScene& s) {
             s.ImageElement("blocker", {540, 960}, {1080, 1920})->setEnabled(false);
         },
         true},
        {"an image that is no raycast target does not block",
         [](uitest::UIScene& s) {
             s.ImageElement("blocker", {540, 960}, {1080, 1920})->raycastTarget = false;
         },
         true},
        {"a label does not block by default",
         [](uitest::UIScene& s) {
             // The label's 400x400 area lies over the whole button, so the click gets through only
             // because a Text is no raycast target unless told to be.
             s.Element("label", {500, 500}, {400, 400})->gameObject().AddComponent<Text>();
         },
         true},
        {"a group at alpha 0 still blocks",
         [](uitest::UIScene& s) {
             GameObject& panel = s.ImageElement("blocker", {540, 960}, {1080, 1920})->gameObject();
             panel.AddComponent<CanvasGroup>()->alpha = 0;
         },
         false},
        {"a group that lets raycasts through does not block",
         [](uitest::UIScene& s) {
             GameObject& panel = s.ImageElement("blocker", {540, 960}, {1080, 1920})->gameObject();
             // The image inside shows that the group's switch holds for its children too, not just
             // for the panel it sits on.
             s.ImageElement("inner", {540, 960}, {1080, 1920}, &panel);
             panel.AddComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         true},
        {"a panel folded flat does not block",
         [](uitest::UIScene& s) {
             // The panel is centred at y = 500, so it folds onto the very line the tap falls on. A
             // rectangle without height must not count as hit even there.
             s.ImageElement("blocker", {540, 500}, {1080, 600})->transform().setLocalScale({1, 0, 1});
         },
         true},
        {"an earlier sibling lies below",
         [](uitest::UIScene& s) {
             GameObject* below = &s.ImageElement("below", {540, 960}, {1080, 1920})->gameObject();
             // Covers are made after the button and so lie above it. Moving this one to the front
             // of the sibling order puts it below.
             below->transform().SetAsFirstSibling();
         },
         true},
        {"a canvas of higher sorting order covers it",
         [](uitest::UIScene& s) {
             GameObject* top = s.scene.CreateObject("Top Canvas");
             // The image is only 50x50 but spans 475 to 525 both ways, which is enough to cover
             // the tapped point.
             top->AddComponent<Canvas>()->sortingOrder = 1;
             s.ImageElement("blocker", {500, 500}, {50, 50}, top);
         },
         false},
        {"a canvas of lower sorting order made later lies below",
         [](uitest::UIScene& s) {
             GameObject* low = s.scene.CreateObject("Low Canvas");
             // Being made later would put this canvas on top if the order of creation decided, so
             // the negative sorting order has to outweigh it.
             low->AddComponent<Canvas>()->sortingOrder = -1;
             s.ImageElement("blocker", {500, 500}, {50, 50}, low);
         },
         true},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.label);
        uitest::UIScene s;
        int count = 0;
        // The button must exist before the cover is applied, because later siblings lie above
        // earlier ones and the cases count on that.
        s.ButtonElement("button", {500, 500}, {200, 100}, count);
        c.cover(s);
        s.Tap({500, 500});
        EXPECT_EQ(count, c.clicks ? 1 : 0);
    }
}

TEST_F(EventSystemTest, OfOverlappingButtonsTheLaterSiblingWins) {
    int first = 0;
    int second = 0;
    ui.ButtonElement("first", {500, 500}, {200, 200}, first);
    ui.ButtonElement("second", {550, 500}, {200, 200}, second);
    // The first button spans x from 400 to 600 and the second from 450 to 650, so 520 lies in
    // both. The second tap at 410 lies in the first alone.
    ui.Tap({520, 500});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Where only the first one is, it takes the press.
    ui.Tap({410, 500});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(EventSystemTest, PaddingWidensThePressAreaAndGrowsWithItsPanel) {
    Button* button = ui.ButtonElement("button", {500, 500}, {100, 100}, clicks);
    // The button reaches from 450 to 550 both ways. With 30 more at each side and 10 more above
    // and below, presses count from 420 to 580 across and from 440 to 560 up.
    button->targetGraphic()->raycastPadding = {30, 10};
    // Inside the padding on each side, then just outside it.
    for (const Vector2 point : {Vector2{421, 500}, Vector2{579, 500}, Vector2{500, 441}, Vector2{500, 559}}) {
        ui.Tap(point);
    }
    EXPECT_EQ(clicks, 4);
    ui.Tap({419, 500});
    ui.Tap({500, 561});
    EXPECT_EQ(clicks, 4);
    // Padding is in the object's own units: a panel scaled to half takes half the margin.
    button->transform().setLocalScale({0.5f, 0.5f, 1});
    // At half scale the reach to the left is 25 + 15 = 40, so the edge lies at 460: 461 is a hit
    // and 459 a miss.
    ui.Tap({461, 500});
    EXPECT_EQ(clicks, 5);
    ui.Tap({459, 500});
    EXPECT_EQ(clicks, 5);
}

TEST_F(EventSystemTest, PressOnAChildGraphicClicksTheNearestButtonAbove) {
    Button* button = ui.ButtonElement("button", {500, 500}, {300, 300}, clicks);
    // The icon's position is counted from the button's lower-left corner at (350, 350), which puts
    // its centre at (500, 500). The tap lands on the icon, which has no button of its own, and the
    // press goes to its parent.
    ui.ImageElement("icon", {150, 150}, {100, 100}, &button->gameObject());
    ui.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ClickComesOnLiftNotOnPress) {
    Button* button = ui.ButtonElement("button", {500, 500}, {200, 100}, clicks);
    ui.Touch(TouchPhase::Began, {500, 500});
    ui.Touch(TouchPhase::Stationary, {500, 500});
    // The finger slides by (20, 10) but stays inside the button, so the press goes on.
    ui.Touch(TouchPhase::Moved, {520, 510});
    ui.Frames(3);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->pressed());
    EXPECT_EQ(ui.events->pressedButton(), button);
    ui.Touch(TouchPhase::Ended, {520, 510});
    ui.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(ui.events->pressedButton(), nullptr);
    // Frames without a touch must not repeat the click.
    ui.Frames(3);
    EXPECT_EQ(clicks, 1);
}

struct GestureCase {
    const char* label;
    // One touch for each frame, in order. A frame past the end of the list has no touch at all.
    std::vector<std::pair<TouchPhase, Vector2>> frames;
    int clicks;
};

TEST_F(EventSystemTest, OnlyALiftOverTheSameButtonClicks) {
    const Vector2 on{500, 500};
    // Lies outside both buttons: the first spans y from 450 to 550, the other from 750 to 850.
    const Vector2 off{900, 1500};
    const Vector2 other{500, 800};
    const GestureCase cases[] = {
        {"moved off before the lift",
         {{TouchPhase::Began, on}, {TouchPhase::Moved, off}, {TouchPhase::Ended, off}},
         0},
        {"moved off and back",
         {{TouchPhase::Began, on}, {TouchPhase::Moved, off}, {TouchPhase::Ended, on}},
         1},
        {"lifted over another button",
         {{TouchPhase::Began, on}, {TouchPhase::Moved, other}, {TouchPhase::Ended, other}},
         0},
        {"began elsewhere, lifted over it",
         {{TouchPhase::Began, off}, {TouchPhase::Moved, on}, {TouchPhase::Ended, on}},
         0},
        {"canceled over it", {{TouchPhase::Began, on}, {TouchPhase::Canceled, on}}, 0},
        {"the touch vanished, then a stray lift", {{TouchPhase::Began, on}}, 0},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.label);
        uitest::UIScene s;
        int count = 0;
        int otherCount = 0;
        s.ButtonElement("button", on, {200, 100}, count);
        s.ButtonElement("other", other, {200, 100}, otherCount);
        for (const auto& [phase, point] : c.frames) s.Touch(phase, point);
        // The extra frame has no touch. In the last case a single Began is queued and two frames
        // run, so the second one sees the finger gone and has to drop the press before the stray
        // lift comes.
        s.Frames(static_cast<int>(c.frames.size()) + 1);
        // A lift without a press in progress (the frame in between had no touch) must not click.
        s.Touch(TouchPhase::Ended, on);
        s.Frames(1);
        EXPECT_EQ(count, c.clicks);
        // Holds for the lift over the other button too, since the press did not begin there.
        EXPECT_EQ(otherCount, 0);
    }
}

TEST_F(EventSystemTest, AButtonThatCannotBeUsedNeverClicks) {
    struct Case {
        const char* label;
        // Makes the button unusable before it is touched.
        std::function<void(Button&)> block;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"component disabled", [](Button& b) { b.setEnabled(false); }},
        {"a group above switches interaction off",
         [](Button& b) {
             // The group goes on the button's parent, so the button has to look above its own
             // object to learn that it is switched off.
             b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        uitest::UIScene s;
        int count = 0;
        Button* button = s.ButtonElement("button", {500, 500}, {200, 100}, count);
        c.block(*button);
        s.Tap({500, 500});
        EXPECT_EQ(count, 0);
        // IsInteractable has to take in all three causes: the button's own flag, its component
        // being disabled and a group above.
        EXPECT_FALSE(button->IsInteractable());
    }
}

TEST_F(EventSystemTest, LosingInteractabilityDuringThePressCancelsTheClick) {
    Button* button = ui.ButtonElement("button", {500, 500}, {200, 100}, clicks);
    ui.Touch(TouchPhase::Began, {500, 500});
    // This frame lets the button take the press first. Without it the button would already be
    // unusable when the press began, and the test would say nothing about a press in progress.
    ui.Frames(1);
    button->setInteractable(false);
    ui.Touch(TouchPhase::Ended, {500, 500});
    ui.Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ButtonTintsItsImageByState) {
    Button* button = ui.ButtonElement("button", {500, 500}, {200, 100}, clicks);
    auto* image = button->gameObject().GetComponent<ui::Image>();
    // A frame has to run before the first check, because the button sets its tint as it updates.
    ui.Frames(1);
    EXPECT_EQ(image->stateTint(), Button::kNormalTint);
    ui.Touch(TouchPhase::Began, {500, 500});
    ui.Frames(1);
    EXPECT_EQ(image->stateTint(), Button::kPressedTint);
    // The finger is still down but no longer over the button, so the pressed tint goes while the
    // touch lasts.
    ui.Touch(TouchPhase::Moved, {900, 1500});
    ui.Frames(1);
    EXPECT_EQ(image->stateTint(), Button::kNormalTint);
    ui.Touch(TouchPhase::Ended, {900, 1500});
    ui.Frames(1);
    button->setInteractable(false);
    // Read straight after the setter with no frame between: the button's own switch must show at
    // once, unlike that of a group.
    EXPECT_EQ(image->stateTint(), Button::kDisabledTint);
    button->setInteractable(true);
    // A group switching interaction off greys the button by the next frame's update.
    auto* group = ui.canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    ui.Frames(1);
    EXPECT_EQ(image->stateTint(), Button::kDisabledTint);
    group->interactable = true;
    ui.Frames(1);
    EXPECT_EQ(image->stateTint(), Button::kNormalTint);
    // The colour the scene gave the image is left alone; the tint multiplies it.
    EXPECT_EQ(image->color, Color::white());
}

// Reads IsPointerOverUI in its own update; created before the event system updates, so it asks first.
class PointerProbe : public Component {
public:
    // One answer for each frame, in order.
    std::vector<bool> answers;

protected:
    void Update() override { answers.push_back(EventSystem::current()->IsPointerOverUI()); }
};

TEST(EventSystemPointerTest, PointerOverUIHoldsForAPressThatBeganOnTheUI) {
    testsupport::SceneFixture f;
    auto* probe = f.scene.CreateObject("probe")->AddComponent<PointerProbe>();
    GameObject* canvas = f.scene.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* panel = f.scene.CreateObject("panel", &canvas->transform())->AddComponent<RectTransform>();
    // These anchors with no extra size make the panel the top half of the screen, y from 960 to
    // 1920. The point at 1500 is on it and the one at 400 is not.
    panel->SetAnchors({0, 0.5f}, {1, 1});
    panel->sizeDelta = {};
    panel->gameObject().AddComponent<ui::Image>();
    f.scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    const Vector2 onUI{540, 1500};
    const Vector2 offUI{540, 400};
    for (auto [phase, point] : {std::pair{TouchPhase::Began, onUI},
                                {TouchPhase::Moved, offUI},
                                {TouchPhase::Ended, offUI},
                                {TouchPhase::Began, offUI},
                                {TouchPhase::Moved, onUI},
                                {TouchPhase::Ended, onUI}}) {
        f.platform.touchFrames.push_back({Touch{0, point, {}, phase}});
    }
    // Six frames with touches and two without.
    f.Frames(8);
    // Where the press began decides for its whole length: the first three stay true although the
    // finger leaves the panel, and the next three stay false although it moves onto it. The last
    // two are false because nothing touches the screen.
    EXPECT_EQ(probe->answers, (std::vector<bool>{true, true, true, false, false, false, false, false}));
}

TEST(EventSystemPointerTest, CurrentFollowsTheEnabledEventSystem) {
    Scene scene;
    auto* first = scene.CreateObject("first")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), first);
    auto* second = scene.CreateObject("second")->AddComponent<EventSystem>();
    EXPECT_EQ(EventSystem::current(), second);
    second->gameObject().SetActive(false);
    // The first system is still enabled, yet it does not step in when the current one goes. It has
    // to be enabled anew to become current again.
    EXPECT_EQ(EventSystem::current(), nullptr);
    first->setEnabled(false);
    first->setEnabled(true);
    EXPECT_EQ(EventSystem::current(), first);
}

TEST_F(EventSystemTest, AListenerMayTearDownTheUIItClicked) {
    Button* button = ui.ButtonElement("button", {500, 500}, {200, 100}, clicks);
    button->onClick().AddListener([this, button] {
        // Both the button and its canvas go while the click is still being delivered, so the event
        // system must not rely on either once the listeners have run.
        ui.scene.Destroy(&button->gameObject());
        ui.canvas->SetActive(false);
    });
    // Taken before the tap, because the raw pointer must not be used once the button is destroyed.
    // The reference tests false when its object is gone.
    const Ref<GameObject> object = &button->gameObject();
    ui.Tap({500, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(object);
    EXPECT_EQ(ui.events->pressedButton(), nullptr);
}

}  // namespace
