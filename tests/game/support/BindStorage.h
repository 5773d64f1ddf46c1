#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "scene/GameStorage.h"

namespace dice::testing {

// Opens a data folder with its preference store and binds the game's storage to them, as the app does
// at start-up.
inline void BindStorage(const std::filesystem::path& root, std::optional<engine::DataDirectory>& directory,
                        std::optional<engine::PreferenceStore>& store) {
    directory.emplace(root);
    ASSERT_TRUE(directory->Open());
    store.emplace(*directory);
    store->Load();
    GameStorage::Bind(*directory, *store);
}

}  // namespace dice::testing
