#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "support/QuietEngineScope.h"
#include "support/TempDir.h"

namespace engine {
class HeadlessPlatform;
class HeadlessRunner;
class Scene;
class UIRenderer;
}  // namespace engine

namespace dice {
class Board;
class GameController;
class PlayerControl;
}  // namespace dice

namespace dice::testing {

// How the game is launched the first time: as on a fresh installation (the how-to-play tutorial shows
// and a game starts at once) or as by a player who has launched it before (the main menu comes up over
// the opening board).
enum class Launch { First, Returning };

struct GameOptions {
    Launch launch = Launch::First;
    std::uint32_t seed = 1;
    // The screen in pixels.
    int width = 1080;
    int height = 1920;
};

// The real game scene on the headless platform (fixed 1/60 s frames, scripted touches), over a data
// folder of its own that is removed when the fixture goes. The storage facades are bound to that folder,
// the random generator is seeded, the log is kept off the console (its capture stays readable) and the
// UI is drawn into screenshots. Nothing has started when the constructor returns: Frames(1) runs the
// start-ups. One fixture at a time: the game's singletons and statics are process-wide.
//
//   GameFixture fixture({.launch = Launch::Returning});
//   fixture.Seconds(0.7);               // the opening board settles, the menu's buttons work
//   ASSERT_TRUE(fixture.Tap("newGameBtn"));
//   fixture.game().isGameStarted ...
class GameFixture {
public:
    static constexpr int kWaitLimitFrames = 600;

    explicit GameFixture(GameOptions options = {});
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    void Frames(int count);
    // The frames that cover that much game time.
    void Seconds(double seconds);
    // One finger through the real touch path: it begins at the screen centre of the named active object
    // (its UI rectangle, or its world position through the camera) and ends there in the next frame.
    // False, with no frame run, when no active object has that name.
    bool Tap(std::string_view name);
    // The first object of that name in creation order, active or not; null when there is none.
    engine::GameObject* Find(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        engine::GameObject* object = Find(name);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // From wherever the launch left off to a running game whose first piece rests in the holder, the way
    // a player gets there (on the menu: wait for the new-game button to work, tap it). False when that
    // does not happen within kWaitLimitFrames.
    bool StartNewGame();
    // Runs frames until `done` holds; false when it still does not after kWaitLimitFrames.
    template <class Done>
    bool RunUntil(Done done) {
        for (int i = 0; i < kWaitLimitFrames && !done(); ++i) Frames(1);
        return done();
    }

    // Quits and launches the game again over the same data folder, as a new process would: the scene,
    // the store and every process-wide static start afresh (input off, PlayerInfo's mirrors cleared).
    void Relaunch();

    GameController& game() const;
    Board& board() const;
    PlayerControl& control() const;
    engine::Scene& scene() const { return *scene_; }
    // The game's runner: its steps ("drop", "rotate") and Dump() with the "game" section.
    engine::HeadlessRunner& runner() const { return *runner_; }
    engine::HeadlessPlatform& platform() const { return *platform_; }
    engine::PreferenceStore& preferences() { return *preferences_; }
    engine::DataDirectory& data() { return *data_; }
    const std::filesystem::path& dataPath() const { return temp_.path(); }
    nlohmann::ordered_json Dump() const;

private:
    void Boot(bool firstBoot);
    void Shutdown();
    static void ResetProcessState();

    GameOptions options_;
    testsupport::TempDir temp_{"dice-game"};
    std::unique_ptr<engine::UIRenderer> ui_;
    // One per launch: a relaunch stands for a new process. Quiet: the tests read the log's capture.
    std::optional<testsupport::QuietEngineScope> engine_;
    std::optional<engine::DataDirectory> data_;
    std::optional<engine::PreferenceStore> preferences_;
    std::unique_ptr<engine::HeadlessPlatform> platform_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::HeadlessRunner> runner_;
};

}  // namespace dice::testing
