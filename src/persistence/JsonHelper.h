#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dice {

// JSON of the save records. A record's object is compact, with the fields as keys in field order; an
// array of records is read back by wrapping it into an object with one key, "items". Reading is by key
// name, so key order and white space do not matter. Implemented for TileInfo, DiceInfo and ScoreInfo.
class JsonHelper {
public:
    template <class T>
    struct Wrapper {
        std::vector<T> items;
    };

    // Nothing on a parse error or a record with a missing or mistyped field; `damage` then says which.
    // Never throws, so it works the same where exceptions are off.
    template <class T>
    static std::optional<std::vector<T>> FromJson(std::string_view jsonArray, std::string& damage) {
        return FromJsonWrapped<T>(WrapArray(jsonArray), damage);
    }
    template <class T>
    static std::optional<std::vector<T>> FromJsonWrapped(std::string_view jsonObject, std::string& damage);

    template <class T>
    static std::string ToJson(const T& record);

private:
    static std::string WrapArray(std::string_view jsonArray);
};

}  // namespace dice
