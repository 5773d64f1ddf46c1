#include "persistence/SaveFormat.h"

#include "persistence/JsonHelper.h"

namespace dice {

namespace {

constexpr std::string_view kBoardSeparator = "\n";
constexpr std::string_view kPlayDiceSeparator = " \n";
constexpr std::string_view kScoreSeparator = "\n";

template <class T>
std::string Join(const std::vector<T>& records, std::string_view separator) {
    std::string text = "[";
    for (size_t i = 0; i < records.size(); ++i) {
        text += separator;
        text += JsonHelper::ToJson(records[i]);
        if (i + 1 < records.size()) text += ",";
    }
    return text + "]";
}

// An empty file is how a slot says "nothing saved"; the wrapped empty text would not parse anyway, but
// this gives the log a plain reason.
template <class T>
std::vector<T> ParseRecords(std::string_view text) {
    if (text.empty()) throw SaveFormat::Damaged("the file is empty");
    return JsonHelper::FromJson<T>(text);
}

void RequireLevel(int level, int lowest, size_t recordIndex) {
    if (level < lowest || level > SaveFormat::kMaxLevel) {
        throw SaveFormat::Damaged("record " + std::to_string(recordIndex) + " has level " +
                                  std::to_string(level));
    }
}

void RequireCount(size_t count, size_t lowest, size_t highest) {
    if (count < lowest || count > highest) {
        throw SaveFormat::Damaged("it holds " + std::to_string(count) + " records");
    }
}

}  // namespace

std::string SaveFormat::FormatBoard(const std::vector<TileInfo>& tiles) {
    return Join(tiles, kBoardSeparator);
}

std::string SaveFormat::FormatPlayDice(const std::vector<DiceInfo>& dice) {
    return Join(dice, kPlayDiceSeparator);
}

std::string SaveFormat::FormatScore(const ScoreInfo& score) {
    return Join(std::vector<ScoreInfo>{score}, kScoreSeparator);
}

std::vector<TileInfo> SaveFormat::ParseBoard(std::string_view text) {
    auto tiles = ParseRecords<TileInfo>(text);
    RequireCount(tiles.size(), kBoardTiles, kBoardTiles);
    for (size_t i = 0; i < tiles.size(); ++i) RequireLevel(tiles[i].tileLevel, 0, i);
    return tiles;
}

std::vector<DiceInfo> SaveFormat::ParsePlayDice(std::string_view text) {
    auto dice = ParseRecords<DiceInfo>(text);
    RequireCount(dice.size(), 0, kMaxPlayDice);
    for (size_t i = 0; i < dice.size(); ++i) RequireLevel(dice[i].diceLevel, 1, i);
    return dice;
}

std::vector<ScoreInfo> SaveFormat::ParseScore(std::string_view text) {
    auto scores = ParseRecords<ScoreInfo>(text);
    RequireCount(scores.size(), 1, 1);
    return scores;
}

}  // namespace dice
