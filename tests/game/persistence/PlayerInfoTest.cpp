/*
 * Exercises the static PlayerInfo calls against a new preference store, comparing what they return
 * with the static mirrors and the stored keys. Some tests go through the setters and then read the
 * store directly; others fill the store directly and let the ApplyStored calls read it. Mirrors
 * and log are shared by the whole process, so the exact values and error counts below depend on
 * the base fixture starting each test afresh. Order matters too, because several first calls
 * create keys that change what the next call does.
 */
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/PersistenceTest.h"
#include "persistence/PlayerInfo.h"

namespace dice::testing {
namespace {

// Adds the start-up sequence and a readable dump of the store, which the parameterised suite
// further down inherits as well.
class PlayerInfoTest : public PersistenceTest {
protected:
    // The preference calls of the game controller's start-up, in its order.
    static void StartUp() {
        // The argument is evaluated first: on an empty store the getter logs the missing key, then
        // the setter creates it with 3. That is where the two errors of a first start-up come
        // from.
        PlayerInfo::SetBombCount(PlayerInfo::GetBombCount());
        PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount());
        PlayerInfo::ApplyStoredDiceTheme();
        PlayerInfo::ApplyStoredBG();
        // With nothing stored, 0 is written, so both mute keys exist after the first start-up; a
        // stored value is written back unchanged.
        PlayerInfo::SetMuteSFX(PlayerInfo::CheckMuteSFX() ? PlayerInfo::GetMuteSFX() : 0);
        PlayerInfo::SetMuteMusic(PlayerInfo::CheckMuteMusic() ? PlayerInfo::GetMuteMusic() : 0);
        PlayerInfo::GetHighScore();
        // The result is dropped; the call matters for what it writes. On a first launch it stores
        // FirstOpen and sets both unlock keys to 0.
        PlayerInfo::GetFirstOpen();
    }

    // Keeps the order in which the store lists its keys, so a comparison checks the order as well
    // as the values.
    std::vector<std::pair<std::string, std::string>> StoreContents() const {
        std::vector<std::pair<std::string, std::string>> contents;
        for (const std::string& key : store_->Keys()) {
            // The one-character fallback marks an entry that is not text: a stored integer 3 gives
            // the marker back and is then read with GetInt as "3". An empty stored text stays
            // distinct from an integer.
            const std::string text = store_->GetString(key, "\x01");
            contents.emplace_back(key, text == "\x01" ? std::to_string(store_->GetInt(key)) : text);
        }
        return contents;
    }
};

TEST_F(PlayerInfoTest, FirstStartUpSeedsTheStore) {
    StartUp();

    const auto& log = engine::Log::Captured();
    // Fatal, because the next lines index the log and would read past its end if nothing had been
    // captured.
    ASSERT_EQ(Errors(), 2);
    EXPECT_EQ(log[0].text, "No Bomb Count Key Found");
    EXPECT_EQ(log[1].text, "No Undo Count Key Found");
    EXPECT_EQ(PlayerInfo::bombCount, 3);
    EXPECT_EQ(PlayerInfo::undoCount, 3);
    // HighScore is absent although start-up reads it: reading the score creates no key.
    EXPECT_EQ(StoreContents(), (std::vector<std::pair<std::string, std::string>>{
                                   {"BombCount", "3"},
                                   {"UndoCount", "3"},
                                   {"ActiveDiceTheme", "Classic"},
                                   {"ActiveBG", "Classic"},
                                   {"MuteSFX", "0"},
                                   {"MuteMusic", "0"},
                                   {"FirstOpen", "1"},
                                   {"BombUnlocked", "0"},
                                   {"UndoUnlocked", "0"},
                               }));

    // The remaining keys appear when first written, with the defaults read until then.
    EXPECT_EQ(PlayerInfo::GetSecondChance(), 0);
    // Unlike the high score, this value gets its key just by being read.
    EXPECT_TRUE(store_->HasKey("SecondChance"));
    EXPECT_EQ(PlayerInfo::GetScoreMarkCount(), 0);
    PlayerInfo::SaveScoreMark(100);
    PlayerInfo::SaveScoreMarkCount(0);
    PlayerInfo::SetHighScore(40);
    // Nine keys from start-up, plus second chance, score mark, mark count and high score, make 13.
    EXPECT_EQ(store_->Keys().size(), 13u);
}

TEST_F(PlayerInfoTest, FirstOpenIsOneOnlyOnceAndLocksBothPowerUps) {
    // Both are unlocked beforehand so that the zeros below can come only from GetFirstOpen.
    PlayerInfo::SetBombUnlocked(1);
    PlayerInfo::SetUndoUnlocked(1);
    EXPECT_EQ(PlayerInfo::GetFirstOpen(), 1);
    EXPECT_EQ(PlayerInfo::GetBombUnlocked(), 0);
    EXPECT_EQ(PlayerInfo::GetUndoUnlocked(), 0);

    PlayerInfo::SetUndoUnlocked(1);
    EXPECT_EQ(PlayerInfo::GetFirstOpen(), 0) << "a later call in the same run";
    EXPECT_EQ(PlayerInfo::GetUndoUnlocked(), 1) << "only the first launch locks";

    // A second store loaded from the same directory stands in for the next launch, so the answer
    // has to come from saved data and not from the first store's memory.
    engine::PreferenceStore relaunched(*directory_);
    relaunched.Load();
    PlayerInfo::Bind(relaunched);
    EXPECT_EQ(PlayerInfo::GetFirstOpen(), 0) << "a later launch";
}

TEST_F(PlayerInfoTest, FirstWriteOfACounterStoresThree) {
    // While the key is missing, the setter ignores its argument and stores 3; the same call with 0
    // then takes effect.
    PlayerInfo::SetUndoCount(0);
    EXPECT_EQ(store_->GetInt("UndoCount"), 3);
    PlayerInfo::SetUndoCount(0);
    EXPECT_EQ(store_->GetInt("UndoCount"), 0);
    EXPECT_EQ(PlayerInfo::undoCount, 0);
    PlayerInfo::SetBombCount(7);
    // The 7 above was the first write and became 3, so 3 - 1 leaves 2.
    PlayerInfo::SetBombCount(PlayerInfo::GetBombCount() - 1);
    EXPECT_EQ(PlayerInfo::bombCount, 2);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PlayerInfoTest, OnlyAHigherScoreIsStored) {
    EXPECT_EQ(PlayerInfo::GetHighScore(), 0);
    PlayerInfo::SetHighScore(0);
    EXPECT_FALSE(store_->HasKey("HighScore")) << "an equal score writes nothing";
    PlayerInfo::SetHighScore(50);
    // 40 is below the stored 50, so neither the key nor the mirror may move.
    PlayerInfo::SetHighScore(40);
    EXPECT_EQ(store_->GetInt("HighScore"), 50);
    EXPECT_EQ(PlayerInfo::highScore, 50);
}

TEST_F(PlayerInfoTest, ScoreMarkFallsBackToTheCurrentGoalWithoutWriting) {
    EXPECT_EQ(PlayerInfo::GetScoreMark(100), 100);
    EXPECT_FALSE(store_->HasKey("ScoreMark"));
    // Once a mark is stored, the argument stops mattering: 250 comes back although 100 is passed.
    PlayerInfo::SaveScoreMark(250);
    EXPECT_EQ(PlayerInfo::GetScoreMark(100), 250);
}

TEST_F(PlayerInfoTest, ThemeAndBackgroundAreStoredByExactMemberName) {
    PlayerInfo::SetBG("Xmas");
    EXPECT_EQ(PlayerInfo::currentBG, PlayerBG::Xmas);
    EXPECT_EQ(PlayerInfo::GetBG(), "Xmas");
    PlayerInfo::SetDiceTheme("Oceanic");

    // Matching is case-sensitive, and the name must be checked before the mirror or the store is
    // touched.
    EXPECT_THROW(PlayerInfo::SetDiceTheme("christmas"), std::invalid_argument);
    EXPECT_THROW(PlayerInfo::SetBG(""), std::invalid_argument);
    EXPECT_EQ(PlayerInfo::currentDiceTheme, PlayerDiceTheme::Oceanic) << "a wrong name changes nothing";
    EXPECT_EQ(PlayerInfo::GetDiceTheme(), "Oceanic");
    EXPECT_EQ(PlayerInfo::currentBG, PlayerBG::Xmas);
    EXPECT_EQ(PlayerInfo::GetBG(), "Xmas");
}

TEST_F(PlayerInfoTest, MuteSettersWriteTheirMirrors) {
    EXPECT_FALSE(PlayerInfo::CheckMuteMusic());
    PlayerInfo::SetMuteMusic(1);
    EXPECT_TRUE(PlayerInfo::CheckMuteMusic());
    EXPECT_EQ(PlayerInfo::GetMuteMusic(), 1);
    EXPECT_EQ(PlayerInfo::muteMusic, 1);
    EXPECT_EQ(PlayerInfo::GetMuteSFX(), 0);
}

// A damaged store must not stop every launch: the start-up takes the member with value 0 instead.
struct StoredChoice {
    std::string theme;
    std::string background;
    PlayerDiceTheme expectedTheme;
    PlayerBG expectedBackground;
    // One error for each of the two names that matches no member, so 0 to 2.
    int errors;
};

class PlayerStoredChoiceTest : public PlayerInfoTest, public ::testing::WithParamInterface<StoredChoice> {};

TEST_P(PlayerStoredChoiceTest, StartUpAppliesItOrFallsBackToTheFirstMember) {
    const StoredChoice& choice = GetParam();
    store_->SetString("ActiveDiceTheme", choice.theme);
    store_->SetString("ActiveBG", choice.background);
    // Both mirrors start away from Classic, so a fallback shows as a change and cannot pass on a
    // leftover value.
    PlayerInfo::currentDiceTheme = PlayerDiceTheme::Christmas;
    PlayerInfo::currentBG = PlayerBG::Dreamy;

    EXPECT_NO_THROW(PlayerInfo::ApplyStoredDiceTheme());
    EXPECT_NO_THROW(PlayerInfo::ApplyStoredBG());

    EXPECT_EQ(PlayerInfo::currentDiceTheme, choice.expectedTheme);
    EXPECT_EQ(PlayerInfo::currentBG, choice.expectedBackground);
    EXPECT_EQ(PlayerInfo::GetDiceTheme(), MemberName(choice.expectedTheme)) << "the store is repaired";
    EXPECT_EQ(PlayerInfo::GetBG(), MemberName(choice.expectedBackground));
    EXPECT_EQ(Errors(), choice.errors);
}

// The two enums differ: Classic2 is a theme but not a background, so the last row fails on both
// names and expects 2 errors.
INSTANTIATE_TEST_SUITE_P(
    PlayerInfo, PlayerStoredChoiceTest,
    ::testing::Values(StoredChoice{"Classic2", "Oceanic", PlayerDiceTheme::Classic2, PlayerBG::Oceanic, 0},
                      StoredChoice{"Blue", "Dreamy", PlayerDiceTheme::Classic, PlayerBG::Dreamy, 1},
                      StoredChoice{"Christmas", "xmas", PlayerDiceTheme::Christmas, PlayerBG::Classic, 1},
                      StoredChoice{"", "Classic2", PlayerDiceTheme::Classic, PlayerBG::Classic, 2}),
    [](const auto& info) {
        // An empty theme would leave the test name starting with "On"; the substitute gives
        // "NoThemeOnClassic2".
        return (info.param.theme.empty() ? std::string("NoTheme") : info.param.theme) + "On" +
               info.param.background;
    });

TEST_F(PlayerInfoTest, AStoredNameOfTheWrongKindAlsoFallsBack) {
    // The integer 3 is not taken as a member's value: it counts as a wrong entry, costs one error
    // and is replaced by the text "Classic".
    store_->SetInt("ActiveDiceTheme", 3);
    PlayerInfo::ApplyStoredDiceTheme();
    EXPECT_EQ(PlayerInfo::currentDiceTheme, PlayerDiceTheme::Classic);
    EXPECT_EQ(PlayerInfo::GetDiceTheme(), "Classic");
    EXPECT_EQ(Errors(), 1);
}

}  // namespace
}  // namespace dice::testing
