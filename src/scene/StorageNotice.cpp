/*
 * Compares the data directory's failing state with the notice's visibility and switches it only on
 * a difference; no directory means no failure.
 */
#include "scene/StorageNotice.h"

#include "engine/core/GameObject.h"
#include "engine/storage/DataDirectory.h"
#include "scene/GameStorage.h"

namespace dice {

void StorageNotice::Follow() {
    const engine::DataDirectory* data = GameStorage::directory();
    const bool failing = data && data->storesFailing();
    if (notice && notice->activeSelf() != failing) notice->SetActive(failing);
}

}  // namespace dice
