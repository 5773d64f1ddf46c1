#include "engine/storage/PreferenceStore.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/log/Log.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

bool FitsInt(const Json& value) {
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

// Why the text is not a store, or nothing when it is one.
std::optional<std::string> Damage(const std::string& text, const Json& parsed) {
    if (text.empty()) return "the file is empty";
    if (parsed.is_discarded()) return "not valid JSON";
    if (!parsed.is_object()) return "not a JSON object";
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string() && !FitsInt(value)) {
            return "the value of \"" + key + "\" is not an int or a string";
        }
    }
    return std::nullopt;
}

}  // namespace

void PreferenceStore::Load() {
    values_ = Json::object();
    const std::optional<std::string> text = directory_.Read(kFileName);
    if (!text) return;
    Json parsed = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (const std::optional<std::string> damage = Damage(*text, parsed)) {
        SetAsideDamaged(*damage);
        return;
    }
    values_ = std::move(parsed);
}

void PreferenceStore::SetAsideDamaged(const std::string& what) {
    const std::string base = std::string(kFileName) + ".damaged";
    std::string keptAs = base;
    for (int n = 2; directory_.Exists(keptAs); ++n) keptAs = base + "-" + std::to_string(n);
    const std::string outcome = directory_.Rename(kFileName, keptAs) ? "damaged copy kept as " + keptAs
                                                                     : "the damaged copy could not be kept";
    Log::Error("Preference file " + std::string(kFileName) + " is damaged (" + what +
               "); starting from defaults, " + outcome);
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto found = values_.find(key);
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
    if (values_.erase(key) > 0) Save();
}

void PreferenceStore::DeleteAll() {
    values_ = Json::object();
    Save();
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : values_.items()) keys.push_back(item.key());
    return keys;
}

void PreferenceStore::Save() {
    // Strings that are not valid UTF-8 are written with replacement characters rather than throwing.
    const std::string text = values_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    directory_.WriteAtFrameEnd(kFileName, text);
}

}  // namespace engine
