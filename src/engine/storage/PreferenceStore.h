#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/DataDirectory.h"

namespace engine {

// Small lasting values (charges, flags, high score...) by key, as integers or strings, kept in
// "prefs.json" in the data directory. A change is seen by reads at once and marks the file dirty; the
// whole file is rewritten atomically once at the end of the frame, so it always holds a complete store.
class PreferenceStore {
public:
    static constexpr const char* kFileName = "prefs.json";

    explicit PreferenceStore(DataDirectory& directory) : directory_(directory) {}

    // A missing file gives an empty store, or the keys of its newest damaged copy when one is left. A
    // damaged file is salvaged key by key (PreferenceSalvage): one error line per dropped key, one for
    // the file, which is set aside under a new name while the readable keys are kept. It never throws.
    void Load();

    bool HasKey(const std::string& key) const;
    bool HoldsString(const std::string& key) const;
    // The default also when the key holds the other type.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    std::string GetString(const std::string& key, std::string defaultValue = "") const;
    // Setting a key of the other type changes its type; it keeps its place in the order.
    void SetInt(const std::string& key, int value);
    void SetString(const std::string& key, std::string value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // In the order the keys were first set.
    std::vector<std::string> Keys() const;
    // Whether a damaged store was set aside in this folder, now or at an earlier start: a sign that the
    // folder had a store, though nothing of it may be readable.
    bool HasDamagedCopy() const { return NewestDamagedCopy().has_value(); }

private:
    void Save();
    void SetAsideDamaged(const std::string& what);
    // "prefs.json.damaged", or the highest "prefs.json.damaged-N"; nothing when there is none.
    std::optional<std::string> NewestDamagedCopy() const;

    DataDirectory& directory_;
    nlohmann::ordered_json values_ = nlohmann::ordered_json::object();
};

}  // namespace engine
