#pragma once

#include <optional>

#include "../tests/support/TempDir.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/state/EngineScope.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "persistence/PlayerInfo.h"
#include "scene/GameScene.h"
#include "scene/GameStorage.h"
#include "tools/RunnerSteps.h"

namespace benchsupport {

// The game as `dicegame --headless` runs it, on an engine state of its own and over a fresh data folder
// under `parent` (see TempDir).
class HeadlessGame {
public:
    explicit HeadlessGame(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : folder_("dice-bench", parent), data_(folder_.path()), preferences_(data_) {
        engine::Log::SetConsoleEnabled(false);
        data_.Open();
        // As in play: a frame never waits for the disk.
        data_.SetFrameEndWaits(false);
        preferences_.Load();
        dice::GameStorage::Bind(data_, preferences_);
        // A returning player: the game starts from the main menu, as most launches do.
        dice::PlayerInfo::SetFirstOpen(0);
        scene_.SetBuilder(dice::BuildGameScene);
        scene_.Load();
        runner_.emplace(scene_, platform_);
        dice::RegisterGameRunner(*runner_);
    }
    // The members go in reverse order: the game, then the data directory with its last flush, then
    // the folder, then the quiet engine state.
    ~HeadlessGame() = default;
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessRunner& runner() { return *runner_; }
    engine::DataDirectory& data() { return data_; }
    engine::HeadlessPlatform& platform() { return platform_; }

private:
    engine::EngineScope engine_;
    testsupport::TempDir folder_;
    engine::DataDirectory data_;
    engine::PreferenceStore preferences_;
    engine::HeadlessPlatform platform_;
    engine::Scene scene_;
    std::optional<engine::HeadlessRunner> runner_;
};

}  // namespace benchsupport
