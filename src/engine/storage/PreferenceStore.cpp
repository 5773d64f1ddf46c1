/*
 * Holds the whole store in one ordered JSON object: reads answer from it, and each change goes
 * into it and then hands its full text to the data directory. Loading fills that object from the
 * file, from what can be salvaged of a damaged file, or from an earlier damaged copy when the file
 * is gone. Load has to run before the first change, because Save writes only what is in memory and
 * would replace keys not yet read.
 */
#include "engine/storage/PreferenceStore.h"

#include <optional>

#include "engine/log/Log.h"
#include "engine/storage/PreferenceSalvage.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kDamagedSuffix = ".damaged";

}  // namespace

void PreferenceStore::Load() {
    values_ = Json::object();
    const std::optional<std::string> text = directory_.Read(kFileName);
    if (!text) {
        // A store that is gone (deleted, or set aside at an earlier start) is rebuilt from its newest
        // damaged copy, where one is left.
        if (const std::optional<std::string> copy = NewestDamagedCopy()) {
            const PreferenceSalvage::Result salvaged = PreferenceSalvage::Read(*directory_.Read(*copy));
            // The copy itself is left where it is. When nothing in it is readable, no file is
            // written, so the next start looks for a copy again.
            values_ = salvaged.values;
            if (!values_.empty()) {
                Log::Warning("Preference file " + std::string(kFileName) + " is missing; " +
                             std::to_string(values_.size()) + " keys rebuilt from " + *copy);
                Save();
            }
        }
        return;
    }
    PreferenceSalvage::Result salvaged = PreferenceSalvage::Read(*text);
    if (salvaged.damage.empty()) {
        values_ = std::move(salvaged.values);
        return;
    }
    for (const auto& [key, why] : salvaged.dropped) {
        Log::Error("Preference \"" + key + "\" dropped: its value is " + why);
    }
    // The values move in before SetAsideDamaged, which counts them for its log line. The rename in
    // turn comes before Save, so the damaged text has its new name before a fresh file is written.
    values_ = std::move(salvaged.values);
    SetAsideDamaged(salvaged.damage);
    // The file on the disk is the salvaged store from now on.
    if (!values_.empty()) Save();
}

std::optional<std::string> PreferenceStore::NewestDamagedCopy() const {
    const std::string base = std::string(kFileName) + kDamagedSuffix;
    std::optional<std::string> newest;
    // Number 1 stands for the plain name without a number and passes the loop test even when that
    // file is absent, so "-2" is still looked at. With ".damaged", "-2" and "-3" present, the
    // result moves through all three and ends as "-3".
    for (int n = 1; n == 1 || directory_.Exists(base + "-" + std::to_string(n)); ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        if (directory_.Exists(name)) newest = name;
    }
    return newest;
}

void PreferenceStore::SetAsideDamaged(const std::string& what) {
    const std::string base = std::string(kFileName) + kDamagedSuffix;
    std::string keptAs = base;
    // Takes the first free name, so an earlier copy is never overwritten: with ".damaged" and
    // ".damaged-2" taken, this one becomes ".damaged-3".
    for (int n = 2; directory_.Exists(keptAs); ++n) keptAs = base + "-" + std::to_string(n);
    const std::string outcome = directory_.Rename(kFileName, keptAs) ? "damaged copy kept as " + keptAs
                                                                     : "the damaged copy could not be kept";
    const std::string kept = values_.empty() ? "starting from defaults"
                                             : "keeping " + std::to_string(values_.size()) + " readable keys";
    Log::Error("Preference file " + std::string(kFileName) + " is damaged (" + what + "); " + kept + ", " +
               outcome);
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

bool PreferenceStore::HoldsString(const std::string& key) const {
    const auto found = values_.find(key);
    return found != values_.end() && found->is_string();
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
    // The type is checked before get, which throws when a string is asked for as a number.
    return found != values_.end() && found->is_number_integer() ? found->get<int>() : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, std::string defaultValue) const {
    const auto found = values_.find(key);
    return found != values_.end() && found->is_string() ? found->get<std::string>() : defaultValue;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Save();
}

void PreferenceStore::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    Save();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    // Erasing an unknown key removes nothing, and then no write is requested.
    if (values_.erase(key) > 0) Save();
}

void PreferenceStore::DeleteAll() {
    // Saving an empty object leaves a file on the disk, so the next Load does not take the store
    // for missing and bring old keys back from a damaged copy.
    values_ = Json::object();
    Save();
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : values_.items()) keys.push_back(item.key());
    return keys;
}

// Each call turns the whole store into text, so many changes in one frame cost one full dump each,
// even though the file is written once.
void PreferenceStore::Save() {
    // Strings that are not valid UTF-8 are written with replacement characters rather than throwing.
    const std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    directory_.WriteAtFrameEnd(kFileName, text);
}

}  // namespace engine
