/*
 * Checks how a saved board is brought back from the undo, resume and continue slots. Each test
 * writes a slot through SaveManager, starts the matching board routine with Restore, and then runs
 * frames before looking at tiles, dice, links and score. The records carry only a tile name and a
 * level, so occupancy, dice and gathered pairs have to be rebuilt by the restore. A restore clears
 * the board first, then sets the levels, then makes the dice, and a slot that cannot be used must
 * stop it before the clearing.
 */
#include <functional>
#include <string>
#include <vector>

#include "game/board/BoardFixture.h"
#include "persistence/TileInfo.h"

namespace dice::testing {
namespace {

// The helpers build the records of a slot, start its restore and read the slot back as raw text.
// Restore only starts the routine; the caller decides how many frames to run and so which stage it
// sees.
class BoardRestoreTest : public BoardFixture {
protected:
    // 25 records in column-major order, named as the tiles are.
    static std::vector<TileInfo> Records(const std::function<int(int, int)>& level) {
        std::vector<TileInfo> records;
        for (int x = 0; x < kSide; ++x) {
            for (int y = 0; y < kSide; ++y) {
                // The place in the list matters as much as the name: the record of (x, y) is
                // number 5x + y, so (1, 2) is number 7.
                records.push_back(
                    {"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)", level(x, y)});
            }
        }
        return records;
    }

    // Tiles not listed get level 0, meaning empty. If a tile is listed twice, the first entry
    // counts.
    static std::vector<TileInfo> Records(const std::vector<PlacedDie>& dice) {
        return Records([&dice](int x, int y) {
            for (const PlacedDie& d : dice) {
                if (d.x == x && d.y == y) return d.level;
            }
            return 0;
        });
    }

    // Any slot other than undo and resume falls through to ContinueBoard. The routine runs up to
    // its first wait inside StartRoutine, so its first effects can be seen before any frame.
    void Restore(SaveType slot) {
        Board& b = board();
        engine::Routine routine = slot == SaveType::UndoBoard     ? b.UndoBoard()
                                  : slot == SaveType::ResumeBoard ? b.ResumeBoard()
                                                                  : b.ContinueBoard();
        game().StartRoutine(std::move(routine));
    }

    std::string SlotText(SaveType slot) {
        return directory().Read(SaveManager::FileName(slot)).value_or("<none>");
    }
};

// Twenty-five records of level 0 are a valid save, not a missing one: the dice on the board go and
// the slot is cleared, which leaves one warning line in the log.
TEST_F(BoardRestoreTest, AnAllEmptyUndoSlotEmptiesTheBoardAndIsUsedUp) {
    StartWithEmptyBoard();
    DropAndSettle({{0, 0, 3}, {1, 0, 3}, {4, 4, 5}});
    SaveManager::WritePlayBoard(SaveType::UndoBoard, Records([](int, int) { return 0; }));
    ASSERT_TRUE(SaveManager::CheckJson());

    Restore(SaveType::UndoBoard);
    RunUntilIdle();
    ExpectBoard({});
    EXPECT_FALSE(SaveManager::CheckJson());
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Warning, "UndoBoard.json Cleared"), 1);
}

// Pins the three stages. Right after the start the levels and occupancy are gone; after one frame
// the old die is gone and (1, 1) has level 2 but is not occupied; after the second frame it has
// its die. Code that runs between these stages sees a board whose levels and occupancy disagree.
TEST_F(BoardRestoreTest, TheBoardIsClearedAtOnceGetsItsLevelsAtTheFrameEndAndItsDiceOneFrameLater) {
    StartWithEmptyBoard();
    DropAndSettle({{2, 2, 4}});
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, Records({{1, 1, 2}}));

    Restore(SaveType::ResumeBoard);
    EXPECT_EQ(tile(2, 2).tileLevel, 0);
    EXPECT_FALSE(tile(2, 2).isOccupied);
    EXPECT_EQ(tile(1, 1).tileLevel, 0);
    Frames(1);
    EXPECT_EQ(tile(2, 2).transform().childCount(), 0);
    EXPECT_EQ(tile(1, 1).tileLevel, 2);
    EXPECT_FALSE(tile(1, 1).isOccupied);
    EXPECT_EQ(tile(1, 1).transform().childCount(), 0);
    Frames(1);
    ExpectBoard({{1, 1, 2}});
    // Only the undo slot is used up by a restore.
    EXPECT_TRUE(SaveManager::CheckJson(SaveType::ResumeBoard));
}

// All tiles run their match check after a restore. Tile (1, 2) first takes the die of (2, 2), then
// (2, 2) checks and takes both, so each ends up naming the other. A pair made by dropping leaves
// only the lent tile with a link, so code that follows finalTile must cope with such a loop.
TEST_F(BoardRestoreTest, TwoEqualNeighboursComeBackAsAGatheredPairLinkedBothWays) {
    StartWithEmptyBoard();
    SaveManager::WritePlayBoard(SaveType::ResumeBoard, Records({{1, 2, 3}, {2, 2, 3}}));
    Restore(SaveType::ResumeBoard);
    RunUntilIdle();

    // The later tile in column-major order holds both dice.
    EXPECT_EQ(tile(2, 2).transform().childCount(), 2);
    EXPECT_EQ(tile(1, 2).transform().childCount(), 0);
    EXPECT_EQ(tile(1, 2).finalTile, &tile(2, 2).gameObject());
    EXPECT_EQ(tile(2, 2).finalTile, &tile(1, 2).gameObject());
    for (BackgroundTile* t : {&tile(1, 2), &tile(2, 2)}) {
        EXPECT_TRUE(t->isOccupied);
        EXPECT_EQ(t->tileLevel, 3);
    }
    // Gathering a pair is no merge, so no chain is handed over.
    EXPECT_TRUE(handed.empty());
}

// Three twos give 2 x 2.2 x 3 = 13.2, cut to 13 points. They collect on (0, 2), whose check runs
// last.
TEST_F(BoardRestoreTest, ARestoredGroupOfThreeMergesAtOnceOutsideTheOpening) {
    StartWithEmptyBoard();
    SaveManager::WritePlayBoard(SaveType::UndoBoard, Records({{0, 0, 2}, {0, 1, 2}, {0, 2, 2}}));
    Restore(SaveType::UndoBoard);
    // The dice exist only after the second frame, so this is the earliest point at which a group
    // can be waiting in the merge stack.
    Frames(2);
    EXPECT_FALSE(board().mergeStack.empty());
    RunUntilIdle();
    ExpectBoard({{0, 2, 3}});
    EXPECT_EQ(handed, (std::vector<HandedChain>{{13, 1}}));
}

TEST_F(BoardRestoreTest, TheContinueBoardShowsDiceOnlyOnTheRing) {
    StartWithEmptyBoard();
    // Neighbours differ by 1 in x or by 2 in y modulo 5, so no two are equal and the restored dice
    // stay where they are.
    const auto level = [](int x, int y) { return (x + 2 * y) % 5 + 1; };
    // The slot is written with the inner three by three emptied.
    SaveManager::WritePlayBoard(SaveType::ContinueBoard, Records(level));
    Restore(SaveType::ContinueBoard);
    RunUntilIdle();

    std::vector<PlacedDie> ring;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            if (x == 0 || x == 4 || y == 0 || y == 4) ring.push_back({x, y, level(x, y)});
        }
    }
    // The ring is the 25 tiles less the inner 9. The count guards the test's own list before the
    // board is compared with it.
    ASSERT_EQ(ring.size(), 16u);
    ExpectBoard(ring);
    EXPECT_FALSE(game().IsGameEnded());
}

// The board is set up once for all cases, since each failed restore must leave it untouched for
// the next. It includes a gathered pair, so that links and child counts are checked as well as
// levels.
TEST_F(BoardRestoreTest, AnUnusableSlotLeavesTheBoardAsItIsWithOneErrorLine) {
    const std::string file = SaveManager::FileName(SaveType::UndoBoard);
    const struct {
        const char* what;
        std::function<void(engine::DataDirectory&)> spoil;
    } cases[] = {
        {"missing", [&](engine::DataDirectory& d) { d.Remove(file); }},
        {"empty", [&](engine::DataDirectory& d) { d.Write(file, ""); }},
        {"not JSON", [&](engine::DataDirectory& d) { d.Write(file, "[{\"til"); }},
        {"24 records",
         [](engine::DataDirectory&) {
             std::vector<TileInfo> records = Records([](int, int) { return 1; });
             records.pop_back();
             SaveManager::WritePlayBoard(SaveType::UndoBoard, records);
         }},
        // The restore reads by place, so these would come back transposed or shuffled.
        {"25 records by row instead of by column",
         [](engine::DataDirectory&) {
             std::vector<TileInfo> records = Records([](int x, int) { return x + 1; });
             std::vector<TileInfo> byRow;
             for (int y = 0; y < kSide; ++y) {
                 // Picks the record of (x, y) from its column-major place. The second record
                 // written is then (1, 0), where a restore expects (0, 1), although every name in
                 // the list is a real tile.
                 for (int x = 0; x < kSide; ++x) byRow.push_back(records[static_cast<size_t>(x * kSide + y)]);
             }
             SaveManager::WritePlayBoard(SaveType::UndoBoard, byRow);
         }},
        {"two records swapped",
         [](engine::DataDirectory&) {
             std::vector<TileInfo> records = Records([](int x, int) { return x + 1; });
             // Places 3 and 20 belong to (0, 3) and (4, 0), so the list is complete but out of
             // order.
             std::swap(records[3], records[20]);
             SaveManager::WritePlayBoard(SaveType::UndoBoard, records);
         }},
        {"a name that is no tile",
         [](engine::DataDirectory&) {
             std::vector<TileInfo> records = Records([](int, int) { return 1; });
             records[7].tileName = "t";
             SaveManager::WritePlayBoard(SaveType::UndoBoard, records);
         }},
    };
    StartWithEmptyBoard();
    DropAndSettle({{2, 2, 4}, {0, 0, 1}, {1, 0, 1}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(directory());
        // Taken after the slot is spoiled, to show that a failed restore neither clears nor
        // rewrites the file.
        const std::string before = SlotText(SaveType::UndoBoard);
        // Drops whatever was logged while the slot was spoiled, so the single error counted below
        // comes from the restore.
        engine::Log::ClearCapture();

        Restore(SaveType::UndoBoard);
        RunUntilIdle();
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(SlotText(SaveType::UndoBoard), before);
        EXPECT_EQ(tile(2, 2).tileLevel, 4);
        EXPECT_EQ(tile(2, 2).transform().childCount(), 1);
        // The pair of ones still sits on (1, 0), with (0, 0) naming it as the holder of its die.
        EXPECT_EQ(tile(1, 0).transform().childCount(), 2);
        EXPECT_EQ(tile(0, 0).finalTile, &tile(1, 0).gameObject());
    }
}

}  // namespace
}  // namespace dice::testing
