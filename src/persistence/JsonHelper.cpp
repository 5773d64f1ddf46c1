#include "persistence/JsonHelper.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "persistence/DiceInfo.h"
#include "persistence/ScoreInfo.h"
#include "persistence/TileInfo.h"

namespace dice {

using Json = nlohmann::ordered_json;

namespace {

// Levels and scores are whole numbers; a real such as 2.5 would silently truncate, so refuse it.
int IntField(const Json& object, const char* key) {
    const Json& value = object.at(key);
    if (!value.is_number_integer()) {
        throw std::runtime_error(std::string("\"") + key + "\" is not an integer");
    }
    return value.get<int>();
}

}  // namespace

void to_json(Json& json, const TileInfo& tile) {
    json = Json{{"tileName", tile.tileName}, {"tileLevel", tile.tileLevel}};
}
void from_json(const Json& json, TileInfo& tile) {
    json.at("tileName").get_to(tile.tileName);
    tile.tileLevel = IntField(json, "tileLevel");
}

void to_json(Json& json, const DiceInfo& die) { json = Json{{"diceLevel", die.diceLevel}}; }
void from_json(const Json& json, DiceInfo& die) { die.diceLevel = IntField(json, "diceLevel"); }

void to_json(Json& json, const ScoreInfo& score) { json = Json{{"score", score.score}}; }
void from_json(const Json& json, ScoreInfo& score) { score.score = IntField(json, "score"); }

template <class T>
std::vector<T> JsonHelper::FromJsonWrapped(std::string_view jsonObject) {
    Wrapper<T> wrapper;
    Json::parse(jsonObject).at("items").get_to(wrapper.items);
    return wrapper.items;
}

template <class T>
std::string JsonHelper::ToJson(const T& record) {
    return Json(record).dump();
}

std::string JsonHelper::WrapArray(std::string_view jsonArray) {
    return "{ \"items\": " + std::string(jsonArray) + "}";
}

template std::vector<TileInfo> JsonHelper::FromJsonWrapped<TileInfo>(std::string_view);
template std::vector<DiceInfo> JsonHelper::FromJsonWrapped<DiceInfo>(std::string_view);
template std::vector<ScoreInfo> JsonHelper::FromJsonWrapped<ScoreInfo>(std::string_view);
template std::string JsonHelper::ToJson<TileInfo>(const TileInfo&);
template std::string JsonHelper::ToJson<DiceInfo>(const DiceInfo&);
template std::string JsonHelper::ToJson<ScoreInfo>(const ScoreInfo&);

}  // namespace dice
