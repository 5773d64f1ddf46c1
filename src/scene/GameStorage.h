#pragma once

namespace engine {
class DataDirectory;
class PreferenceStore;
}  // namespace engine

namespace dice {

// Binds the game's storage facades (preferences and save slots) to the app's data folder and preference
// store, once at start-up, and keeps both at hand for the state dump and the notice of failing stores.
class GameStorage {
public:
    static void Bind(engine::DataDirectory& directory, engine::PreferenceStore& preferences);
    // Null until bound.
    static const engine::PreferenceStore* preferences() { return preferences_; }
    static const engine::DataDirectory* directory() { return directory_; }

private:
    static inline const engine::PreferenceStore* preferences_ = nullptr;
    static inline const engine::DataDirectory* directory_ = nullptr;
};

}  // namespace dice
