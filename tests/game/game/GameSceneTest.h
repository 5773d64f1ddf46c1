/*
 * Builds a playable game scene in memory and steps it frame by frame, so that tests can drive the
 * real controller and board and read back the saved files. SetUp opens storage, resets shared
 * state and registers the builder, but loads nothing; Launch then loads the scene and runs frames
 * until the opening has settled. Preferences or save files that start-up should see therefore
 * belong between those two calls. The static accessors follow the components' current instances,
 * so they work only once a scene is loaded, and references taken from them should not be kept
 * across a reload.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/BindStorage.h"
#include "game/support/ProcessStatics.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "piece/PlayerControl.h"
#include "powerups/BombAbility.h"
#include "powerups/UndoAbility.h"
#include "support/StepPlatform.h"
#include "support/TempDir.h"

namespace dice::testing {

// A game scene with the real controller, board, holder and catalogue, and every user-interface object
// the controller's start-up touches, in a temporary data directory that outlives scene reloads. The
// builder runs again on each reload, as the app's scene does; everything is reached through the
// components' `instance` fields.
class GameSceneTest : public ::testing::Test {
public:
    static constexpr float kSceneOrthographicSize = 5.6f;
    // Tests derive slider positions from this goal: 30 points of 100 give 0.3.
    static constexpr int kFirstGoal = 100;

protected:
    void SetUp() override {
        // Fills both optionals, which are empty until now. Later members such as FileText depend
        // on the directory being bound to root_.
        BindStorage(root_, directory_, store_);
        // A fatal assertion inside BindStorage leaves only that function, so without this check
        // the set-up would carry on with storage that is not open.
        if (HasFatalFailure()) return;
        ResetProcessStatics();
        // A fixed seed makes the dice drawn the same on each run.
        engine::Random::InitState(11);
        engine::Log::SetConsoleEnabled(false);
        // Only registers the builder. Build runs when the scene loads, which leaves a derived
        // SetUp time to write preferences first.
        scene().SetBuilder([](engine::Scene& s) { Build(s); });
    }

    // A launch of the app: the scene loads and the opening board settles until the menu works.
    void Launch() {
        scene().Load();
        Settle();
    }

    // A later launch: the first-run preferences already exist.
    void LaunchAgain() {
        // The result is dropped on purpose: the call is made for its side effect of marking the
        // first run as done.
        PlayerInfo::GetFirstOpen();
        Launch();
    }

    // Until the opening is resolved, the first piece has flown in and no merge is pending.
    void Settle() {
        // Gives up after 1200 frames, 20 seconds of game time, so a stuck scene fails instead of
        // hanging. At least one frame runs even if the scene is already settled.
        for (int i = 0; i < 1200; ++i) {
            Frame();
            if (IsSettled()) return;
        }
        // FAIL returns from Settle only. Launch and the calling test continue unless they check
        // for a fatal failure themselves.
        FAIL() << "the scene never settled";
    }

    void Frame() { fixture_.loop.Frame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Adding one half rounds to the nearest frame: 0.55 seconds gives 33 and 0.3 gives 18. Plain
    // truncation could lose a frame when the product falls just below a whole number.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

    engine::Scene& scene() { return fixture_.scene; }
    static GameController& game() { return *GameController::instance; }
    static Board& board() { return *Board::instance; }
    // The column comes first, then the row, both from 0 to 4. Nothing checks the range.
    static BackgroundTile& tile(int x, int y) { return *board().allTiles[x][y]; }
    static engine::GameObject& holder() { return *game().playDicePos; }
    static engine::CircleCollider2D& grabArea() { return *holder().GetComponent<engine::CircleCollider2D>(); }
    // The control must carry a Button, as those made by Control do; the component is dereferenced
    // unchecked.
    static bool Interactable(const engine::Ref<engine::GameObject>& control) {
        return control->GetComponent<engine::Button>()->interactable();
    }

    // The board as the tests want it: only levels and occupation, which is all the spawn draw reads.
    static void SetBoard(const std::vector<std::vector<int>>& columns) {
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                const int level = columns[x][y];
                tile(x, y).tileLevel = level;
                tile(x, y).isOccupied = level > 0;
            }
        }
    }

    // Takes the waiting piece away, as a drop does.
    void EmptyHolder() {
        engine::Transform& t = holder().transform();
        while (t.childCount() > 0) {
            engine::GameObject& die = t.GetChild(0)->gameObject();
            // Detaching first is what ends the loop: the child count drops on each pass, whether
            // or not Destroy removes the object at once.
            die.transform().SetParent(nullptr, true);
            scene().Destroy(&die);
        }
        // One frame lets the scene process the removal and react to the empty holder before the
        // test goes on.
        Frame();
    }

    // What reached the disk: the saves are written at the end of a frame, or by a flush as here.
    std::string FileText(SaveType slot) const {
        engine::DataDirectory::FlushAll();
        std::ifstream in(root_ / SaveManager::FileName(slot), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool FileExists(SaveType slot) const {
        // Flushes first so that a save still waiting to be written counts as existing. A false
        // result then means that nothing was saved, not that it was too early to look.
        engine::DataDirectory::FlushAll();
        return std::filesystem::exists(root_ / SaveManager::FileName(slot));
    }
    void PutFile(SaveType slot, const std::string& bytes) const {
        // The stream is a temporary, so it is closed, and the bytes written out, by the end of
        // this statement. An existing file is replaced.
        std::ofstream(root_ / SaveManager::FileName(slot), std::ios::binary) << bytes;
    }

    static int Errors() { return engine::Log::Count(engine::Log::Level::Error); }

    // Declaration order matters here, because members are destroyed in reverse: the scene goes
    // first, then the preferences and the data directory, and the temporary folder last. Moving
    // temp_ down would remove the folder while the others still use it, and root_ refers into
    // temp_, so it must follow it.
    testsupport::TempDir temp_{"dice-game"};
    const std::filesystem::path& root_ = temp_.path();
    std::optional<engine::DataDirectory> directory_;
    std::optional<engine::PreferenceStore> store_;
    testsupport::SceneFixture fixture_;

private:
    // Settled means that the menu accepts a new game, no start or merge is running, and a piece
    // lies in the holder with its grab area switched on. Board::instance is tested before the
    // terms that go through board(), since that accessor dereferences it.
    static bool IsSettled() {
        const GameController& g = game();
        return Board::instance && Interactable(g.newGameBtn) && !g.isGameStarting &&
               board().mergeStack.empty() && !board().isMerging &&
               g.playDicePos->transform().childCount() > 0 && grabArea().enabled();
    }

    // A null parent puts the object at the root of the scene. The active state is set last, after
    // the RectTransform has been added.
    static engine::GameObject* Object(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                                      bool active) {
        engine::GameObject* object = s.CreateObject(name, parent ? &parent->transform() : nullptr);
        object->AddComponent<engine::RectTransform>();
        object->SetActive(active);
        return object;
    }

    static engine::GameObject* Control(engine::Scene& s, engine::GameObject* parent, const std::string& name,
                                       bool active) {
        engine::GameObject* object = Object(s, parent, name, active);
        object->AddComponent<engine::ui::Image>();
        // Buttons start out unusable, so one found usable was enabled by the game. IsSettled
        // relies on this: with newGameBtn usable from the start, it could report a settled menu
        // too early.
        object->AddComponent<engine::Button>()->setInteractable(false);
        return object;
    }

    static engine::Text* Label(engine::Scene& s, engine::GameObject* parent, const std::string& name) {
        return Object(s, parent, name, true)->AddComponent<engine::Text>();
    }

    // Returns a recipe and not an object: each call creates a fresh tile in the scene it is given,
    // so the template stays valid across reloads.
    static engine::Template TileTemplate() {
        return [](engine::Scene& s) {
            engine::GameObject* t = s.CreateObject("Tile");
            t->AddComponent<engine::SpriteRenderer>();
            t->AddComponent<BackgroundTile>();
            return t;
        };
    }

    // The controller comes first, so its start-up runs before the board's and the holder's.
    static void Build(engine::Scene& s) {
        engine::GameObject* cameraObject = s.CreateObject("Main Camera");
        cameraObject->transform().setPosition({2, 1, -10});
        cameraObject->AddComponent<engine::Camera>()->setOrthographicSize(kSceneOrthographicSize);

        auto* g = s.CreateObject("GameController")->AddComponent<GameController>();
        // Both abilities keep to the controller of this build, so they are made anew with it on
        // every reload.
        g->InstallPowerUps(std::make_unique<UndoAbility>(*g), std::make_unique<BombAbility>(*g));
        engine::GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        g->background = Object(s, canvas, "background", true)->AddComponent<engine::ui::Image>();
        // Must be assigned before the next line, which uses it as the parent of the continue
        // button. The same holds for mainMenu and for the two power-up buttons that carry count
        // labels.
        g->endGameUI = Object(s, canvas, "endGameUI", false);
        g->secondChanceBtn = Control(s, g->endGameUI.get(), "secondChanceBtn", false);
        g->bombPhaseUI = Object(s, canvas, "bombPhaseUI", false);
        g->abilityLockedUI = Object(s, canvas, "abilityLockedUI", false);
        g->scoreMarkUI = Object(s, canvas, "scoreMarkUI", false);
        g->ScoreTxt = Label(s, canvas, "ScoreTxt");
        g->scoreSlider = Object(s, canvas, "scoreSlider", true)->AddComponent<engine::Slider>();
        g->ingameHighScore = Label(s, canvas, "ingameHighScore");
        g->UndoBtn = Control(s, canvas, "UndoBtn", false)->GetComponent<engine::Button>();
        g->UndoCountTxt = Label(s, &g->UndoBtn->gameObject(), "UndoCountTxt");
        g->BombBtn = Control(s, canvas, "BombBtn", false)->GetComponent<engine::Button>();
        g->BombCountTxt = Label(s, &g->BombBtn->gameObject(), "BombCountTxt");
        g->bombNotice = Object(s, canvas, "bombNotice", false);
        g->undoNotice = Object(s, canvas, "undoNotice", false);
        g->comboScoreTxt = Label(s, canvas, "comboScoreTxt");
        // The result is not kept because the label is reached as the first child of comboScoreTxt.
        // Keep it the first object created under that parent.
        Label(s, &g->comboScoreTxt->gameObject(), "points");
        g->howToPlayTut = Object(s, canvas, "howToPlayTut", false);
        g->bomberTut = Object(s, canvas, "bomberTut", false);
        g->undoTut = Object(s, canvas, "undoTut", false);
        g->mainMenu = Object(s, canvas, "mainMenu", true);
        g->mainMenuBackground =
            Object(s, g->mainMenu.get(), "mainMenuBackground", true)->AddComponent<engine::ui::Image>();
        g->menuHighScore = Label(s, g->mainMenu.get(), "menuHighScore");
        // Active but not yet usable, so the button is visible from the start while Settle waits
        // for the game to enable it. The resume button starts hidden as well.
        g->newGameBtn = Control(s, g->mainMenu.get(), "newGameBtn", true);
        g->resumeBtn = Control(s, g->mainMenu.get(), "resumeBtn", false);
        for (const char* name : {"Marker0", "Marker1"}) {
            engine::GameObject* marker = s.CreateObject(name);
            marker->SetActive(false);
            g->PlacableTile.emplace_back(marker);
        }
        g->levelRange = {10, 18, 24, 28, 31};
        g->scoreMark = kFirstGoal;

        s.CreateObject("Board")->AddComponent<Board>()->tilePrefab = TileTemplate();
        s.CreateObject("Rotate Dice")->transform().setPosition({2, -2, 0});
        // The controller's playDicePos, which holder() and IsSettled read, is not assigned in this
        // builder; only the holder's own link back to the controller is set here.
        engine::GameObject* holderObject = s.CreateObject("PlayDiceHolder");
        holderObject->AddComponent<engine::CircleCollider2D>()->radius = 1;
        holderObject->AddComponent<PlayerControl>()->game = g;
    }
};

}  // namespace dice::testing
