/*
 * Converts save records to compact JSON and reads arrays of them back with strict checks. Reading
 * wraps the array text in an object, parses it, then sends each element to the Read overload for
 * its record type, which pulls the fields out by key. The first problem stops the whole read: its
 * description travels up through the damage string and the caller gets no partial list.
 */
#include "persistence/JsonHelper.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"
#include "persistence/DiceInfo.h"
#include "persistence/ScoreInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

using Json = nlohmann::ordered_json;

namespace {

// The returned pointer refers into the given object and is valid only as long as that object is.
// Null means that damage has been set.
const Json* Field(const Json& object, const char* key, std::string& damage) {
    const auto it = object.find(key);
    if (it == object.end()) {
        damage = std::string("\"") + key + "\" is missing";
        return nullptr;
    }
    return &*it;
}

// Levels and scores are whole numbers; a real such as 2.5 would silently truncate, so refuse it.
bool IntField(const Json& object, const char* key, int& value, std::string& damage) {
    const Json* field = Field(object, key, damage);
    if (!field) return false;
    // True for signed and unsigned integers alike, which is why the range test that follows has a
    // branch for each; 2.0 is refused as well, being stored as a real.
    if (!field->is_number_integer()) {
        damage = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    // Read as 64 bits first: 4294967301 must not come back as 5.
    const bool fits = field->is_number_unsigned()
                          ? field->get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()}
                          : field->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                field->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        damage = std::string("\"") + key + "\" is beyond 32 bits";
        return false;
    }
    // Reached only with a value inside the int range, so the narrowing keeps it intact. On failure
    // the caller's value is left untouched.
    value = field->get<int>();
    return true;
}

bool TextField(const Json& object, const char* key, std::string& value, std::string& damage) {
    const Json* field = Field(object, key, damage);
    if (!field) return false;
    if (!field->is_string()) {
        damage = std::string("\"") + key + "\" is not a text";
        return false;
    }
    value = field->get<std::string>();
    return true;
}

// The && stops at the first bad field, so damage names that one and is not overwritten by a later
// field.
bool Read(const Json& json, TileInfo& tile, std::string& damage) {
    return TextField(json, "tileName", tile.tileName, damage) &&
           IntField(json, "tileLevel", tile.tileLevel, damage);
}
bool Read(const Json& json, DiceInfo& die, std::string& damage) {
    return IntField(json, "diceLevel", die.diceLevel, damage);
}
bool Read(const Json& json, ScoreInfo& score, std::string& damage) {
    return IntField(json, "score", score.score, damage);
}

}  // namespace

// nlohmann finds these overloads by argument type when ToJson builds a Json from a record. The
// keys must match the ones in Read, and the ordered type writes them in the order listed.
void to_json(Json& json, const TileInfo& tile) {
    json = Json{{"tileName", tile.tileName}, {"tileLevel", tile.tileLevel}};
}
// The outer braces hold a list of key and value pairs, which makes an object even with a single
// pair: level 3 gives {"diceLevel":3}.
void to_json(Json& json, const DiceInfo& die) { json = Json{{"diceLevel", die.diceLevel}}; }
void to_json(Json& json, const ScoreInfo& score) { json = Json{{"score", score.score}}; }

template <class T>
std::optional<std::vector<T>> JsonHelper::FromJsonWrapped(std::string_view jsonObject, std::string& damage) {
    // A parse failure comes back as a discarded value, so it has to be tested before anything else
    // is asked of it.
    const Json parsed = engine::JsonText::Parse(jsonObject);
    if (parsed.is_discarded()) {
        damage = "it is not valid JSON";
        return std::nullopt;
    }
    const Json* items = parsed.is_object() ? Field(parsed, "items", damage) : nullptr;
    // Covers a root that is no object, a missing "items" and an "items" of another type; the
    // message here replaces the one Field may have set.
    if (!items || !items->is_array()) {
        damage = "it is not an array of records";
        return std::nullopt;
    }
    Wrapper<T> wrapper;
    for (const Json& item : *items) {
        T record;
        if (!item.is_object()) {
            // Every earlier record was appended, so the list's size is the zero-based index of the
            // current one.
            damage = "record " + std::to_string(wrapper.items.size()) + " is not an object";
            return std::nullopt;
        }
        if (!Read(item, record, damage)) {
            // Puts the position before the field's message: a third die without its level reads as
            // record 2: "diceLevel" is missing.
            damage = "record " + std::to_string(wrapper.items.size()) + ": " + damage;
            return std::nullopt;
        }
        wrapper.items.push_back(std::move(record));
    }
    return wrapper.items;
}

template <class T>
std::string JsonHelper::ToJson(const T& record) {
    return Json(record).dump();
}

// Joins text without checking it, so [{"score":7}] becomes { "items": [{"score":7}]}. Empty input
// leaves "items" without a value, which is not valid JSON and is left for the parser to refuse.
std::string JsonHelper::WrapArray(std::string_view jsonArray) {
    return "{ \"items\": " + std::string(jsonArray) + "}";
}

// The template bodies live in this file, so other files can link only against the types
// instantiated here. A new record type needs a Read overload, a to_json and both instantiations.
template std::optional<std::vector<TileInfo>> JsonHelper::FromJsonWrapped<TileInfo>(std::string_view,
                                                                                    std::string&);
template std::optional<std::vector<DiceInfo>> JsonHelper::FromJsonWrapped<DiceInfo>(std::string_view,
                                                                                    std::string&);
template std::optional<std::vector<ScoreInfo>> JsonHelper::FromJsonWrapped<ScoreInfo>(std::string_view,
                                                                                      std::string&);
template std::string JsonHelper::ToJson<TileInfo>(const TileInfo&);
template std::string JsonHelper::ToJson<DiceInfo>(const DiceInfo&);
template std::string JsonHelper::ToJson<ScoreInfo>(const ScoreInfo&);

}  // namespace dice
