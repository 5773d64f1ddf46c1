#pragma once

namespace engine {
class DataDirectory;
class PreferenceStore;
}  // namespace engine

namespace dice {

// Binds the game's storage facades (preferences and save slots) to the app's data folder and preference
// store, once at start-up, and keeps the store at hand for the headless state dump.
class GameStorage {
public:
    static void Bind(engine::DataDirectory& directory, engine::PreferenceStore& preferences);
    // Null until bound.
    static const engine::PreferenceStore* preferences() { return preferences_; }

private:
    static inline const engine::PreferenceStore* preferences_ = nullptr;
};

}  // namespace dice
