// Every file the game keeps, damaged every way we know, under a game in progress: each row states what
// the player keeps. The launch never stops, hangs or floods the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/log/Log.h"
#include "engine/storage/DataDirectory.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"

namespace dice::testing {
namespace {

namespace fs = std::filesystem;

// The high score 4321 and the 7 undo charges differ from the fallbacks 0 and 3, so a lost key
// shows at once. The order and spacing of the keys matter too: rows below cut or replace this text
// by its exact spelling.
constexpr const char* kPrefs =
    "{\"FirstOpen\": 0, \"HighScore\": 4321, \"UndoCount\": 7, \"BombCount\": 2, \"BombUnlocked\": 1, "
    "\"UndoUnlocked\": 1, \"ActiveBG\": \"Xmas\", \"ActiveDiceTheme\": \"Classic\", \"MuteSFX\": 0, "
    "\"MuteMusic\": 0}";

// Removes whatever stands at the path first, because an earlier row may have left a directory, a
// FIFO or a symlink there. Writing straight to it would fail, wait for a reader, or change the
// file behind the link.
void Put(const fs::path& file, const std::string& bytes) {
    fs::remove_all(file);
    std::ofstream(file, std::ios::binary) << bytes;
}

// A missing file reads as an empty text, which the check of the outside folder relies on. Do not
// call it on a FIFO: opening one waits for a writer.
std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One way of damaging a file, given its whole text.
struct Damage {
    const char* name;
    // Gets the original text so that a row can spoil one detail of it; rows that replace the whole
    // content ignore it.
    std::function<void(const fs::path& file, const std::string& text)> apply;
};

// `outside` must lie apart from the data folder, as it receives the target of the symlink row.
std::vector<Damage> Damages(const fs::path& outside) {
    // Changes the first match only, so the rest of the file stays as it was. A text without a
    // match is returned unchanged.
    const auto replaced = [](const std::string& text, const char* pattern, const char* with) {
        return std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
    };
    return {
        {"missing", [](const fs::path& f, const std::string&) { fs::remove(f); }},
        {"empty", [](const fs::path& f, const std::string&) { Put(f, ""); }},
        {"truncated", [](const fs::path& f, const std::string& t) { Put(f, t.substr(0, t.size() / 2)); }},
        {"binary",
         [](const fs::path& f, const std::string&) { Put(f, std::string("\x00\x9f\xff\x01PK\x03", 7)); }},
        {"invalid UTF-8",
         [&](const fs::path& f, const std::string& t) { Put(f, replaced(t, "\"", "\"\xff")); }},
        {"wrong shape", [](const fs::path& f, const std::string&) { Put(f, "{\"items\": [[1, 2]]}"); }},
        {"wrong types",
         [&](const fs::path& f, const std::string& t) { Put(f, replaced(t, ":(\\s*)(\\d+)", ":$1\"$2\"")); }},
        {"out of range",
         [&](const fs::path& f, const std::string& t) {
             // Turns `: 3` into `: -4294967301`. That is -(2^32 + 5), so a reader that merely cut
             // it to 32 bits would take it for -5.
             Put(f, replaced(t, ":(\\s*)(\\d+)", ":$1-4294967301"));
         }},
        {"huge string",
         [](const fs::path& f, const std::string&) {
             // The text is valid JSON with a name of 1,048,576 characters, so its size is tested
             // and not its syntax.
             Put(f, "[{\"tileName\":\"" + std::string(1 << 20, 'x') + "\"}]");
         }},
        {"deep nesting",
         [](const fs::path& f, const std::string&) {
             // The brackets balance, which leaves the depth of 100,000 as the only problem; a
             // parser that recurses for each level could run out of stack.
             Put(f, std::string(100000, '[') + std::string(100000, ']'));
         }},
        {"a directory",
         [](const fs::path& f, const std::string&) {
             // The file must go first, since a directory cannot be created over it. The inner
             // folder makes the new one non-empty, so a plain remove does not clear it.
             fs::remove(f);
             fs::create_directories(f / "inside");
         }},
        {"a FIFO",
         [](const fs::path& f, const std::string&) {
             // mkfifo refuses an existing name, hence the removal. A launch that opened the FIFO
             // for a plain read would wait for a writer and hang.
             fs::remove(f);
             ::mkfifo(f.c_str(), 0644);
         }},
        {"a symlink out of the folder",
         [outside](const fs::path& f, const std::string& t) {
             // The target keeps the good text, so the link itself is the only damage.
             Put(outside / f.filename(), t);
             fs::remove(f);
             fs::create_symlink(outside / f.filename(), f);
         }},
    };
}

// Builds one good data folder for each test; a row then damages it, calls LaunchAndPlay, and lets
// ExpectTheGameKept resume the game that was in progress.
class DamagedInputTest : public ::testing::Test {
protected:
    // A returning player's game in progress: a settled resume snapshot, an undo snapshot, a continue
    // board, and the preferences of kPrefs.
    void SetUp() override {
        ASSERT_TRUE(fixture.StartNewGame());
        fixture.game().SaveJsonUndo();
        SaveManager::SavePlayBoard(SaveType::ContinueBoard, fixture.game());
        fixture.Frames(1);
        fixture.Relaunch();
        // Written between two relaunches: the first leaves the game at its menu, and the second
        // reads these preferences.
        Put(fixture.dataPath() / "prefs.json", kPrefs);
        fixture.Relaunch();
        // Taken after the relaunches, so later comparisons are made against the very bytes a
        // healthy launch leaves on the disk.
        resumeBoard = Text(fixture.dataPath() / SaveManager::FileName(SaveType::ResumeBoard));
        ASSERT_FALSE(resumeBoard.empty());
    }

    // Launches over the damaged folder, plays two seconds and tells what the player kept.
    void LaunchAndPlay() {
        // The capture is emptied for each launch, otherwise errors reported by earlier rows would
        // count towards this row's limit of 4.
        engine::Log::ClearCapture();
        fixture.Relaunch();
        // Two seconds also give a wrongly started new game the time to overwrite the resume slot,
        // which ExpectTheGameKept would then notice.
        fixture.Seconds(2);
        EXPECT_LE(engine::Log::Count(engine::Log::Level::Error), 4)
            << "a damaged file is reported, not flooded";
    }

    // Must follow a launch, while the menu is still open. It resumes the game, waits for a piece
    // in the holder, and only then compares the slot byte for byte, so a resume that altered the
    // saved board fails too.
    void ExpectTheGameKept() {
        GameController& game = fixture.game();
        ASSERT_TRUE(game.resumeBtn->activeSelf()) << "the game in progress is offered";
        EXPECT_FALSE(game.isGameStarted) << "no new game replaced it";
        ASSERT_TRUE(fixture.Tap("resumeBtn"));
        ASSERT_TRUE(fixture.RunUntil([&] { return game.playDicePos->transform().childCount() > 0; }));
        EXPECT_EQ(fixture.data().Read(SaveManager::FileName(SaveType::ResumeBoard)), resumeBoard);
    }

    // The fixed seed gives each test the same starting game.
    GameFixture fixture{{.launch = Launch::Returning, .seed = 6}};
    testsupport::TempDir outside{"dice-outside"};
    std::string resumeBoard;
};

// Resume slots are finished from their commit record; the undo and continue slots are refused when
// used. In every row the player keeps the game in progress and every preference.
TEST_F(DamagedInputTest, SaveSlotsKeepTheGameInProgress) {
    // Seven slots with thirteen kinds of damage make 91 launches, each over a freshly restored
    // folder.
    const SaveType slots[] = {SaveType::UndoBoard,    SaveType::UndoPlayDice, SaveType::UndoScore,
                              SaveType::ResumeBoard,  SaveType::ResumeDice,   SaveType::ResumeScore,
                              SaveType::ContinueBoard};
    const fs::path folder = fixture.dataPath();
    std::vector<std::pair<fs::path, std::string>> originals;
    // Read once, before anything is damaged, because each row restores the folder from these
    // copies.
    for (const fs::path& file : fs::directory_iterator(folder)) originals.emplace_back(file, Text(file));
    for (SaveType slot : slots) {
        for (const Damage& damage : Damages(outside.path())) {
            SCOPED_TRACE(SaveManager::FileName(slot) + ": " + damage.name);
            // Restores all the files and not just the damaged one, since the previous row's launch
            // and play may have changed others.
            for (const auto& [file, text] : originals) Put(file, text);
            const fs::path file = folder / SaveManager::FileName(slot);
            // The text is read before the damage is applied, so it is the restored content, or
            // empty if the game wrote no such slot.
            damage.apply(file, Text(file));
            LaunchAndPlay();
            EXPECT_EQ(PlayerInfo::highScore, 4321);
            EXPECT_EQ(PlayerInfo::undoCount, 7);
            ExpectTheGameKept();
            // The restoring loop covers only files that existed at the start, so damage put on a
            // slot missing from them would otherwise stay for the next rows.
            fs::remove_all(file);
        }
    }
}

TEST_F(DamagedInputTest, PreferencesKeepEveryReadableKeyAndTheGame) {
    // One way of spoiling the preferences and the values the player must see afterwards; a high
    // score of 0 means that key was lost.
    struct Case {
        const char* what;
        std::function<void(const fs::path& prefs)> damage;
        int highScore;
        int undoCount;  // 3 when the key was lost: a returning player gets the starting charges again
        // Whether Undo and Bomb stay unlocked: a returning player keeps them, even when their flags were
        // lost with the store or with "FirstOpen".
        bool unlocked = true;
    };
    // Makes a damage that writes the given bytes, whatever the file held before.
    const auto text = [](std::string bytes) { return [bytes](const fs::path& prefs) { Put(prefs, bytes); }; };
    const std::string prefs = kPrefs;
    // The pattern must match kPrefs as it is spelled, or the row would quietly test undamaged
    // preferences. `to` may use groups, as the row that drops three keys does with $1.
    const auto with = [&](const char* from, const std::string& to) {
        return text(std::regex_replace(prefs, std::regex(from), to));
    };
    // Two rules explain the expected values. A bad value costs its own key alone: 12.5 charges
    // give 3 while 4321 stays. Where the text itself breaks, the keys before the break are kept:
    // trailing garbage loses nothing, but 1e400 in front loses everything.
    const Case cases[] = {
        {"missing, rebuilt from its damaged copy",
         [&](const fs::path& p) {
             // The copy is good and the file itself is gone, so getting 4321 and 7 back shows that
             // the copy was used.
             Put(p.parent_path() / "prefs.json.damaged", prefs);
             fs::remove(p);
         },
         4321, 7},
        {"missing without a copy", [](const fs::path& p) { fs::remove(p); }, 0, 3},
        {"empty", text(""), 0, 3},
        {"truncated after the charges", text(prefs.substr(0, prefs.find("\"BombCount\""))), 4321, 7},
        {"a real high score", with("4321", "4321.0"), 0, 7},
        {"a twelve and a half", with("\"UndoCount\": 7", "\"UndoCount\": 12.5"), 4321, 3},
        {"a boolean", with("\"UndoCount\": 7", "\"UndoCount\": true"), 4321, 3},
        {"charges as a text", with("\"UndoCount\": 7", "\"UndoCount\": \"7\""), 4321, 3},
        {"negative charges", with("\"UndoCount\": 7", "\"UndoCount\": -4"), 4321, 3},
        {"a score beyond 32 bits", with("4321", "2147483648"), 0, 7},
        {"a score beyond the game's range", with("4321", "2000000000"), 0, 7},
        {"trailing garbage", text(prefs + " trailing"), 4321, 7},
        {"binary", text(std::string("\x00\x9f\xff\x01PK", 6)), 0, 3},
        {"UTF-16 text",
         [&](const fs::path& p) {
             // A little-endian byte order mark, then each character followed by a zero byte: `{`
             // becomes 7B 00.
             std::string utf16 = "\xff\xfe";
             for (char c : prefs) utf16 += std::string{c, '\0'};
             Put(p, utf16);
         },
         0, 3},
        {"an empty object", text("{}"), 0, 3},
        {"a number beyond a double first", text("{\"x\": 1e400, " + prefs.substr(1)), 0, 3},
        {"a number beyond a double alone", text("1e400"), 0, 3},
        {"deep nesting",
         with("\"MuteSFX\"", "\"x\": " + std::string(50000, '[') + std::string(50000, ']') + ", \"MuteSFX\""),
         4321, 7},
        {"a huge string", with("\"Xmas\"", "\"" + std::string(1 << 20, 'x') + "\""), 4321, 7},
        {"no FirstOpen", with("\"FirstOpen\": 0, ", ""), 4321, 7},
        {"no FirstOpen nor unlock flags",
         with("\"FirstOpen\": 0, (.*)\"BombUnlocked\": 1, \"UndoUnlocked\": 1, ", "$1"), 4321, 7},
        {"no unlock flags in a whole store the game did not write",
         with("\"BombUnlocked\": 1, \"UndoUnlocked\": 1, ", ""), 4321, 7, false},
        {"a directory",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directories(p / "inside");
         },
         0, 3},
        {"a FIFO",
         [](const fs::path& p) {
             fs::remove(p);
             ::mkfifo(p.c_str(), 0644);
         },
         0, 3},
        {"a symlink out of the folder",
         [&](const fs::path& p) {
             // The target holds good preferences, so reading 4321 and 7 here would mean the link
             // had been followed.
             Put(outside.path() / "prefs.json", prefs);
             fs::remove(p);
             fs::create_symlink(outside.path() / "prefs.json", p);
         },
         0, 3},
    };
    const fs::path file = fixture.dataPath() / "prefs.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const fs::path& entry : fs::directory_iterator(fixture.dataPath())) {
            // The prefix also catches "prefs.json.damaged". A copy left by an earlier row could
            // restore the keys that the next row expects to be lost.
            if (entry.filename().string().starts_with("prefs.json")) fs::remove_all(entry);
        }
        c.damage(file);
        LaunchAndPlay();
        EXPECT_EQ(PlayerInfo::highScore, c.highScore);
        EXPECT_EQ(PlayerInfo::undoCount, c.undoCount);
        // The tutorial object may be absent altogether, which counts as not shown.
        EXPECT_FALSE(fixture.game().howToPlayTut && fixture.game().howToPlayTut->activeSelf())
            << "a returning player sees no first-run tutorial";
        EXPECT_EQ(PlayerInfo::GetUndoUnlocked(), c.unlocked);
        EXPECT_EQ(PlayerInfo::GetBombUnlocked(), c.unlocked);
        // The tutorial object must exist while the feature is locked and be gone once it is
        // unlocked.
        EXPECT_NE(static_cast<bool>(fixture.game().undoTut), c.unlocked) << "its tutorial waits while locked";
        ExpectTheGameKept();
        // The outside file appears only with the symlink row. Until then both sides are empty;
        // afterwards it must still hold kPrefs unchanged.
        EXPECT_EQ(Text(outside.path() / "prefs.json"), fs::exists(outside.path() / "prefs.json") ? prefs : "")
            << "nothing outside the folder is written";
    }
}

// As root every folder is writable, so the row only runs for a normal user.
TEST_F(DamagedInputTest, AReadOnlyFolderKeepsEverythingInMemory) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and execute rights still let the game list the folder and read its files, but nothing
    // can be created, renamed or removed in it.
    fs::permissions(fixture.dataPath(), fs::perms::owner_read | fs::perms::owner_exec);
    LaunchAndPlay();
    EXPECT_EQ(PlayerInfo::highScore, 4321);
    ExpectTheGameKept();
    // Write access is given back so that the folder can be cleaned up. A failed assertion inside
    // the helper above returns only from that helper, so this step still runs.
    fs::permissions(fixture.dataPath(), fs::perms::owner_all);
}

}  // namespace
}  // namespace dice::testing
