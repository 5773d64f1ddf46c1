#pragma once

#include <optional>
#include <string>
#include <vector>

#include "persistence/DiceInfo.h"
#include "persistence/SaveType.h"
#include "persistence/ScoreInfo.h"
#include "persistence/SnapshotSource.h"
#include "persistence/TileInfo.h"

namespace engine {
class DataDirectory;
}

namespace dice {

// Snapshots of a game in progress, one file per save slot ("<SlotName>_save.json") in the data
// directory. The savers take their records from the live game's view of itself; the loaders hand back
// plain records, or nothing when the slot does not hold a whole snapshot.
class SaveManager {
public:
    // The resume and undo snapshots' three files are each committed as one set through these records
    // (all three texts).
    static constexpr const char* kResumeCommitRecord = "ResumeSnapshot_commit.json";
    static constexpr const char* kUndoCommitRecord = "UndoSnapshot_commit.json";

    static void Bind(engine::DataDirectory& directory);

    // A part of the scene that is not built leaves the slot as it is, with one error line.
    static void SavePlayBoard(SaveType type, const SnapshotSource& game);
    static void SavePlayDice(SaveType type, const SnapshotSource& game);
    // Logs "<Slot> saved".
    static void SaveScore(SaveType type, const SnapshotSource& game);

    // Nothing, with one error line, when the slot is missing, empty, does not parse or does not hold a
    // whole snapshot (wrong record count, level out of range).
    static std::optional<std::vector<TileInfo>> LoadPlayBoard(SaveType type);
    static std::optional<std::vector<DiceInfo>> LoadPlayDice(SaveType type);
    static std::optional<std::vector<ScoreInfo>> LoadScore(SaveType type);

    // Empties the slot's file if it exists; logs "<Slot>.json Cleared" either way.
    static void ClearJson(SaveType type);
    // Whether there is a move to undo: the UndoBoard file exists and is not empty. Creates nothing.
    static bool CheckJson();
    // Whether the slot holds text; a missing file is created empty first.
    static bool CheckJson(SaveType type);

    // What the savers do with the records they are given, usable without a scene. Board tiles are in
    // column-major order: ContinueBoard keeps only the border's levels, and a full board saved to
    // ResumeBoard is written empty so that it is never offered for resuming.
    static void WritePlayBoard(SaveType type, const std::vector<TileInfo>& tiles);
    static void WritePlayDice(SaveType type, const std::vector<DiceInfo>& dice);
    static void WriteScore(SaveType type, int score);

    static std::string FileName(SaveType type);

private:
    static engine::DataDirectory& Directory();
    template <class T, class Parse>
    static std::optional<std::vector<T>> Load(SaveType type, Parse parse);
};

}  // namespace dice
