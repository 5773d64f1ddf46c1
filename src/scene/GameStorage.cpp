/*
 * Hands each store to its facade, then keeps both addresses.
 */
#include "scene/GameStorage.h"

#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"

namespace dice {

void GameStorage::Bind(engine::DataDirectory& directory, engine::PreferenceStore& preferences) {
    PlayerInfo::Bind(preferences);
    SaveManager::Bind(directory);
    // Not owned: both objects must outlive every read through these pointers.
    preferences_ = &preferences;
    directory_ = &directory;
}

}  // namespace dice
