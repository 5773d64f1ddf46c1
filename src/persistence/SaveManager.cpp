/*
 * Carries snapshots between the live game and the slots' files, through one process-wide data
 * directory that Bind must set before anything is read or written. Saving takes records from a
 * SnapshotSource, adapts a board to its slot, and hands the formatted text over to be written at
 * the end of the frame. Loading reads the file and leaves it to SaveFormat whether the text is a
 * whole snapshot. An empty file stands for nothing saved, so clearing a slot writes an empty text
 * instead of removing the file.
 */
#include "persistence/SaveManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "persistence/BoardGeometry.h"
#include "persistence/SaveFormat.h"

namespace dice {

namespace {

// Not owned: the bound directory must outlive every later save, load and check.
engine::DataDirectory* boundDirectory = nullptr;

// A continue after a loss starts from the board with its centre emptied.
std::vector<TileInfo> WithCentreEmptied(std::vector<TileInfo> tiles) {
    // The list is this function's own copy, so the caller's tiles keep their levels. On a side of
    // 5, record 12 is tile (2, 2), the very middle, and is emptied, while record 5 is (1, 0) on
    // the border and stays.
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int index = static_cast<int>(i);
        if (InContinueCentre(index / kBoardSide, index % kBoardSide)) tiles[i].tileLevel = 0;
    }
    return tiles;
}

// The size test is needed because all_of is true for an empty list, which would otherwise pass as
// a full board.
bool IsFull(const std::vector<TileInfo>& tiles) {
    return tiles.size() == kBoardTiles &&
           std::all_of(tiles.begin(), tiles.end(), [](const TileInfo& tile) { return tile.tileLevel > 0; });
}

}  // namespace

void SaveManager::Bind(engine::DataDirectory& directory) {
    boundDirectory = &directory;
    // A kill between the three files of a snapshot must not leave a board of one moment beside the piece
    // or score of another: a resume would show a game never played, an undo would take back to one.
    directory.CommitTogether(
        kResumeCommitRecord,
        {FileName(SaveType::ResumeBoard), FileName(SaveType::ResumeDice), FileName(SaveType::ResumeScore)});
    // ContinueBoard belongs to neither set, since that snapshot is a single file.
    directory.CommitTogether(
        kUndoCommitRecord,
        {FileName(SaveType::UndoBoard), FileName(SaveType::UndoPlayDice), FileName(SaveType::UndoScore)});
}

engine::DataDirectory& SaveManager::Directory() {
    if (!boundDirectory) throw std::logic_error("SaveManager used before Bind");
    return *boundDirectory;
}

// ResumeBoard becomes "ResumeBoard_save.json", so renaming a SaveType member would cut the game
// off from files already saved under the old name.
std::string SaveManager::FileName(SaveType type) { return std::string(MemberName(type)) + "_save.json"; }

void SaveManager::SavePlayBoard(SaveType type, const SnapshotSource& game) {
    if (auto tiles = game.BoardTiles()) {
        WritePlayBoard(type, *tiles);
    } else {
        engine::Log::Error(FileName(type) + " not saved: the board is not built");
    }
}

void SaveManager::SavePlayDice(SaveType type, const SnapshotSource& game) {
    if (auto dice = game.PlayDice()) {
        WritePlayDice(type, *dice);
    } else {
        engine::Log::Error(FileName(type) + " not saved: there is no play dice holder");
    }
}

void SaveManager::SaveScore(SaveType type, const SnapshotSource& game) { WriteScore(type, game.GetScore()); }

void SaveManager::WritePlayBoard(SaveType type, const std::vector<TileInfo>& tiles) {
    // Stays empty only for a full board bound for ResumeBoard. The empty text is still written
    // below, so it replaces an older resumable board; a full board saved to UndoBoard is written
    // whole.
    std::string text;
    if (type == SaveType::ContinueBoard) {
        text = SaveFormat::FormatBoard(WithCentreEmptied(tiles));
    } else if (type != SaveType::ResumeBoard || !IsFull(tiles)) {
        text = SaveFormat::FormatBoard(tiles);
    }
    Directory().WriteAtFrameEnd(FileName(type), std::move(text));
}

void SaveManager::WritePlayDice(SaveType type, const std::vector<DiceInfo>& dice) {
    Directory().WriteAtFrameEnd(FileName(type), SaveFormat::FormatPlayDice(dice));
}

void SaveManager::WriteScore(SaveType type, int score) {
    Directory().WriteAtFrameEnd(FileName(type), SaveFormat::FormatScore({score}));
    engine::Log::Warning(std::string(MemberName(type)) + " saved");
}

// Being a template defined here, it can be instantiated only by the loaders below. Each passes its
// SaveFormat parser, so a missing file and a refused text are reported in one place, with one
// error line either way.
template <class T, class Parse>
std::optional<std::vector<T>> SaveManager::Load(SaveType type, Parse parse) {
    const std::string name = FileName(type);
    const auto text = Directory().Read(name);
    if (!text) {
        engine::Log::Error(name + " holds no snapshot: the file is missing or unreadable");
        return std::nullopt;
    }
    std::string damage;
    auto records = parse(*text, damage);
    if (!records) engine::Log::Error(name + " holds no snapshot: " + damage);
    return records;
}

std::optional<std::vector<TileInfo>> SaveManager::LoadPlayBoard(SaveType type) {
    return Load<TileInfo>(type, SaveFormat::ParseBoard);
}

std::optional<std::vector<DiceInfo>> SaveManager::LoadPlayDice(SaveType type) {
    return Load<DiceInfo>(type, SaveFormat::ParsePlayDice);
}

std::optional<std::vector<ScoreInfo>> SaveManager::LoadScore(SaveType type) {
    return Load<ScoreInfo>(type, SaveFormat::ParseScore);
}

void SaveManager::ClearJson(SaveType type) {
    const std::string name = FileName(type);
    // The existence test keeps clearing from creating a file for a slot that was never written.
    if (Directory().Exists(name)) Directory().WriteAtFrameEnd(name, "");
    engine::Log::Warning(std::string(MemberName(type)) + ".json Cleared");
}

bool SaveManager::CheckJson() {
    // Asked every frame: answered from what was stored, not by reading the file each time.
    return Directory().HoldsText(FileName(SaveType::UndoBoard));
}

bool SaveManager::CheckJson(SaveType type) {
    const std::string name = FileName(type);
    // The file created here is empty, so later calls that find it read an empty text and still
    // answer false.
    if (!Directory().Exists(name)) {
        Directory().WriteAtFrameEnd(name, "");
        return false;
    }
    const auto text = Directory().Read(name);
    // An unreadable file counts as holding nothing. The text is not parsed, so true does not
    // promise that the matching loader will accept it.
    return text && !text->empty();
}

}  // namespace dice
