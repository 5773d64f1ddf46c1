/*
 * Turns snapshot records into the text of a save file and back, keeping no state between calls.
 * The Format functions share Join, which lays the records out as one bracketed list. The Parse
 * functions share ParseRecords, which settles emptiness, syntax and record count first, so the
 * checks on levels, names and score that follow can rely on the count. A refusal returns nothing
 * and leaves its reason in `damage` for the caller to log.
 */
#include "persistence/SaveFormat.h"

#include "persistence/JsonHelper.h"
#include "persistence/ScoreLimit.h"

namespace dice {

namespace {

constexpr std::string_view kBoardSeparator = "\n";
// The space before the line break is part of the play dice text, so two dice give "[ \n{...},
// \n{...}]".
constexpr std::string_view kPlayDiceSeparator = " \n";
constexpr std::string_view kScoreSeparator = "\n";

template <class T>
std::string Join(const std::vector<T>& records, std::string_view separator) {
    // No records give "[]", a list of zero dice, which is not the same as the empty text that
    // ParseRecords refuses.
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
std::optional<std::vector<T>> ParseRecords(std::string_view text, size_t fewest, size_t most,
                                           std::string& damage) {
    if (text.empty()) {
        damage = "the file is empty";
        return std::nullopt;
    }
    auto records = JsonHelper::FromJson<T>(text, damage);
    // Both bounds are inclusive, so equal bounds demand an exact count: a board of 24 records is
    // refused.
    if (records && (records->size() < fewest || records->size() > most)) {
        damage = "it holds " + std::to_string(records->size()) + " records";
        return std::nullopt;
    }
    return records;
}

// The member pointer lets one check serve tiles and dice; `lowest` differs because a tile may be
// empty at level 0 while a die starts at 1.
template <class T>
bool LevelsWithin(const std::vector<T>& records, int T::*level, int lowest, std::string& damage) {
    for (size_t i = 0; i < records.size(); ++i) {
        const int value = records[i].*level;
        if (value < lowest || value > SaveFormat::kMaxLevel) {
            damage = "record " + std::to_string(i) + " has level " + std::to_string(value);
            return false;
        }
    }
    return true;
}

// The restore takes each record's tile from its place in the list, so a list in another order would
// come back transposed or shuffled: the names must be the game's own, in the order it writes them.
bool TilesInWrittenOrder(const std::vector<TileInfo>& tiles, std::string& damage) {
    // Dividing by the side gives the first coordinate and the remainder the second: on a side of
    // 5, record 7 must carry the name of tile (1, 2).
    for (size_t i = 0; i < tiles.size(); ++i) {
        const std::string expected =
            TileName(static_cast<int>(i) / kBoardSide, static_cast<int>(i) % kBoardSide);
        if (tiles[i].tileName != expected) {
            damage =
                "record " + std::to_string(i) + " names tile " + tiles[i].tileName + ", expected " + expected;
            return false;
        }
    }
    return true;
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

std::optional<std::vector<TileInfo>> SaveFormat::ParseBoard(std::string_view text, std::string& damage) {
    auto tiles = ParseRecords<TileInfo>(text, kBoardTiles, kBoardTiles, damage);
    // The order matters: the null test guards both dereferences, and the count is already known to
    // be right when names are derived from positions.
    if (!tiles || !LevelsWithin(*tiles, &TileInfo::tileLevel, 0, damage) ||
        !TilesInWrittenOrder(*tiles, damage))
        return std::nullopt;
    return tiles;
}

std::optional<std::vector<DiceInfo>> SaveFormat::ParsePlayDice(std::string_view text, std::string& damage) {
    auto dice = ParseRecords<DiceInfo>(text, 0, kMaxPlayDice, damage);
    if (!dice || !LevelsWithin(*dice, &DiceInfo::diceLevel, 1, damage)) return std::nullopt;
    return dice;
}

std::optional<std::vector<ScoreInfo>> SaveFormat::ParseScore(std::string_view text, std::string& damage) {
    auto scores = ParseRecords<ScoreInfo>(text, 1, 1, damage);
    // Taking front() needs the one record that the bounds 1 and 1 have just guaranteed.
    if (scores && (scores->front().score < 0 || scores->front().score > kMaxScore)) {
        damage = "the score " + std::to_string(scores->front().score) + " is out of range";
        return std::nullopt;
    }
    return scores;
}

}  // namespace dice
