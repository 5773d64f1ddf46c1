/*
 * Launches the game through GameFixture and checks what game code takes for granted about the
 * built scene: object names, parent and child order, components and starting visibility. The
 * checks go from the controller's references to objects looked up by name, then the goal panel's
 * child indices, the uniqueness of label names and the state after launch. Timing matters: the
 * reference test reads the controller before running a frame, while others advance the fixture
 * first because the start-ups change what exists and what is active. Renaming an object or
 * reordering children in the scene should fail here before it breaks a lookup at run time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "piece/PlayerControl.h"
#include "presentation/SceneSettings.h"

namespace dice::testing {
namespace {

using engine::GameObject;

// Gives the object that carries a component, or null for an unset reference, so the table below
// can report a missing reference by its name instead of dereferencing it.
template <class T>
const GameObject* Owner(const engine::Ref<T>& component) {
    return component ? &component->gameObject() : nullptr;
}

// A null object, a null child and a child without a T all come back as null, so one EXPECT_NE
// covers the whole path. The index counts direct children from 0.
template <class T>
T* ChildComponent(const GameObject* object, int index) {
    const engine::Transform* child = object ? object->transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// TileName(3, 4) gives "(3.0, 4.0)". The ".0" is fixed text, so this works only for whole
// coordinates, and the spelling must match the tile names in the scene exactly.
std::string TileName(int x, int y) { return "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)"; }

// Googletest builds a new instance for each TEST_F, so each test has its own game and may run
// frames or change state without affecting the next.
class SceneContractTest : public ::testing::Test {
protected:
    GameFixture fixture{{.launch = Launch::Returning}};
};

// Each scene reference of the game controller names the object that carries it.
TEST_F(SceneContractTest, GameControllerReferencesAreWiredToObjectsNamedAfterThem) {
    using Get = std::function<const GameObject*(const GameController&)>;
    // The getters hide whether the controller holds an object or a component on it: both end up as
    // the object whose name is compared. The last entry shows that the object's name is what
    // counts, since the field playDicePos must point to "PlayDiceHolder".
    const struct {
        const char* name;
        Get object;
    } references[] = {
        {"endGameUI", [](const GameController& g) { return g.endGameUI.get(); }},
        {"bombPhaseUI", [](const GameController& g) { return g.bombPhaseUI.get(); }},
        {"abilityLockedUI", [](const GameController& g) { return g.abilityLockedUI.get(); }},
        {"scoreMarkUI", [](const GameController& g) { return g.scoreMarkUI.get(); }},
        {"resumeBtn", [](const GameController& g) { return g.resumeBtn.get(); }},
        {"newGameBtn", [](const GameController& g) { return g.newGameBtn.get(); }},
        {"mainMenu", [](const GameController& g) { return g.mainMenu.get(); }},
        {"ScoreTxt", [](const GameController& g) { return Owner(g.ScoreTxt); }},
        {"UndoBtn", [](const GameController& g) { return Owner(g.UndoBtn); }},
        {"UndoCountTxt", [](const GameController& g) { return Owner(g.UndoCountTxt); }},
        {"BombBtn", [](const GameController& g) { return Owner(g.BombBtn); }},
        {"BombCountTxt", [](const GameController& g) { return Owner(g.BombCountTxt); }},
        {"bombNotice", [](const GameController& g) { return g.bombNotice.get(); }},
        {"undoNotice", [](const GameController& g) { return g.undoNotice.get(); }},
        {"ingameHighScore", [](const GameController& g) { return Owner(g.ingameHighScore); }},
        {"menuHighScore", [](const GameController& g) { return Owner(g.menuHighScore); }},
        {"comboScoreTxt", [](const GameController& g) { return Owner(g.comboScoreTxt); }},
        {"scoreSlider", [](const GameController& g) { return Owner(g.scoreSlider); }},
        {"background", [](const GameController& g) { return Owner(g.background); }},
        {"mainMenuBackground", [](const GameController& g) { return Owner(g.mainMenuBackground); }},
        {"secondChanceBtn", [](const GameController& g) { return g.secondChanceBtn.get(); }},
        {"howToPlayTut", [](const GameController& g) { return g.howToPlayTut.get(); }},
        {"bomberTut", [](const GameController& g) { return g.bomberTut.get(); }},
        {"undoTut", [](const GameController& g) { return g.undoTut.get(); }},
        {"PlayDiceHolder", [](const GameController& g) { return g.playDicePos.get(); }},
    };
    // Before the start-ups, which destroy the tutorials a returning player no longer needs.
    const GameController& game = fixture.game();
    // The null check is an ASSERT because the next line dereferences the object; a wrong name is
    // only an EXPECT, so the remaining references are still checked.
    for (const auto& reference : references) {
        const GameObject* object = reference.object(game);
        ASSERT_NE(object, nullptr) << reference.name;
        EXPECT_EQ(object->name(), reference.name);
    }
    // These two are held as plain objects, so the table proves only their names; the Button on
    // them needs its own check.
    EXPECT_TRUE(game.resumeBtn->GetComponent<engine::Button>());
    EXPECT_TRUE(game.newGameBtn->GetComponent<engine::Button>());
    // Both markers must be set and start switched off. The && tests the reference first, so an
    // unset one fails the check without being dereferenced.
    ASSERT_EQ(game.PlacableTile.size(), 2u);
    for (const auto& marker : game.PlacableTile) EXPECT_TRUE(marker && !marker->activeSelf());
    EXPECT_TRUE(game.diceBreakParticle);

    // The expected values are loaded from the settings rather than repeated as numbers, so tuning
    // them does not break this test, but a controller that ignores them does.
    const SceneSettings settings = SceneSettings::Load();
    EXPECT_EQ(game.levelRange, settings.levelRange);
    EXPECT_EQ(game.scoreMark, settings.scoreMark);
    // The tile loops in the next test run from 0 to 4 on both axes and rest on this size.
    EXPECT_EQ(fixture.board().width, 5);
    EXPECT_EQ(fixture.board().height, 5);
}

// The names and structures that the components look up at run time.
TEST_F(SceneContractTest, ObjectsFoundByNameHaveTheStructureTheGameRelies) {
    // Long enough for the opening board to settle, so the lookups see the scene as it is in play
    // and not halfway through its start-up.
    fixture.Seconds(0.7);
    for (const char* name : {"PlayDiceHolder", "Rotate Dice", "Music", "BackBtn(Theme)", "Resume", "Restart",
                             "Theme", "Score", "settingBtns", "themeUI"}) {
        EXPECT_NE(fixture.Find(name), nullptr) << name;
    }

    // A tile's name, position, parent and place in allTiles must agree. The tile "(3.0, 4.0)"
    // stands at x 3, y 4 under the board and is allTiles[3][4]; swapping column and row would fail
    // for it.
    const Board& board = fixture.board();
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const GameObject* tile = fixture.Find(TileName(x, y));
            ASSERT_NE(tile, nullptr) << TileName(x, y);
            EXPECT_EQ(tile->transform().position(),
                      engine::Vector3(static_cast<float>(x), static_cast<float>(y)));
            EXPECT_EQ(tile->transform().parent(), &board.transform());
            EXPECT_EQ(board.allTiles[x][y].get(), tile->GetComponent<BackgroundTile>());
        }
    }
    // The opening dice and the first piece carry the tag the theme change looks for.
    EXPECT_FALSE(fixture.scene().FindGameObjectsWithTag("Dice").empty());

    // The grab circle is centred where the piece rests. Its radius of 1 is also one world unit
    // only because the holder's total scale is one, which is why the scale is checked too.
    const GameObject* holder = fixture.Find("PlayDiceHolder");
    const auto* grabArea = holder->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(grabArea, nullptr);
    EXPECT_EQ(grabArea->radius, 1);
    EXPECT_NE(holder->GetComponent<PlayerControl>(), nullptr);
    EXPECT_EQ(holder->transform().position(), fixture.Find("Rotate Dice")->transform().position());
    EXPECT_EQ(holder->transform().lossyScale(), engine::Vector3::one());

    // The search starts at the parent instead of the whole scene, so a button of the same name
    // elsewhere does not satisfy it.
    const engine::Transform& settingButtons = fixture.Find("settingBtns")->transform();
    for (const char* child : {"Resume", "Restart", "Theme"})
        EXPECT_NE(settingButtons.Find(child), nullptr) << child;
    EXPECT_NE(fixture.Find("themeUI")->transform().Find("BackBtn(Theme)"), nullptr);

    const GameController& game = fixture.game();
    EXPECT_NE(ChildComponent<engine::Text>(Owner(game.comboScoreTxt), 0), nullptr);
    // Each notice carries its CanvasGroup on its first child, whereas abilityLockedUI carries one
    // itself; the two layouts are not interchangeable.
    for (const auto& notice : {game.undoNotice, game.bombNotice}) {
        EXPECT_NE(ChildComponent<engine::CanvasGroup>(notice.get(), 0), nullptr) << notice->name();
    }
    EXPECT_NE(game.abilityLockedUI->GetComponent<engine::CanvasGroup>(), nullptr);
}

// The goal panel's routines reach its parts by child index and by the one name "Score".
TEST_F(SceneContractTest, GoalPanelHasTheChildrenItsRoutinesAddress) {
    const GameObject* panel = fixture.game().scoreMarkUI.get();
    EXPECT_NE(panel->GetComponent<engine::ui::Image>(), nullptr);
    EXPECT_NE(panel->GetComponent<engine::Button>(), nullptr);

    // Child 0 is the headline and child 1 the reward. Inserting a child before either shifts the
    // indices and fails the checks below.
    const GameObject& headline = panel->transform().GetChild(0)->gameObject();
    EXPECT_NE(headline.GetComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_NE(ChildComponent<engine::Text>(&headline, 0), nullptr);
    // Found by name, so its place among the headline's children is free, unlike the Text that must
    // be child 0.
    const engine::Transform* score = headline.transform().Find("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_NE(score->gameObject().GetComponent<engine::Text>(), nullptr);

    const GameObject& reward = panel->transform().GetChild(1)->gameObject();
    EXPECT_NE(reward.GetComponent<engine::CanvasGroup>(), nullptr);
    // The order inside the holder is fixed: image at 0, button at 1, text at 2.
    const GameObject* holder = &reward.transform().GetChild(0)->gameObject();
    EXPECT_NE(ChildComponent<engine::ui::Image>(holder, 0), nullptr);
    EXPECT_NE(ChildComponent<engine::Button>(holder, 1), nullptr);
    EXPECT_NE(ChildComponent<engine::Text>(holder, 2), nullptr);
}

// The state dump and scripts name labels and buttons by their objects, so those names must be unique.
TEST_F(SceneContractTest, LabelsAndButtonsHaveUniqueNames) {
    // Labels and buttons share one set, so a label may not reuse a button's name either. The loop
    // visits objects, so one that has both components is entered once and does not clash with
    // itself.
    std::set<std::string> names;
    for (const auto& object : fixture.scene().objects()) {
        if (!object->GetComponent<engine::Text>() && !object->GetComponent<engine::Button>()) continue;
        EXPECT_TRUE(names.insert(object->name()).second) << object->name();
    }
}

// What a returning player's launch shows and hides, before and after the opening board has settled.
TEST_F(SceneContractTest, ReturningLaunchShowsOnlyTheMenuOverTheGame) {
    fixture.Frames(1);
    // The flags are each object's own, as activeSelf reads them, so true does not promise that the
    // object is visible: a parent may still be off.
    const struct {
        const char* name;
        bool active;
    } expected[] = {
        {"mainMenu", true},         {"newGameBtn", true},     {"resumeBtn", false},
        {"endGameUI", false},       {"scoreMarkUI", false},   {"bombPhaseUI", false},
        {"abilityLockedUI", false}, {"undoNotice", false},    {"bombNotice", false},
        {"undoTut", false},         {"bomberTut", false},     {"settingUI", false},
        {"themeUI", false},         {"comboScoreTxt", false}, {"UndoBtn", true},
        {"BombBtn", true},          {"diceSelections", true}, {"backgroundSelections", false},
    };
    for (const auto& [name, active] : expected) {
        const GameObject* object = fixture.Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->activeSelf(), active) << name;
    }
    // The start-ups have removed this tutorial altogether, while undoTut and bomberTut above still
    // exist and are merely inactive.
    EXPECT_EQ(fixture.Find("howToPlayTut"), nullptr);

    // Both buttons start disabled and come on within 0.7 seconds, so anything that drives the menu
    // has to wait before tapping. The flag of resumeBtn turns on as well, although the button
    // itself is hidden in this launch.
    const auto* newGame = fixture.Find<engine::Button>("newGameBtn");
    const auto* resume = fixture.Find<engine::Button>("resumeBtn");
    EXPECT_FALSE(newGame->interactable());
    EXPECT_FALSE(resume->interactable());
    fixture.Seconds(0.7);
    EXPECT_TRUE(newGame->IsInteractable());
    EXPECT_TRUE(resume->interactable());
}

// Uses its own fixture with the default launch, because the one in SceneContractTest always
// launches as a returning player.
TEST(SceneFirstLaunchTest, ShowsTheTutorialOverAGameStartedAtOnce) {
    GameFixture fixture;
    fixture.Frames(1);
    EXPECT_TRUE(fixture.Find("howToPlayTut")->activeSelf());
    EXPECT_FALSE(fixture.Find("mainMenu")->activeSelf());
    EXPECT_TRUE(fixture.game().isGameStarted);
}

}  // namespace
}  // namespace dice::testing
