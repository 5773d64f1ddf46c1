/*
 * Pins down the save slots byte by byte and record by record: what the writers put in each file,
 * what the loaders accept, and what they refuse. Data enters in three ways: records passed to the
 * Write calls, a FixedView passed to the Save calls, or raw text placed on disk with PutFile. It
 * is then checked through the file text, the loaders and the counts of logged errors and warnings.
 * Writes are deferred, so the file helpers flush before they look. The parameterised suites at the
 * end feed damaged slots to the loader that fits each one.
 */
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/PersistenceTest.h"
#include "persistence/SaveManager.h"

namespace dice::testing {
namespace {

// The ".0" is plain text added to whole numbers, so x = 2, y = 3 gives "(2.0, 3.0)".
std::string TileName(int x, int y) { return "(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)"; }

// 25 tiles in column-major order, as the savers collect them.
std::vector<TileInfo> MakeBoard(const std::function<int(int, int)>& level) {
    // The tile at x, y lands at index 5 * x + y, which the tests use to find it again.
    std::vector<TileInfo> tiles;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) tiles.push_back({TileName(x, y), level(x, y)});
    }
    return tiles;
}

std::vector<std::string> Lines(const std::string& text) {
    // Starting with one empty line means n line breaks give n + 1 entries, and a text ending in a
    // break would end with an empty entry.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

class SaveManagerTest : public PersistenceTest {};

// The savers ask only this view, so any game (or none) serves; the parts it lacks are nothing.
struct FixedView final : SnapshotSource {
    // An absent value means the part is not built, which is different from an empty list: the
    // first leaves the slot alone with an error, the second is a valid hand with no dice.
    std::optional<std::vector<TileInfo>> board;
    std::optional<std::vector<DiceInfo>> piece;
    int score = 0;

    FixedView(std::optional<std::vector<TileInfo>> b, std::optional<std::vector<DiceInfo>> p, int s)
        : board(std::move(b)), piece(std::move(p)), score(s) {}
    std::optional<std::vector<TileInfo>> BoardTiles() const override { return board; }
    std::optional<std::vector<DiceInfo>> PlayDice() const override { return piece; }
    int GetScore() const override { return score; }
};

TEST_F(SaveManagerTest, BoardFileHasTheExactTextAndLoadsBack) {
    // Only the tile at (0, 1) has a level, so swapping x and y would move the 2 from the second
    // record to the sixth.
    const auto board = MakeBoard([](int x, int y) { return x == 0 && y == 1 ? 2 : 0; });
    SaveManager::WritePlayBoard(SaveType::UndoBoard, board);

    const std::string text = FileText("UndoBoard_save.json");
    // One opening bracket, then 25 times a line break, a 39-character record and a comma or
    // closing bracket: 1 + 25 * 41 = 1026. This holds because every level has one digit.
    EXPECT_EQ(text.size(), 1026u);
    const auto lines = Lines(text);
    // Fatal, since index 25 is read below.
    ASSERT_EQ(lines.size(), 26u);
    EXPECT_EQ(lines[0], "[");
    EXPECT_EQ(lines[1], R"j({"tileName":"(0.0, 0.0)","tileLevel":0},)j");
    EXPECT_EQ(lines[2], R"j({"tileName":"(0.0, 1.0)","tileLevel":2},)j");
    EXPECT_EQ(lines[6], R"j({"tileName":"(1.0, 0.0)","tileLevel":0},)j") << "column-major: x outer, y inner";
    EXPECT_EQ(lines[25], R"j({"tileName":"(4.0, 4.0)","tileLevel":0}])j");

    // The loader returns an optional; an absent one never equals a board, so this also proves that
    // the load succeeded.
    EXPECT_EQ(SaveManager::LoadPlayBoard(SaveType::UndoBoard), board);
    EXPECT_TRUE(SaveManager::CheckJson());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveManagerTest, AFullBoardIsWrittenInFullExceptForResuming) {
    // x + y runs from 0 to 8, so the levels run from 1 to 6 and no tile is empty, which is what
    // makes the board full.
    const auto full = MakeBoard([](int x, int y) { return 1 + (x + y) % 6; });
    for (SaveType slot : {SaveType::UndoBoard, SaveType::ContinueBoard}) {
        SaveManager::WritePlayBoard(slot, full);
        // The continue slot replaces the nine inner levels with 0, but one digit takes the place
        // of another and the length stays 1026.
        EXPECT_EQ(FileText(SaveManager::FileName(slot)).size(), 1026u) << SaveManager::FileName(slot);
    }
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, full);
    // Checked separately because FileText also gives an empty string for a file that does not
    // exist.
    EXPECT_TRUE(FileExists("ResumeBoard_save.json"));
    EXPECT_EQ(FileText("ResumeBoard_save.json"), "") << "a full board is never offered for resuming";
    EXPECT_FALSE(SaveManager::CheckJson(SaveType::ResumeBoard));

    // One empty tile, at (4, 4), is enough for the resume slot to keep the board.
    const auto almostFull = MakeBoard([](int x, int y) { return x == 4 && y == 4 ? 0 : 3; });
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, almostFull);
    EXPECT_EQ(SaveManager::LoadPlayBoard(SaveType::ResumeBoard), almostFull);
}

TEST_F(SaveManagerTest, ContinueBoardKeepsOnlyTheBorderRing) {
    // Every tile starts at 5, so each 0 read back was put there by the writer.
    SaveManager::WritePlayBoard(SaveType::ContinueBoard, MakeBoard([](int, int) { return 5; }));

    const auto loaded = SaveManager::LoadPlayBoard(SaveType::ContinueBoard);
    ASSERT_TRUE(loaded);
    int border = 0;
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            const TileInfo& tile = (*loaded)[5 * x + y];
            // Columns 1 to 3 crossed with rows 1 to 3 are the nine inner tiles, leaving 25 - 9 =
            // 16 on the border.
            const bool inner = x >= 1 && x <= 3 && y >= 1 && y <= 3;
            EXPECT_EQ(tile.tileName, TileName(x, y));
            EXPECT_EQ(tile.tileLevel, inner ? 0 : 5) << tile.tileName;
            border += inner ? 0 : 1;
        }
    }
    EXPECT_EQ(border, 16);
}

TEST_F(SaveManagerTest, PlayDiceAndScoreFilesHaveTheirSeparators) {
    // The dice format has a space after the opening bracket and after each comma; the score format
    // below has neither. An empty hand is written as a bare pair of brackets.
    SaveManager::WritePlayDice(SaveType::UndoPlayDice, {{3}, {1}});
    EXPECT_EQ(FileText("UndoPlayDice_save.json"), "[ \n{\"diceLevel\":3}, \n{\"diceLevel\":1}]");
    EXPECT_EQ(SaveManager::LoadPlayDice(SaveType::UndoPlayDice), (std::vector<DiceInfo>{{3}, {1}}));

    SaveManager::WritePlayDice(SaveType::ResumeDice, {});
    EXPECT_EQ(FileText("ResumeDice_save.json"), "[]");
    // The expected value is a present but empty list; an absent result would mean a damaged slot
    // and fail here.
    EXPECT_EQ(SaveManager::LoadPlayDice(SaveType::ResumeDice), std::vector<DiceInfo>{}) << "an empty holder";

    SaveManager::WriteScore(SaveType::UndoScore, 1250);
    EXPECT_EQ(FileText("UndoScore_save.json"), "[\n{\"score\":1250}]");
    // A successful score save is reported at warning level, so it does not disturb the error
    // count.
    EXPECT_EQ(Warnings("UndoScore saved"), 1);
    EXPECT_EQ(SaveManager::LoadScore(SaveType::UndoScore), (std::vector<ScoreInfo>{{1250}}));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveManagerTest, SaversWriteWhatTheViewGivesAndKeepASlotWhosePartIsNotBuilt) {
    const auto board = MakeBoard([](int x, int y) { return (x + y) % 3; });
    SaveManager::SavePlayBoard(SaveType::UndoBoard, FixedView(board, std::vector<DiceInfo>{{4}}, 70));
    SaveManager::SavePlayDice(SaveType::UndoPlayDice, FixedView(board, std::vector<DiceInfo>{{4}}, 70));
    SaveManager::SaveScore(SaveType::UndoScore, FixedView(board, std::vector<DiceInfo>{{4}}, 70));
    // Kept so that the later comparison shows the old file surviving unchanged, not merely some
    // valid board.
    const std::string boardText = FileText("UndoBoard_save.json");
    EXPECT_EQ(SaveManager::LoadPlayBoard(SaveType::UndoBoard), board);
    EXPECT_EQ(FileText("UndoPlayDice_save.json"), "[ \n{\"diceLevel\":4}]");
    EXPECT_EQ(FileText("UndoScore_save.json"), "[\n{\"score\":70}]");
    EXPECT_EQ(Errors(), 0);

    // The score is left out of this half: the view returns it as a plain number, so it cannot be
    // absent.
    const FixedView unbuilt(std::nullopt, std::nullopt, 0);
    SaveManager::SavePlayBoard(SaveType::UndoBoard, unbuilt);
    SaveManager::SavePlayDice(SaveType::UndoPlayDice, unbuilt);
    EXPECT_EQ(FileText("UndoBoard_save.json"), boardText);
    EXPECT_EQ(FileText("UndoPlayDice_save.json"), "[ \n{\"diceLevel\":4}]");
    EXPECT_EQ(Errors(), 2) << "one error line a slot left as it was";
}

TEST_F(SaveManagerTest, RecordsAreReadByKey) {
    // Spacing differs from what the writers produce, so the loader has to parse the text and
    // cannot match it literally.
    PutFile("ResumeScore_save.json", "[ {  \"score\" : 7 } ]");
    EXPECT_EQ(SaveManager::LoadScore(SaveType::ResumeScore), (std::vector<ScoreInfo>{{7}}));

    std::string board = "[";
    for (int i = 0; i < 25; ++i) {
        // Keys in the other order than the game writes them; the names are the tiles' own, in order.
        board += std::string(i ? "," : "") + "\n  { \"tileLevel\" : " + std::to_string(i % 7) +
                 ", \"tileName\": \"(" + std::to_string(i / 5) + ".0, " + std::to_string(i % 5) + ".0)\" }";
    }
    PutFile("UndoBoard_save.json", board + "\n]");
    const auto loaded = SaveManager::LoadPlayBoard(SaveType::UndoBoard);
    ASSERT_TRUE(loaded);
    // Record 13 has level 13 % 7 = 6 and name parts 13 / 5 = 2 and 13 % 5 = 3.
    EXPECT_EQ((*loaded)[13].tileLevel, 6);
    EXPECT_EQ((*loaded)[13].tileName, "(2.0, 3.0)");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(SaveManagerTest, CheckJsonTellsEmptyFromHeldAndCreatesOnlyWhenAsked) {
    // Without an argument the check looks at the undo board and leaves a missing file missing;
    // with a slot, as below, it creates the file empty and still answers false.
    EXPECT_FALSE(SaveManager::CheckJson());
    EXPECT_FALSE(FileExists("UndoBoard_save.json")) << "the undo check creates nothing";

    EXPECT_FALSE(SaveManager::CheckJson(SaveType::ResumeBoard));
    EXPECT_TRUE(FileExists("ResumeBoard_save.json"));
    EXPECT_EQ(FileText("ResumeBoard_save.json"), "");

    SaveManager::WriteScore(SaveType::UndoScore, 3);
    EXPECT_TRUE(SaveManager::CheckJson(SaveType::UndoScore));
    // Clearing empties an existing file and does not delete it, so the check must go by content
    // and not by existence.
    SaveManager::ClearJson(SaveType::UndoScore);
    EXPECT_FALSE(SaveManager::CheckJson(SaveType::UndoScore));
    EXPECT_TRUE(FileExists("UndoScore_save.json"));
    EXPECT_EQ(FileText("UndoScore_save.json"), "");
    EXPECT_EQ(Warnings("UndoScore.json Cleared"), 1);

    // The warning is logged even though there was no file to clear.
    SaveManager::ClearJson(SaveType::ContinueBoard);
    EXPECT_FALSE(FileExists("ContinueBoard_save.json")) << "clearing a missing slot writes nothing";
    EXPECT_EQ(Warnings("ContinueBoard.json Cleared"), 1);
}

TEST_F(SaveManagerTest, WritesLeaveOnlyTheSlotFiles) {
    SaveManager::WritePlayBoard(SaveType::UndoBoard, MakeBoard([](int, int) { return 1; }));
    SaveManager::WritePlayDice(SaveType::UndoPlayDice, {{2}});
    SaveManager::WriteScore(SaveType::UndoScore, 10);
    // The listing reads the directory itself, without the helpers that flush, so pending writes
    // have to be pushed out here.
    engine::DataDirectory::FlushAll();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no defined order. The expected list must be in sorted order as well,
    // so the commit record's name has to sort after the score file.
    std::sort(names.begin(), names.end());
    // The three undo files and the commit record that makes them one set.
    EXPECT_EQ(names, (std::vector<std::string>{"UndoBoard_save.json", "UndoPlayDice_save.json",
                                               "UndoScore_save.json", SaveManager::kUndoCommitRecord}))
        << "no temporary file is left behind";
}

TEST(SaveTypeTest, SlotFilesAreNamedAfterTheMembers) {
    // File names are spelled out, so renaming a member fails here; otherwise existing saves would
    // silently be looked for under another name.
    const std::pair<SaveType, const char*> slots[] = {
        {SaveType::UndoBoard, "UndoBoard_save.json"},
        {SaveType::UndoPlayDice, "UndoPlayDice_save.json"},
        {SaveType::UndoScore, "UndoScore_save.json"},
        {SaveType::ResumeBoard, "ResumeBoard_save.json"},
        {SaveType::ResumeDice, "ResumeDice_save.json"},
        {SaveType::ResumeScore, "ResumeScore_save.json"},
        {SaveType::ContinueBoard, "ContinueBoard_save.json"},
    };
    for (const auto& [slot, file] : slots) {
        EXPECT_EQ(SaveManager::FileName(slot), file);
        EXPECT_EQ(TryParseMember<SaveType>(MemberName(slot)), slot);
    }
    // Parsing needs the whole name in its exact case. The Try form reports a mismatch as an absent
    // value, the other form by throwing.
    EXPECT_EQ(TryParseMember<SaveType>("undoBoard"), std::nullopt);
    EXPECT_THROW(ParseMember<SaveType>("Board"), std::invalid_argument);
}

// A slot that does not hold a whole snapshot must read as "no snapshot", logged once, never a crash.
struct DamagedSlot {
    // Becomes the test's name, so it must stay distinct from the others in its suite after
    // SlotCaseName has replaced characters.
    const char* what;
    SaveType slot;
    std::optional<std::string> text;  // nothing: the file does not exist
};

// Only the last record gets the given level and the others get 0: BoardText(25, 7) has its 7 in
// the 25th record, so a loader that looks only at the first ones would miss it.
std::string BoardText(int records, int level) {
    std::string text = "[";
    for (int i = 0; i < records; ++i) {
        text += std::string(i ? "," : "") + "\n{\"tileName\":\"(0.0, 0.0)\",\"tileLevel\":" +
                std::to_string(i == records - 1 ? level : 0) + "}";
    }
    return text + "]";
}

class DamagedSlotTest : public PersistenceTest, public ::testing::WithParamInterface<DamagedSlot> {};

// Test names may hold only letters, digits and underscores, so "level -1" becomes "level__1". The
// cast is needed because isalnum is undefined for negative char values.
std::string SlotCaseName(const ::testing::TestParamInfo<DamagedSlot>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
}

TEST_P(DamagedSlotTest, LoadsAsNoSnapshotWithOneError) {
    const DamagedSlot& damaged = GetParam();
    // With no text the file is never created, which is the "missing" case; an empty text creates a
    // file of zero bytes.
    if (damaged.text) PutFile(SaveManager::FileName(damaged.slot), *damaged.text);

    bool empty = false;
    // Each kind of slot has its own loader. The default takes the three boards, so a new dice or
    // score slot needs its own case or it would be read as a board.
    switch (damaged.slot) {
        case SaveType::UndoPlayDice:
        case SaveType::ResumeDice:
            empty = !SaveManager::LoadPlayDice(damaged.slot).has_value();
            break;
        case SaveType::UndoScore:
        case SaveType::ResumeScore:
            empty = !SaveManager::LoadScore(damaged.slot).has_value();
            break;
        default:
            empty = !SaveManager::LoadPlayBoard(damaged.slot).has_value();
    }
    EXPECT_TRUE(empty);
    // Exactly one error, and fatal because back() on an empty log is undefined.
    ASSERT_EQ(Errors(), 1);
    // Searching backwards from position 0 can match only at the start, so 0 means that the message
    // begins with the file name. The error must also be the last entry logged.
    EXPECT_EQ(engine::Log::Captured().back().text.rfind(SaveManager::FileName(damaged.slot), 0), 0u)
        << "the error names the slot's file: " << engine::Log::Captured().back().text;
}

// The limits sit next to accepted values: levels 0 to 6 load, -1 and 7 do not; two play dice load,
// three do not. An empty array is damage for a score, though it is a valid hand of dice.
INSTANTIATE_TEST_SUITE_P(
    SaveManager, DamagedSlotTest,
    ::testing::Values(DamagedSlot{"missing", SaveType::ResumeBoard, std::nullopt},
                      DamagedSlot{"empty", SaveType::UndoBoard, ""},
                      DamagedSlot{"unparsable", SaveType::UndoBoard, "[\n{\"tileName\":\"(0.0, 0.0)\","},
                      DamagedSlot{"24 records", SaveType::ContinueBoard, BoardText(24, 1)},
                      DamagedSlot{"26 records", SaveType::UndoBoard, BoardText(26, 1)},
                      DamagedSlot{"level 7", SaveType::ResumeBoard, BoardText(25, 7)},
                      DamagedSlot{"level -1", SaveType::UndoBoard, BoardText(25, -1)},
                      DamagedSlot{"level as text", SaveType::UndoBoard,
                                  "[{\"tileName\":\"a\",\"tileLevel\":\"3\"}]"},
                      DamagedSlot{"record without its key", SaveType::UndoScore, "[\n{\"points\":5}]"},
                      DamagedSlot{"no score record", SaveType::ResumeScore, "[]"},
                      DamagedSlot{"three play dice", SaveType::ResumeDice,
                                  "[ \n{\"diceLevel\":1}, \n{\"diceLevel\":2}, \n{\"diceLevel\":3}]"},
                      DamagedSlot{"play die of level 0", SaveType::UndoPlayDice, "[ \n{\"diceLevel\":0}]"},
                      DamagedSlot{"not an array", SaveType::UndoPlayDice, "{\"diceLevel\":2}"}),
    SlotCaseName);

// Fields of the wrong kind are refused by checking each value's type, never by a library exception.
INSTANTIATE_TEST_SUITE_P(MistypedFields, DamagedSlotTest,
                         ::testing::Values(DamagedSlot{"tile name as a number", SaveType::UndoBoard,
                                                       "[{\"tileName\":7,\"tileLevel\":3}]"},
                                           DamagedSlot{"record not an object", SaveType::ResumeScore, "[5]"},
                                           DamagedSlot{"score as a real", SaveType::UndoScore,
                                                       "[\n{\"score\":2.5}]"}),
                         SlotCaseName);

}  // namespace
}  // namespace dice::testing
