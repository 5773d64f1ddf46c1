/*
 * Plays the game from a private asset folder in which one JSON file is damaged, absent or, as a
 * control, unchanged. SetUp builds that folder and points the global asset root at it before the
 * test body creates a game, and TearDown puts the old root back. The body saves a game, starts,
 * compares the logged errors with the number the case expects, then resumes and lets the bot play
 * to the end. The asset root, the sprite library and the log capture outlive a single case, so the
 * order of these steps matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "engine/assets/AssetPaths.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "presentation/GameAssets.h"
#include "support/TempDir.h"
#include "tools/Bot.h"

namespace dice::testing {
namespace {

namespace fs = std::filesystem;

// One asset file as a designer or a broken download may leave it, and how many error lines it is worth.
struct DamagedAsset {
    // Becomes the last part of the test's name, so it must be unique in the suite and free of
    // spaces and punctuation.
    const char* what;
    // A bare file name directly under the asset root; SetUp compares it with the names it finds
    // there, without descending into subfolders.
    const char* file;
    // Replaces the file's text; nullopt removes the file.
    std::function<std::optional<std::string>(const std::string&)> damage;
    // Counted after the first frame, repeated lines included.
    int errorLines;
};

// A missing `from` fails the test but does not stop it, and the text comes back unchanged. Without
// that failure, an edit to the real asset could quietly turn a damage case into an undamaged one.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) ADD_FAILURE() << "the asset has no " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Replaces the first match of `from` (a key with its value) in the file.
auto Set(std::string from, std::string to) {
    // The strings are captured by value because the lambda is kept in the test parameter long
    // after the call to Set has returned.
    return [from, to](const std::string& text) -> std::optional<std::string> {
        return Replaced(text, from, to);
    };
}

// The build's assets in a folder of the test's own, with one file damaged.
class DamagedAssetsTest : public ::testing::TestWithParam<DamagedAsset> {
protected:
    // The damaged file is left out of the links, since writing through a link would change the
    // build's own asset. The original is read and the folder filled before the root moves, and the
    // sprite library is cleared last so that nothing cached under the old root is reused.
    void SetUp() override {
        original_ = engine::AssetPaths::Root();
        for (const auto& entry : fs::directory_iterator(original_)) {
            if (entry.path().filename() != GetParam().file) {
                fs::create_symlink(entry.path(), root_.path() / entry.path().filename());
            }
        }
        std::ifstream in(original_ / GetParam().file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // With nullopt nothing is written, and as no link was made either, the file is simply
        // absent from the new root.
        if (const auto damaged = GetParam().damage(text)) {
            std::ofstream(root_.path() / GetParam().file, std::ios::binary) << *damaged;
        }
        engine::AssetPaths::SetRoot(root_.path());
        engine::SpriteLibrary::Clear();
    }

    void TearDown() override {
        engine::SpriteLibrary::Clear();
        engine::AssetPaths::SetRoot(original_);
    }

    // Three columns without equal neighbours, two free ones for the pair in the holder.
    static void WriteResumeSnapshot() {
        // The level is (x + 2y) % 3 + 1, so a step in x shifts it by one and a step in y by two,
        // modulo 3, and neighbours differ. For example (0, 0) holds 1, (1, 0) holds 2 and (0, 1)
        // holds 3. Columns 3 and 4 get 0, which leaves ten free tiles.
        std::vector<TileInfo> tiles;
        for (int x = 0; x < 5; ++x) {
            for (int y = 0; y < 5; ++y) {
                tiles.push_back({"(" + std::to_string(x) + ".0, " + std::to_string(y) + ".0)",
                                 x < 3 ? (x + 2 * y) % 3 + 1 : 0});
            }
        }
        SaveManager::WritePlayBoard(SaveType::ResumeBoard, tiles);
        SaveManager::WritePlayDice(SaveType::ResumeDice, {{3}, {1}});
        SaveManager::WriteScore(SaveType::ResumeScore, 40);
    }

    // A multiset keeps equal lines apart, so a fault reported twice raises the count instead of
    // vanishing.
    static std::multiset<std::string> ErrorLines() {
        std::multiset<std::string> lines;
        for (const engine::Log::Entry& entry : engine::Log::Captured()) {
            if (entry.level == engine::Log::Level::Error) lines.insert(entry.text);
        }
        return lines;
    }

    fs::path original_;
    testsupport::TempDir root_{"dice-damaged-assets"};
};

// The start, a resumed game and a whole game played by touches to its end all work; each fault is
// reported when its file is read (once per scene load) and never again while playing.
TEST_P(DamagedAssetsTest, TheGameResumesAndPlaysAWholeGameWithOneErrorLinePerFault) {
    GameFixture fixture({.launch = Launch::Returning, .seed = 3});
    PlayerInfo::SetBombCount(3);
    PlayerInfo::SetUndoCount(3);
    // The counts and the snapshot must be stored before the first frame, in which the game starts
    // up and would look for them.
    WriteResumeSnapshot();
    fixture.Frames(1);
    const std::multiset<std::string> atStart = ErrorLines();
    EXPECT_EQ(static_cast<int>(atStart.size()), GetParam().errorLines) << ::testing::PrintToString(atStart);

    // Holds for the damaged board sizes and the missing settings too: the game falls back to 5 by
    // 5 rather than taking over a wrong size.
    EXPECT_EQ(fixture.board().width, 5);
    EXPECT_EQ(fixture.board().height, 5);
    const auto* resume = fixture.game().resumeBtn->GetComponent<engine::Button>();
    ASSERT_TRUE(fixture.RunUntil([resume] { return resume->IsInteractable(); }));
    ASSERT_TRUE(fixture.Tap("resumeBtn"));
    fixture.Seconds(1);
    EXPECT_TRUE(fixture.game().isGameStarted);
    // The snapshot gave (2, 1) the level (2 + 2 * 1) % 3 + 1 = 2.
    EXPECT_EQ(fixture.board().allTiles[2][1]->tileLevel, 2) << "the saved board is back";

    // From here on the capture holds only what is logged while playing; the lines from the start
    // are kept in atStart.
    engine::Log::ClearCapture();
    const std::optional<Bot::GameResult> played = Bot(fixture.runner()).PlayGame();
    ASSERT_TRUE(played) << "the game got stuck: " << fixture.Dump().dump();
    EXPECT_GE(played->moves, 5);
    // Checks only whether a line is known, not how often it comes, because loading the scene again
    // may repeat the faults of the start.
    for (const std::string& line : ErrorLines()) {
        EXPECT_TRUE(atStart.contains(line)) << "a new error while playing: " << line;
    }
}

const char* const kSettings = "scene_settings.json";
const char* const kCatalogue = "GameAssets.json";

// 1e400 is too large for a double, so the parser rejects the whole file, while 1e300 parses and
// fails only the check of its own field. 4294967396 is 2^32 + 100: cut to 32 bits it would turn
// into the correct 100 and hide the fault. In the same way 4294967301 would turn into 5.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedAssetsTest,
    ::testing::Values(
        DamagedAsset{"Undamaged", kSettings, [](const std::string& text) { return text; }, 0},
        DamagedAsset{"SettingsNumberTooLargeToParse", kSettings,
                     Set("\"scoreMark\": 100", "\"scoreMark\": 1e400"), 1},
        DamagedAsset{"SettingsBoardNarrower", kSettings, Set("\"boardWidth\": 5", "\"boardWidth\": 4"), 1},
        DamagedAsset{"SettingsBoardLower", kSettings, Set("\"boardHeight\": 5", "\"boardHeight\": 3"), 1},
        DamagedAsset{"SettingsBoardWider", kSettings, Set("\"boardWidth\": 5", "\"boardWidth\": 9"), 1},
        DamagedAsset{"SettingsScoreMarkBeyond32Bits", kSettings,
                     Set("\"scoreMark\": 100", "\"scoreMark\": 4294967396"), 1},
        DamagedAsset{"SettingsThresholdBeyond32Bits", kSettings,
                     Set("[10, 18, 24, 28, 31]", "[10, 18, 24, 28, 4294967301]"), 1},
        DamagedAsset{"SettingsViewBeyondFloat", kSettings,
                     Set("\"orthographicSize\": 5.6", "\"orthographicSize\": 1e300"), 1},
        DamagedAsset{"SettingsMissing", kSettings, [](const std::string&) { return std::nullopt; }, 1},
        DamagedAsset{"CatalogueMissing", kCatalogue, [](const std::string&) { return std::nullopt; }, 1},
        DamagedAsset{"CatalogueEmpty", kCatalogue, [](const std::string&) { return std::string(); }, 1},
        DamagedAsset{"CatalogueNotAnObject", kCatalogue, [](const std::string&) { return std::string("[]"); },
                     1},
        // Every one of the fifteen fields is missing.
        DamagedAsset{"CatalogueEmptyObject", kCatalogue, [](const std::string&) { return std::string("{}"); },
                     15},
        DamagedAsset{"CatalogueVolumeTooLargeToParse", kCatalogue,
                     Set("\"volume\": 0.5", "\"volume\": 1e400"), 1},
        DamagedAsset{"CatalogueVolumeOutOfRange", kCatalogue, Set("\"volume\": 0.5", "\"volume\": 1e300"), 1},
        DamagedAsset{"CatalogueShortDiceSprites", kCatalogue,
                     [](const std::string& text) {
                         // Four fields are cut: two dice levels and one tile colour remain, the
                         // backgrounds are empty and the first sound is gone. The expected four
                         // lines mean one per field, not one per lost entry.
                         auto json = nlohmann::ordered_json::parse(text);
                         json["diceSprites"].erase(json["diceSprites"].begin() + 2,
                                                   json["diceSprites"].end());
                         json["tileColor"].erase(json["tileColor"].begin() + 1, json["tileColor"].end());
                         json["background"] = nlohmann::ordered_json::array();
                         json["soundAudioClips"].erase(0);
                         return std::optional<std::string>(json.dump());
                     },
                     4},
        DamagedAsset{"CatalogueLevelsOutOfOrder", kCatalogue,
                     [](const std::string& text) {
                         // After the swap both entries stand at an index that does not match their
                         // level, hence two lines.
                         auto json = nlohmann::ordered_json::parse(text);
                         std::swap(json["diceSprites"][0], json["diceSprites"][1]);
                         return std::optional<std::string>(json.dump());
                     },
                     2}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace dice::testing
