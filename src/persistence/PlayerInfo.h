#pragma once

#include <string>

#include "persistence/PlayerBG.h"
#include "persistence/PlayerDiceTheme.h"

namespace engine {
class PreferenceStore;
}

namespace dice {

// The mirrors of PlayerInfo's stored values, and the restart request, which survive a scene reload. One
// object, so that a fresh launch (or a test standing for one) starts from a new one.
struct PlayerMirrors {
    bool didPlayerRestart = false;
    PlayerDiceTheme currentDiceTheme = PlayerDiceTheme::Classic;
    PlayerBG currentBG = PlayerBG::Classic;
    int highScore = 0;
    int bombCount = 0;
    int undoCount = 0;
    int scoreMark = 0;
    int scoreMarkCount = 0;
    int muteSFX = 0;
    int muteMusic = 0;
};

// Every small value that outlives a game, one preference key each. Setters write the store at once.
// The mirrors are process-wide (they survive a scene reload) and hold values only after the game
// controller's start-up or a setter has filled them.
class PlayerInfo {
    static inline PlayerMirrors mirrors_;

public:
    // The mirrors by their own names; each is bound once to its place in the one mirrors object.
    static constexpr bool& didPlayerRestart = mirrors_.didPlayerRestart;
    static constexpr PlayerDiceTheme& currentDiceTheme = mirrors_.currentDiceTheme;
    static constexpr PlayerBG& currentBG = mirrors_.currentBG;
    static constexpr int& highScore = mirrors_.highScore;
    static constexpr int& bombCount = mirrors_.bombCount;
    static constexpr int& undoCount = mirrors_.undoCount;
    static constexpr int& scoreMark = mirrors_.scoreMark;
    static constexpr int& scoreMarkCount = mirrors_.scoreMarkCount;
    static constexpr int& muteSFX = mirrors_.muteSFX;
    static constexpr int& muteMusic = mirrors_.muteMusic;
    static PlayerMirrors& mirrors() { return mirrors_; }

    // Binding also drops every stored value of the wrong type or out of its key's range, with one error
    // line each, so that the rest of the game reads only sensible values (or the defaults).
    static void Bind(engine::PreferenceStore& store);

    static int GetHighScore();
    // Only a higher score is stored.
    static void SetHighScore(int setScore);

    // 0 with an error line when the key is missing.
    static int GetUndoCount();
    static int GetBombCount();
    // The first write of a counter stores 3 whatever the argument: a new player's charges.
    static void SetUndoCount(int count);
    static void SetBombCount(int count);

    // The stored goal, else `currentGoal` (the game's goal as it stands).
    static int GetScoreMark(int currentGoal);
    static void SaveScoreMark(int setScore);
    static int GetScoreMarkCount();
    static void SaveScoreMarkCount(int setCount);

    // Creates the key with 0 when it is missing.
    static int GetSecondChance();
    static void SetSecondChance(int _isSecondChance);

    // 1 only on the very first call of the installation, which also locks both power-ups. Signs of an
    // earlier launch make it 0 though "FirstOpen" is gone: a store that held keys when it was bound, a
    // damaged copy of the store, or a game in progress (`gameInProgress`, the caller's to tell). There an
    // unlock flag lost with the key or the store counts as unlocked (RestoreLostUnlocks).
    static int GetFirstOpen(bool gameInProgress = false);
    static void SetFirstOpen(int isFirstOpen);

    static int GetBombUnlocked();
    static void SetBombUnlocked(int isUnlocked);
    static int GetUndoUnlocked();
    static void SetUndoUnlocked(int isUnlocked);

    static bool CheckDiceTheme();
    static bool CheckBG();
    static std::string GetDiceTheme();
    static std::string GetBG();
    // Exact member names only; any other name throws std::invalid_argument and changes nothing.
    static void SetDiceTheme(const std::string& theme);
    static void SetBG(const std::string& theme);
    static void SaveDiceTheme();
    static void SaveBG();

    // The start-up's choice: the stored name, or the member with value 0 when none is stored. A stored
    // name that is not a member (a damaged store) must not stop every launch: it is replaced by the
    // member with value 0, with one error line.
    static void ApplyStoredDiceTheme();
    static void ApplyStoredBG();

    static bool CheckMuteSFX();
    static bool CheckMuteMusic();
    static int GetMuteSFX();
    static int GetMuteMusic();
    static void SetMuteSFX(int isMuted);
    static void SetMuteMusic(int isMuted);
    static void SaveMuteSFX();
    static void SaveMuteMusic();

    // "PieceAboveFinger": 1 draws a carried piece about a tile above the touch point; missing reads 0,
    // so the piece sits under the finger until the player asks otherwise.
    static int GetPieceAboveFinger();
    static void SetPieceAboveFinger(int isOn);

private:
    static void DropUnusableValues();
    static void RestoreLostUnlocks();
};

}  // namespace dice
