#pragma once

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

    // Parse errors and records with missing or mistyped fields throw (std::exception subclasses).
    template <class T>
    static std::vector<T> FromJson(std::string_view jsonArray) {
        return FromJsonWrapped<T>(WrapArray(jsonArray));
    }
    template <class T>
    static std::vector<T> FromJsonWrapped(std::string_view jsonObject);

    template <class T>
    static std::string ToJson(const T& record);

private:
    static std::string WrapArray(std::string_view jsonArray);
};

}  // namespace dice
