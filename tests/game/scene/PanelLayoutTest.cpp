#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/SaveManager.h"
#include "scene/UiFactory.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

using engine::Rect;

// Half a pixel: what rounding may leave between two edges that meet.
constexpr float kTolerance = 0.5f;

struct Screen {
    int width;
    int height;
};

std::string Describe(const Rect& r) {
    return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height) + "]";
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + kTolerance < b.xMax() && b.x + kTolerance < a.xMax() && a.y + kTolerance < b.yMax() &&
           b.y + kTolerance < a.yMax();
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
           inner.xMax() <= outer.xMax() + kTolerance && inner.yMax() <= outer.yMax() + kTolerance;
}

// Insets given as shares of the rectangle's width (left and right) and height (top and bottom).
Rect Inset(const Rect& r, float side, float top, float bottom) {
    return {r.x + r.width * side, r.y + r.height * bottom, r.width * (1 - 2 * side),
            r.height * (1 - top - bottom)};
}

// The screen rectangle of a UI object together with every shown object below it.
Rect ShownRect(const engine::GameObject& object) {
    Rect rect = object.GetComponent<engine::RectTransform>()->screenRect();
    for (const engine::Transform* child : object.transform().children()) {
        const engine::GameObject& below = child->gameObject();
        if (!below.activeSelf() || !below.GetComponent<engine::RectTransform>()) continue;
        const Rect r = ShownRect(below);
        const float x = std::min(rect.x, r.x);
        const float y = std::min(rect.y, r.y);
        rect = {x, y, std::max(rect.xMax(), r.xMax()) - x, std::max(rect.yMax(), r.yMax()) - y};
    }
    return rect;
}

bool IsHeader(const std::string& name) { return name.ends_with("Ribbon") || name == "SelectionMode"; }

// A card as the player sees it: its shown children (and the controls beside it that belong to it)
// lie on its face; each either sits inside the lighter inner area or clear of it (the header band);
// none covers another. Only the header may reach past the face, as its art does.
void ExpectTidy(const GameFixture& fixture, const std::string& cardName,
                const std::vector<std::string>& beside) {
    const engine::GameObject* card = fixture.Find(cardName);
    ASSERT_NE(card, nullptr) << cardName;
    ASSERT_TRUE(card->activeInHierarchy()) << cardName;
    const Rect cardRect = card->GetComponent<engine::RectTransform>()->screenRect();
    const Rect face = Inset(cardRect, 30.0f / 900, 24.0f / 1100, 60.0f / 1100);
    const Rect inner =
        Inset(cardRect, CardArt::kInnerSideShare, CardArt::kInnerTopShare, CardArt::kInnerBottomShare);

    std::vector<std::pair<std::string, Rect>> shown;
    for (const engine::Transform* child : card->transform().children()) {
        const engine::GameObject& object = child->gameObject();
        if (!object.activeSelf() || !object.GetComponent<engine::RectTransform>()) continue;
        // A stack that shows nothing has no height and draws nothing.
        if (const Rect rect = ShownRect(object); rect.width > 0 && rect.height > 0)
            shown.emplace_back(object.name(), rect);
    }
    for (const std::string& name : beside) {
        const engine::GameObject* object = fixture.Find(name);
        if (object && object->activeInHierarchy()) shown.emplace_back(name, ShownRect(*object));
    }
    ASSERT_GE(shown.size(), 2u) << cardName;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& [name, rect] = shown[i];
        if (!IsHeader(name)) {
            EXPECT_TRUE(Contains(face, rect))
                << name << " " << Describe(rect) << " leaves " << cardName << " " << Describe(face);
            EXPECT_TRUE(Contains(inner, rect) || !Overlap(inner, rect))
                << name << " " << Describe(rect) << " straddles the inner area of " << cardName << " "
                << Describe(inner);
        }
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(rect, shown[j].second))
                << name << " " << Describe(rect) << " overlaps " << shown[j].first << " "
                << Describe(shown[j].second);
        }
    }
}

struct Panel {
    std::string name;
    Launch launch = Launch::Returning;
    // Preferences set before the launch.
    std::vector<std::pair<std::string, int>> preferences;
    // Stores a game for resuming, which is resumed; none when empty.
    std::function<void()> storeGame;
    // The player's way to the panel, from the launch (or the resumed game).
    std::function<void(GameFixture&)> open;
    std::string card;
    std::vector<std::string> beside;
    // What shows on the card, or not, in this case.
    std::vector<std::pair<std::string, bool>> expectShown;
};

void PrintTo(const Panel& panel, std::ostream* out) { *out << panel.name; }

std::string TileName(int x, int y) { return "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)"; }

// Every tile taken, no two orthogonal neighbours equal, except (3, 4) and (4, 4): a flat pair of a 3
// and a 4 dropped there fills the board without a group.
void StoreFullBoardGame() {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const bool free = y == 4 && x >= 3;
            tiles.push_back({TileName(x, y), free ? 0 : (x + 2 * y) % 5 + 1});
        }
    }
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
    SaveManager::WritePlayDice(SaveType::ResumeDice, {{3}, {4}});
    SaveManager::WriteScore(SaveType::ResumeScore, 500);
}

// An empty board and a score past the goal, which the next drop's count-up announces.
void StoreGamePastItsGoal() {
    std::vector<TileInfo> tiles;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) tiles.push_back({TileName(x, y), 0});
    }
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
    SaveManager::WritePlayDice(SaveType::ResumeDice, {{1}});
    SaveManager::WriteScore(SaveType::ResumeScore, 500);
}

void OpenWhenUsable(GameFixture& fixture, const char* button, double settle = 1.5) {
    auto* usable = fixture.Find<engine::Button>(button);
    ASSERT_NE(usable, nullptr) << button;
    ASSERT_TRUE(fixture.RunUntil([usable] { return usable->IsInteractable(); })) << button;
    ASSERT_TRUE(fixture.Tap(button)) << button;
    fixture.Seconds(settle);
}

void EndTheGame(GameFixture& fixture) {
    RunnerSteps::Drop(fixture.runner(), {3.5f, 4});
    ASSERT_TRUE(fixture.RunUntil([&fixture] { return fixture.game().IsGameEnded(); }));
    fixture.Seconds(2);
}

const std::vector<std::pair<std::string, int>> kReturning = {
    {"UndoUnlocked", 1}, {"BombUnlocked", 1}, {"HighScore", 100000}};

std::vector<Panel> Panels() {
    auto with = [](std::vector<std::pair<std::string, int>> extra) {
        std::vector<std::pair<std::string, int>> all = kReturning;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const std::vector<std::string> themeControls = {"BackBtn(Theme)", "CloseBtn(Theme)"};
    return {
        {"EndWithContinueAndNewBest",
         Launch::Returning,
         with({{"HighScore", 10}, {"SecondChance", 0}}),
         StoreFullBoardGame,
         EndTheGame,
         "endGameCard",
         {},
         {{"secondChanceBtn", true}, {"endGameBestTxt", true}}},
        {"EndWithoutContinue",
         Launch::Returning,
         with({{"SecondChance", 1}}),
         StoreFullBoardGame,
         EndTheGame,
         "endGameCard",
         {},
         {{"secondChanceBtn", false}, {"endGameBestTxt", false}}},
        {"SettingsOverMenu",
         Launch::Returning,
         kReturning,
         nullptr,
         [](GameFixture& f) { OpenWhenUsable(f, "MenuSettingBtn"); },
         "settingCard",
         {},
         {{"Restart", false}}},
        {"SettingsInGame",
         Launch::Returning,
         kReturning,
         StoreFullBoardGame,
         [](GameFixture& f) { OpenWhenUsable(f, "SettingBtn"); },
         "settingCard",
         {},
         {{"Restart", true}}},
        {"DiceThemes",
         Launch::Returning,
         kReturning,
         StoreFullBoardGame,
         [](GameFixture& f) {
             OpenWhenUsable(f, "SettingBtn");
             OpenWhenUsable(f, "Theme");
         },
         "themeCard",
         themeControls,
         {{"diceSelections", true}, {"BackBtn(Theme)", true}}},
        {"BackgroundsOverMenu",
         Launch::Returning,
         kReturning,
         nullptr,
         [](GameFixture& f) {
             OpenWhenUsable(f, "MenuThemeBtn");
             OpenWhenUsable(f, "BackgroundTabBtn", 0.5);
         },
         "themeCard",
         themeControls,
         {{"backgroundSelections", true}, {"BackBtn(Theme)", false}}},
        {"BombNotice",
         Launch::Returning,
         with({{"BombCount", 0}}),
         StoreFullBoardGame,
         [](GameFixture& f) { OpenWhenUsable(f, "BombBtn"); },
         "bombNoticeCard",
         {},
         {}},
        {"AdCard",
         Launch::Returning,
         with({{"BombCount", 0}}),
         StoreFullBoardGame,
         [](GameFixture& f) {
             OpenWhenUsable(f, "BombBtn");
             OpenWhenUsable(f, "bombNoticeAdBtn", 1);
         },
         "adCardBox",
         {},
         {{"adCardCloseBtn", true}}},
        {"GoalReward",
         Launch::Returning,
         with({{"ScoreMark", 100}, {"ScoreMarkCount", 0}}),
         StoreGamePastItsGoal,
         [](GameFixture& f) {
             RunnerSteps::Drop(f.runner(), {0, 0});
             f.Seconds(4);
         },
         "scoreMarkRewardCard",
         {},
         {{"scoreMarkAdBtn", true}}},
        {"HowToPlay",
         Launch::First,
         {},
         nullptr,
         [](GameFixture& f) { f.Seconds(2); },
         "howToPlayTutCard",
         {},
         {}},
    };
}

class PanelLayoutTest : public ::testing::TestWithParam<std::tuple<Screen, Panel>> {};

TEST_P(PanelLayoutTest, ShownPartsSitOnTheCardWithoutHolesOrOverlaps) {
    const auto& [screen, panel] = GetParam();
    GameFixture fixture({.launch = panel.launch, .width = screen.width, .height = screen.height});
    for (const auto& [key, value] : panel.preferences) fixture.preferences().SetInt(key, value);
    if (panel.storeGame) {
        panel.storeGame();
        fixture.Frames(1);
        OpenWhenUsable(fixture, "resumeBtn");
    }
    panel.open(fixture);
    for (const auto& [name, shown] : panel.expectShown) {
        ASSERT_NE(fixture.Find(name), nullptr) << name;
        ASSERT_EQ(fixture.Find(name)->activeInHierarchy(), shown) << name;
    }
    ExpectTidy(fixture, panel.card, panel.beside);
}

INSTANTIATE_TEST_SUITE_P(Phones, PanelLayoutTest,
                         ::testing::Combine(::testing::Values(Screen{320, 568}, Screen{390, 844},
                                                              Screen{1170, 2532}),
                                            ::testing::ValuesIn(Panels())),
                         [](const auto& info) {
                             const Screen& screen = std::get<0>(info.param);
                             return std::get<1>(info.param).name + "_" + std::to_string(screen.width) + "x" +
                                    std::to_string(screen.height);
                         });

// A hidden part gives its room back: the end panel without its second-chance offer and new-best line
// is shorter by what they took, and nothing is left where they were.
TEST(PanelLayoutHolesTest, TheEndPanelClosesUpAroundWhatItHides) {
    std::vector<float> heights;
    for (const int secondChance : {0, 1}) {
        GameFixture fixture({.launch = Launch::Returning});
        for (const auto& [key, value] : kReturning) fixture.preferences().SetInt(key, value);
        fixture.preferences().SetInt("SecondChance", secondChance);
        StoreFullBoardGame();
        fixture.Frames(1);
        OpenWhenUsable(fixture, "resumeBtn");
        EndTheGame(fixture);
        ASSERT_EQ(fixture.Find("secondChanceBtn")->activeInHierarchy(), secondChance == 0);
        const Rect score = fixture.Find<engine::RectTransform>("endGameScoreTxt")->screenRect();
        const Rect restart = fixture.Find<engine::RectTransform>("RestartBtn")->screenRect();
        heights.push_back(fixture.Find<engine::RectTransform>("endGameCard")->screenRect().height);
        // At this size a reference unit is a pixel: only the spacing between two stacked parts (28)
        // lies between the score and Restart.
        if (secondChance == 1) {
            EXPECT_LT(score.y - restart.yMax(), 40);
        }
    }
    EXPECT_GT(heights[0] - heights[1], 200);
}

}  // namespace
}  // namespace dice::testing
