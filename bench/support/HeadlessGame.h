#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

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
// under `parent` (by default the temporary directory: TMPDIR decides the file system, and with it the cost
// of the saves' fsync).
class HeadlessGame {
public:
    explicit HeadlessGame(const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : root_(MakeFolder(parent)), data_(root_), preferences_(data_) {
        engine::Log::SetConsoleEnabled(false);
        data_.Open();
        preferences_.Load();
        dice::GameStorage::Bind(data_, preferences_);
        // A returning player: the game starts from the main menu, as most launches do.
        dice::PlayerInfo::SetFirstOpen(0);
        scene_.SetBuilder(dice::BuildGameScene);
        scene_.Load();
        runner_.emplace(scene_, platform_);
        dice::RegisterGameRunner(*runner_);
    }
    ~HeadlessGame() {
        runner_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::HeadlessRunner& runner() { return *runner_; }
    engine::HeadlessPlatform& platform() { return platform_; }

private:
    static std::filesystem::path MakeFolder(const std::filesystem::path& parent) {
        std::string pattern = (parent / "dice-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        return pattern;
    }

    engine::EngineScope engine_;
    std::filesystem::path root_;
    engine::DataDirectory data_;
    engine::PreferenceStore preferences_;
    engine::HeadlessPlatform platform_;
    engine::Scene scene_;
    std::optional<engine::HeadlessRunner> runner_;
};

}  // namespace benchsupport
