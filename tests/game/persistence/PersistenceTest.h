#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "game/support/BindStorage.h"
#include "game/support/ProcessStatics.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "support/QuietEngineScope.h"
#include "support/TempDir.h"

namespace dice::testing {

// A fresh data directory and preference store per test, both facades bound to them, the PlayerInfo
// mirrors back at their process-start values, and a quiet log whose capture the tests read.
class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        BindStorage(root_, directory_, store_);
        if (HasFatalFailure()) return;
        ResetProcessStatics();
    }

    // What reached the disk: the saves are written at the end of a frame, or by a flush as here.
    bool FileExists(const std::string& name) const {
        engine::DataDirectory::FlushAll();
        return std::filesystem::exists(root_ / name);
    }

    std::string FileText(const std::string& name) const {
        engine::DataDirectory::FlushAll();
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void PutFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    static int Errors() { return engine::Log::Count(engine::Log::Level::Error); }
    static int Warnings(const std::string& text) {
        return engine::Log::Count(engine::Log::Level::Warning, text);
    }

    testsupport::QuietEngineScope engine_;
    testsupport::TempDir temp_{"dice-persistence"};
    const std::filesystem::path& root_ = temp_.path();
    std::optional<engine::DataDirectory> directory_;
    std::optional<engine::PreferenceStore> store_;
};

}  // namespace dice::testing
