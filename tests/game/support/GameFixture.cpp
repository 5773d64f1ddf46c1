#include "game/support/GameFixture.h"

#include <cmath>
#include <string>

#include "board/Board.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIRenderer.h"
#include "game/GameController.h"
#include "game/support/ProcessStatics.h"
#include "input/TouchManager.h"
#include "persistence/PlayerInfo.h"
#include "piece/PlayerControl.h"
#include "scene/GameScene.h"
#include "scene/GameStorage.h"
#include "services/Services.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

// Also false before a game has begun or while there is no holder, so it can be polled from the
// first frame on.
bool PieceReady(const GameController& game) {
    if (game.isGameStarting || !game.isGameStarted || !game.playDicePos) return false;
    const engine::GameObject& holder = *game.playDicePos;
    const auto* grabArea = holder.GetComponent<engine::CircleCollider2D>();
    // The grab area comes back on when the fly-in has ended.
    return holder.transform().childCount() > 0 && grabArea && grabArea->enabled();
}

}  // namespace

GameFixture::GameFixture(GameOptions options)
    : options_(options), ui_(std::make_unique<engine::UIRenderer>()) {
    Boot(true);
}

GameFixture::~GameFixture() { Shutdown(); }

void GameFixture::Boot(bool firstBoot) {
    ResetProcessState();
    engine_.emplace();
    engine::SceneRenderer::SetOverlay(ui_.get());
    engine::Random::InitState(options_.seed);
    data_.emplace(temp_.path());
    data_->Open();
    preferences_.emplace(*data_);
    preferences_->Load();
    GameStorage::Bind(*data_, *preferences_);
    // Any earlier launch leaves the first-run key behind; this is the same as having had one.
    if (firstBoot && options_.launch == Launch::Returning) PlayerInfo::SetFirstOpen(0);

    platform_ = std::make_unique<engine::HeadlessPlatform>();
    platform_->SetScreenSize(options_.width, options_.height);
    scene_ = std::make_unique<engine::Scene>();
    scene_->SetBuilder(BuildGameScene);
    scene_->Load();
    runner_ = std::make_unique<engine::HeadlessRunner>(*scene_, *platform_);
    RegisterGameRunner(*runner_);
}

void GameFixture::Shutdown() {
    runner_.reset();
    scene_.reset();
    platform_.reset();
    preferences_.reset();
    data_.reset();
    engine_.reset();
    ResetProcessState();
    // A test binds the services it wants before it builds its fixture; they end with the fixture.
    Services::Reset();
}

// What a new process would start with, besides the engine's state (engine_). The touch handlers went
// with the scene's teardown.
void GameFixture::ResetProcessState() {
    ResetProcessStatics();
    engine::AudioMixer::Get().StopAll();
}

void GameFixture::Frames(int count) { runner_->RunFrames(count); }

void GameFixture::Seconds(double seconds) {
    // Without the tolerance, 1 s at 1/60 s a frame would be 60.000000000000004 frames and run 61.
    constexpr double kTolerance = 1e-9;
    // A part of a frame counts as a whole one: at 1/60 s a frame, 0.7 s runs 42 frames and 0.71 s
    // (42.6) runs 43.
    Frames(static_cast<int>(std::ceil(seconds / platform_->step() - kTolerance)));
}

bool GameFixture::Tap(std::string_view name) {
    const engine::GameObject* object = scene_->Find(name);
    if (!object) return false;
    engine::Vector2 screen;
    // A UI object knows its own place on the screen; anything else needs the main camera, and
    // without one the tap fails.
    if (const auto* rect = object->GetComponent<engine::RectTransform>()) {
        screen = rect->ScreenCenter();
    } else if (const engine::Camera* camera = engine::Camera::main()) {
        screen = camera->WorldToScreenPoint(object->transform().position()).xy();
    } else {
        return false;
    }
    runner_->Touch(engine::TouchPhase::Began, screen);
    runner_->Touch(engine::TouchPhase::Ended, screen);
    // True means that the touches were sent, not that the object reacted to them.
    return true;
}

engine::GameObject* GameFixture::Find(std::string_view name) const {
    for (const auto& object : scene_->objects()) {
        // Skipping objects about to be destroyed keeps an outgoing one from hiding a newer one of
        // the same name.
        if (object->name() == name && !object->destroyPending()) return object.get();
    }
    return nullptr;
}

bool GameFixture::StartNewGame() {
    GameController& controller = game();
    // Without an open menu, as on a first launch, only the wait for the piece remains. Each of the
    // two waits has its own frame limit.
    if (controller.mainMenu && controller.mainMenu->activeInHierarchy()) {
        const auto* newGame =
            controller.newGameBtn ? controller.newGameBtn->GetComponent<engine::Button>() : nullptr;
        if (!newGame || !RunUntil([newGame] { return newGame->IsInteractable(); })) return false;
        if (!Tap("newGameBtn")) return false;
    }
    // Looks the controller up again on every check instead of keeping the reference above.
    return RunUntil([this] { return PieceReady(game()); });
}

void GameFixture::Relaunch() {
    Shutdown();
    // Passing false leaves the first-run key as the earlier launch stored it.
    Boot(false);
}

// Found in the scene rather than through the published instances, so they are there before the start-ups.
GameController& GameFixture::game() const { return *scene_->FindComponent<GameController>(); }
// The result is dereferenced unchecked, so the scene must hold the component.
Board& GameFixture::board() const { return *scene_->FindComponent<Board>(); }
PlayerControl& GameFixture::control() const { return *scene_->FindComponent<PlayerControl>(); }

nlohmann::ordered_json GameFixture::Dump() const { return runner_->Dump(); }

}  // namespace dice::testing
