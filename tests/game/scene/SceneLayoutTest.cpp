/*
 * Measures game screen parts, menus and dialogs in screen pixels on several phone shapes and
 * checks that they lie within the screen and, where they show together, do not cover each other.
 * UI objects are measured by joining the rectangles of their whole tree, world objects by
 * projecting their corners through the main camera, so both kinds can be compared directly. Each
 * test builds its own fixture at the parameter's size and runs frames before it measures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/support/GameFixture.h"

namespace dice::testing {
namespace {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

// The width and height go into the fixture; orthographicSize is the camera size expected in
// return, not a setting.
struct Screen {
    int width;
    int height;
    float orthographicSize;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of Screen;
// without it failures would print the raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.width << "x" << screen.height; }

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + "]";
}

// The smallest rectangle around both, gaps included: {0, 0, 10, 10} and {5, -5, 10, 10} give {0,
// -5, 15, 15}.
Rect Union(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

// The screen rectangle of a UI object together with everything drawn below it.
Rect TreeRect(const engine::GameObject& object) {
    // The object itself must have a RectTransform. Inactive children count too, so a dialog is
    // measured with all its controls even while it is hidden.
    Rect rect = object.GetComponent<engine::RectTransform>()->screenRect();
    for (const engine::Transform* child : object.transform().children()) {
        // A child without a RectTransform is skipped together with everything below it.
        if (child->gameObject().GetComponent<engine::RectTransform>())
            rect = Union(rect, TreeRect(child->gameObject()));
    }
    return rect;
}

// Pass the corner that lands lower left on the screen as min; otherwise the width or height turns
// negative and the comparisons below lose their meaning.
Rect WorldRect(const engine::Camera& camera, Vector3 min, Vector3 max) {
    const Vector2 a = camera.WorldToScreenPoint(min).xy();
    const Vector2 b = camera.WorldToScreenPoint(max).xy();
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Strict comparisons let edges meet: spans 0 to 10 and 10 to 20 do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class SceneLayoutTest : public ::testing::TestWithParam<Screen> {
protected:
    // The screen's edges count as inside, so a bar from 0 to the full width passes. There is no
    // allowance for rounding.
    bool Inside(const Rect& r) const {
        return r.x >= 0 && r.y >= 0 && r.xMax() <= static_cast<float>(GetParam().width) &&
               r.yMax() <= static_cast<float>(GetParam().height);
    }
};

// The parts of the game screen all show in full and none covers another, on every phone shape.
TEST_P(SceneLayoutTest, GameScreenPartsFitTheScreenWithoutOverlapping) {
    const Screen screen = GetParam();
    GameFixture fixture({.launch = Launch::Returning, .width = screen.width, .height = screen.height});
    fixture.Frames(2);
    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_FLOAT_EQ(camera.orthographicSize(), screen.orthographicSize);

    // The holder's box is centred here and covers both turns of a pair. The board's box comes from
    // tile centres at 0 to 4 with half a tile around them, hence -0.5 to 4.5.
    const Vector3 rest = fixture.Find("Rotate Dice")->transform().position();
    // A flat pair reaches one unit left and right of the rest position, a turned one up and down.
    const std::vector<std::pair<std::string, Rect>> parts = {
        {"board", WorldRect(camera, {-0.5f, -0.5f, 0}, {4.5f, 4.5f, 0})},
        {"holder", WorldRect(camera, rest - Vector3(1, 1, 0), rest + Vector3(1, 1, 0))},
        {"top bar", TreeRect(*fixture.Find("TopBar"))},
        {"undo", TreeRect(*fixture.Find("UndoBtn"))},
        {"bomb", TreeRect(*fixture.Find("BombBtn"))},
        {"storage notice", TreeRect(*fixture.Find("storageNoticeUI"))},
    };
    // Starting j after i compares each pair once: 15 comparisons for the six parts.
    for (size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i].second)) << parts[i].first << " " << Describe(parts[i].second);
        for (size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(parts[i].second, parts[j].second))
                << parts[i].first << " " << Describe(parts[i].second) << " overlaps " << parts[j].first << " "
                << Describe(parts[j].second);
        }
    }
}

// Menus and dialogs show whole: their cards and every control on them.
TEST_P(SceneLayoutTest, MenusAndDialogsFitTheScreen) {
    const Screen screen = GetParam();
    GameFixture fixture({.launch = Launch::Returning, .width = screen.width, .height = screen.height});
    fixture.Frames(1);
    for (const char* name : {"menuLogo", "menuTitleRibbon", "menuCard", "newGameBtn", "resumeBtn",
                             "MenuThemeBtn", "MenuSettingBtn", "endGameCard", "scoreMarkHeadline",
                             "scoreMarkReward", "undoNoticeContent", "bombNoticeContent", "undoTutCard",
                             "bomberTutCard", "settingComponents", "themeCard", "BackBtn(Theme)"}) {
        const engine::GameObject* object = fixture.Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_TRUE(Inside(TreeRect(*object))) << name << " " << Describe(TreeRect(*object));
    }
    // Dialogs may share the same place, so only menu parts are compared with each other. resumeBtn
    // is hidden in this launch but must still have room for when it shows.
    EXPECT_FALSE(Overlap(TreeRect(*fixture.Find("newGameBtn")), TreeRect(*fixture.Find("resumeBtn"))));
    EXPECT_FALSE(Overlap(TreeRect(*fixture.Find("menuCard")), TreeRect(*fixture.Find("newGameBtn"))));
}

// The two taller shapes, more than twice as high as wide, expect camera size 6; the two squarer
// ones expect 5.6.
INSTANTIATE_TEST_SUITE_P(Phones, SceneLayoutTest,
                         ::testing::Values(Screen{1080, 2520, 6}, Screen{1080, 2340, 6},
                                           Screen{1080, 1920, 5.6f}, Screen{1440, 1920, 5.6f}),
                         [](const auto& info) {
                             // The name must be unique and made of letters, digits or underscores.
                             // The camera size is left out, so two entries with equal width and
                             // height would clash.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace dice::testing
