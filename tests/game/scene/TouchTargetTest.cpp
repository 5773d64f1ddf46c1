#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"

namespace dice::testing {
namespace {

using engine::Vector2;

// A phone's page in CSS px. The canvas scale is proportional to the screen's size, so a page of W x H
// CSS px at any device pixel ratio lays the UI out exactly as a headless screen of W x H pixels does:
// one screen pixel here is one CSS px there.
struct Phone {
    int width;
    int height;
};

void PrintTo(const Phone& phone, std::ostream* out) { *out << phone.width << "x" << phone.height; }

// Half of the 44 CSS px target phones' guidelines ask for.
constexpr float kReachCssPx = 22;
constexpr int kDirections = 16;

class TouchTargetTest : public ::testing::TestWithParam<Phone> {
protected:
    void Tap(const char* name, double settle = 1) {
        ASSERT_TRUE(fixture_.Tap(name)) << name;
        fixture_.Seconds(settle);
    }

    // Every usable button that shows on top at its centre answers every point within kReachCssPx of it.
    // One under a panel's veil or under another control is not reachable on this screen and is left out.
    void CheckScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        engine::EventSystem& events = *engine::EventSystem::current();
        int checked = 0;
        for (engine::Component* component : fixture_.scene().components()) {
            auto* button = engine::ComponentAs<engine::Button>(component);
            if (!button || !button->IsInteractable()) continue;
            const std::string& name = button->gameObject().name();
            const Vector2 centre = button->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
            const engine::Graphic* top = events.Raycast(centre);
            const engine::Button* owner = top ? engine::EventSystem::ButtonOf(top->gameObject()) : nullptr;
            if (!owner) continue;
            if (owner != button) {
                // A control drawn over it (its face, or a caption that belongs to it) hides it; another's
                // widened press area must not take it.
                const auto* over = top->gameObject().GetComponent<engine::RectTransform>();
                EXPECT_TRUE(over->screenRect().Contains(centre))
                    << owner->gameObject().name() << " takes the centre of " << name;
                continue;
            }
            ++checked;
            reached_.insert(name);
            for (int i = 0; i < kDirections; ++i) {
                const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kDirections;
                const Vector2 point{centre.x + kReachCssPx * std::cos(angle),
                                    centre.y + kReachCssPx * std::sin(angle)};
                // A finger cannot land off the screen.
                if (point.x < 0 || point.y < 0 || point.x > GetParam().width || point.y > GetParam().height)
                    continue;
                const engine::Graphic* hit = events.Raycast(point);
                const engine::Button* answers =
                    hit ? engine::EventSystem::ButtonOf(hit->gameObject()) : nullptr;
                EXPECT_EQ(answers, button)
                    << name << " does not answer at " << kReachCssPx << " px, " << 360 * i / kDirections
                    << " degrees" << (answers ? ", " + answers->gameObject().name() + " does" : "");
            }
        }
        EXPECT_GT(checked, 0);
    }

    GameFixture fixture_{
        {.launch = Launch::Returning, .width = GetParam().width, .height = GetParam().height}};
    std::set<std::string> reached_;
};

TEST_P(TouchTargetTest, EveryControlOfEveryScreenAnswersWithinTwentyTwoCssPxOfItsCentre) {
    fixture_.Frames(1);
    fixture_.Seconds(0.7);
    const std::vector<std::pair<std::string, std::function<void()>>> screens = {
        {"main menu", [] {}},
        {"settings over the menu", [this] { Tap("MenuSettingBtn"); }},
        {"themes over the menu",
         [this] {
             Tap("CloseBtn(Setting)");
             Tap("MenuThemeBtn");
         }},
        {"background themes", [this] { Tap("BackgroundTabBtn"); }},
        {"a game",
         [this] {
             Tap("CloseBtn(Theme)");
             ASSERT_TRUE(fixture_.StartNewGame());
         }},
        {"settings in a game", [this] { Tap("SettingBtn"); }},
        {"themes in a game", [this] { Tap("Theme"); }},
        {"undo notice",
         [this] {
             Tap("CloseBtn(Theme)");
             fixture_.game().TriggerUndoNotice();
             fixture_.Seconds(1);
         }},
        {"bomb notice",
         [this] {
             Tap("undoNoticeCloseBtn");
             fixture_.game().TriggerBombNotice();
             fixture_.Seconds(1);
         }},
        {"advertisement card", [this] { Tap("bombNoticeAdBtn"); }},
    };
    for (const auto& [screen, reach] : screens) {
        reach();
        CheckScreen(screen);
    }
    // The walk meets the controls of the menus, the game, both notices and the card.
    for (const char* name : {"newGameBtn", "MenuSettingBtn", "PieceAboveFingerBtn", "CloseBtn(Setting)",
                             "DiceTabBtn", "Background(Xmas)", "SettingBtn", "BombBtn", "undoNoticeAdBtn",
                             "bombNoticeCloseBtn", "adCardCloseBtn"}) {
        EXPECT_TRUE(reached_.contains(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, TouchTargetTest, ::testing::Values(Phone{320, 568}, Phone{390, 844}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The caption of a check box is part of it: a tap on the words toggles it, as a tap on the box does.
TEST(CheckBoxCaptionTest, TappingPieceAboveFingerTogglesIt) {
    GameFixture fixture({.launch = Launch::Returning});
    fixture.Frames(1);
    fixture.Seconds(0.7);
    ASSERT_TRUE(fixture.Tap("MenuSettingBtn"));
    fixture.Seconds(1);
    engine::GameObject& check = *fixture.Find("PieceAboveFingerCheck");
    const bool before = check.activeSelf();
    for (const char* tapped : {"PieceAboveFingerLabel", "PieceAboveFingerLabel", "PieceAboveFingerBtn"}) {
        SCOPED_TRACE(tapped);
        const bool shown = check.activeSelf();
        ASSERT_TRUE(fixture.Tap(tapped));
        fixture.Frames(2);
        EXPECT_NE(check.activeSelf(), shown);
    }
    EXPECT_NE(check.activeSelf(), before);
}

}  // namespace
}  // namespace dice::testing
