/*
 * Keeps the player's progress, charges, unlocks and settings in one bound preference store and
 * mirrors part of them in static fields. Bind has to come first: it drops unusable values and
 * notes what the store still held, and GetFirstOpen later relies on those notes to tell a new
 * player from a returning one. A dropped key then reads as missing, so the fallbacks for absent
 * keys cover damage as well. Setters write through to the store, and the getters of mirrored
 * numbers refresh their field from it.
 */
#include "persistence/PlayerInfo.h"

#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "persistence/ScoreLimit.h"

namespace dice {

namespace {

// Values already lie in players' stores under these exact strings; changing one would leave the
// old value unread.
constexpr const char* kHighScore = "HighScore";
constexpr const char* kUndoCount = "UndoCount";
constexpr const char* kBombCount = "BombCount";
constexpr const char* kScoreMark = "ScoreMark";
constexpr const char* kScoreMarkCount = "ScoreMarkCount";
constexpr const char* kSecondChance = "SecondChance";
constexpr const char* kFirstOpen = "FirstOpen";
constexpr const char* kBombUnlocked = "BombUnlocked";
constexpr const char* kUndoUnlocked = "UndoUnlocked";
constexpr const char* kActiveDiceTheme = "ActiveDiceTheme";
constexpr const char* kActiveBG = "ActiveBG";
constexpr const char* kMuteSFX = "MuteSFX";
constexpr const char* kMuteMusic = "MuteMusic";
constexpr const char* kPieceAboveFinger = "PieceAboveFinger";

constexpr int kStartingCharges = 3;
// The upper limits are applied when a store is bound; the setters do not clamp to them.
constexpr int kMaxCharges = 9999;
constexpr int kMaxGoalsPassed = 100000;

// What each key may hold; anything else in a store counts as damage.
struct StoredKey {
    const char* key;
    bool text;
    // Both ends are allowed values. Text rows leave them unused.
    int lowest = 0;
    int highest = 1;
};
// Rows without a range accept only 0 and 1. A goal starts at 1, so a stored 0 is dropped and
// GetScoreMark then answers with its caller's goal. A key without a row here is not checked at
// all.
constexpr StoredKey kStoredKeys[] = {
    {kHighScore, false, 0, kMaxScore},
    {kUndoCount, false, 0, kMaxCharges},
    {kBombCount, false, 0, kMaxCharges},
    {kScoreMark, false, 1, kMaxScore},
    {kScoreMarkCount, false, 0, kMaxGoalsPassed},
    {kSecondChance, false},
    {kFirstOpen, false},
    {kBombUnlocked, false},
    {kUndoUnlocked, false},
    {kActiveDiceTheme, true},
    {kActiveBG, true},
    {kMuteSFX, false},
    {kMuteMusic, false},
    {kPieceAboveFinger, false},
};

// Not owned, and null until Bind.
engine::PreferenceStore* boundStore = nullptr;
// Whether the store held anything when it was bound: a store with keys but no "FirstOpen" lost that key
// to damage, and its player has launched before.
bool storeHeldKeys = false;
// Whether a damaged copy of the store was there when it was bound: the folder had a store before.
bool storeWasDamaged = false;

engine::PreferenceStore& Store() {
    if (!boundStore) throw std::logic_error("PlayerInfo used before Bind");
    return *boundStore;
}

// A missing counter is logged and reads as 0, but nothing is written: the key stays absent, which
// is what lets SetCount seed it.
int GetCount(const char* key, const char* missingLine) {
    if (Store().HasKey(key)) return Store().GetInt(key);
    engine::Log::Error(missingLine);
    return 0;
}

// An absent key gets the starting charges and `count` is ignored. On a first run GetBombCount
// returns 0, then SetBombCount(0) finds no key and stores 3; once the key exists, SetBombCount(0)
// stores 0.
int SetCount(const char* key, int count) {
    Store().SetInt(key, Store().HasKey(key) ? count : kStartingCharges);
    return Store().GetInt(key);
}

// Every path ends in `set`, so the choice is both put in force and written back. The name is tried
// with TryParseMember first because the setters use ParseMember, which throws on an unknown name.
// E{} is the member numbered 0, "Classic" for dice themes and backgrounds alike.
template <class E>
void ApplyStored(const char* key, const std::string& stored, bool isStored, void (*set)(const std::string&)) {
    const std::string fallback(MemberName(E{}));
    if (!isStored) {
        set(fallback);
    } else if (TryParseMember<E>(stored)) {
        set(stored);
    } else {
        engine::Log::Error(std::string(key) + " \"" + stored + "\" is not a " +
                           std::string(EnumMembers<E>::typeName) + "; using " + fallback);
        set(fallback);
    }
}

}  // namespace

// The store is kept by pointer, so it must outlive every later call. Keys are counted after the
// drop: a store whose keys were all dropped counts as empty.
void PlayerInfo::Bind(engine::PreferenceStore& store) {
    boundStore = &store;
    DropUnusableValues();
    storeHeldKeys = !store.Keys().empty();
    storeWasDamaged = store.HasDamagedCopy();
}

void PlayerInfo::DropUnusableValues() {
    for (const StoredKey& stored : kStoredKeys) {
        if (!Store().HasKey(stored.key)) continue;
        std::string why;
        // The type is settled before GetInt runs, so a text is never read as a number.
        if (stored.text != Store().HoldsString(stored.key)) {
            why = stored.text ? "a number where a text belongs" : "a text where a number belongs";
        } else if (!stored.text) {
            const int value = Store().GetInt(stored.key);
            if (value < stored.lowest || value > stored.highest) {
                why = std::to_string(value) + ", outside " + std::to_string(stored.lowest) + " to " +
                      std::to_string(stored.highest);
            }
        }
        // An UndoCount of 10000 lies outside 0 to 9999, so it is deleted here and the next
        // SetUndoCount stores 3.
        if (why.empty()) continue;
        engine::Log::Error(std::string("Preference \"") + stored.key + "\" dropped: its value is " + why);
        Store().DeleteKey(stored.key);
    }
}

int PlayerInfo::GetHighScore() {
    highScore = Store().GetInt(kHighScore, 0);
    return highScore;
}

// Compares with the field, not the store, so GetHighScore has to load the stored record first. An
// equal or lower score writes nothing.
void PlayerInfo::SetHighScore(int setScore) {
    if (highScore >= setScore) return;
    highScore = setScore;
    Store().SetInt(kHighScore, highScore);
}

int PlayerInfo::GetUndoCount() { return GetCount(kUndoCount, "No Undo Count Key Found"); }
int PlayerInfo::GetBombCount() { return GetCount(kBombCount, "No Bomb Count Key Found"); }
void PlayerInfo::SetUndoCount(int count) { undoCount = SetCount(kUndoCount, count); }
void PlayerInfo::SetBombCount(int count) { bombCount = SetCount(kBombCount, count); }

// Without a stored goal the caller's own is returned and cached, but not stored; SaveScoreMark
// does that.
int PlayerInfo::GetScoreMark(int currentGoal) {
    scoreMark = Store().GetInt(kScoreMark, currentGoal);
    return scoreMark;
}

void PlayerInfo::SaveScoreMark(int setScore) {
    scoreMark = setScore;
    Store().SetInt(kScoreMark, scoreMark);
}

int PlayerInfo::GetScoreMarkCount() {
    scoreMarkCount = Store().GetInt(kScoreMarkCount, 0);
    return scoreMarkCount;
}

void PlayerInfo::SaveScoreMarkCount(int setCount) {
    scoreMarkCount = setCount;
    Store().SetInt(kScoreMarkCount, scoreMarkCount);
}

// Reading also writes: a missing key is stored as 0 first.
int PlayerInfo::GetSecondChance() {
    if (!Store().HasKey(kSecondChance)) Store().SetInt(kSecondChance, 0);
    return Store().GetInt(kSecondChance);
}

void PlayerInfo::SetSecondChance(int _isSecondChance) { Store().SetInt(kSecondChance, _isSecondChance); }

// Returns 1 only when the key is missing and no surviving key, damaged copy or game in progress
// points to earlier play. That call stores the key, so the next one finds it and returns 0.
int PlayerInfo::GetFirstOpen(bool gameInProgress) {
    const bool firstOpenLost = !Store().HasKey(kFirstOpen);
    if (!firstOpenLost || storeHeldKeys || storeWasDamaged || gameInProgress) {
        // The first launch writes the unlock flags with "FirstOpen": where that key or the store was
        // damaged, a missing flag was lost with it.
        if (firstOpenLost || storeWasDamaged) RestoreLostUnlocks();
        Store().SetInt(kFirstOpen, 0);
    } else {
        Store().SetInt(kFirstOpen, 1);
        Store().SetInt(kBombUnlocked, 0);
        Store().SetInt(kUndoUnlocked, 0);
    }
    return Store().GetInt(kFirstOpen);
}

// A returning player's unlock flag lost to damage reads as unlocked. The locks only pace a new player's
// first games, and two score goals in the life of the installation lift them, so a returning player most
// likely had both unlocked: locking them again would take away what was earned, while unlocking one early
// costs nothing the player paid for. Lost charges start again at a new player's three (SetCount).
void PlayerInfo::RestoreLostUnlocks() {
    for (const char* key : {kUndoUnlocked, kBombUnlocked}) {
        // A flag that survived is kept even when it is 0; only a missing one is set.
        if (Store().HasKey(key)) continue;
        engine::Log::Warning(std::string("Preference \"") + key +
                             "\" was lost; a returning player keeps it unlocked");
        Store().SetInt(key, 1);
    }
}

void PlayerInfo::SetFirstOpen(int isFirstOpen) { Store().SetInt(kFirstOpen, isFirstOpen); }

int PlayerInfo::GetBombUnlocked() { return Store().GetInt(kBombUnlocked); }
void PlayerInfo::SetBombUnlocked(int isUnlocked) { Store().SetInt(kBombUnlocked, isUnlocked); }
int PlayerInfo::GetUndoUnlocked() { return Store().GetInt(kUndoUnlocked); }
void PlayerInfo::SetUndoUnlocked(int isUnlocked) { Store().SetInt(kUndoUnlocked, isUnlocked); }

// Lets ApplyStored tell a choice never made, which takes the default silently, from an unknown
// name, which is logged.
bool PlayerInfo::CheckDiceTheme() { return Store().HasKey(kActiveDiceTheme); }
bool PlayerInfo::CheckBG() { return Store().HasKey(kActiveBG); }
std::string PlayerInfo::GetDiceTheme() { return Store().GetString(kActiveDiceTheme); }
std::string PlayerInfo::GetBG() { return Store().GetString(kActiveBG); }

// An unknown name throws before the assignment, leaving both the current theme and the stored one
// as they were.
void PlayerInfo::SetDiceTheme(const std::string& theme) {
    currentDiceTheme = ParseMember<PlayerDiceTheme>(theme);
    SaveDiceTheme();
}

void PlayerInfo::SetBG(const std::string& theme) {
    currentBG = ParseMember<PlayerBG>(theme);
    SaveBG();
}

// The name is stored rather than the number, so renaming a member would make older saves fall back
// to "Classic".
void PlayerInfo::SaveDiceTheme() {
    Store().SetString(kActiveDiceTheme, std::string(MemberName(currentDiceTheme)));
}
void PlayerInfo::SaveBG() { Store().SetString(kActiveBG, std::string(MemberName(currentBG))); }

void PlayerInfo::ApplyStoredDiceTheme() {
    ApplyStored<PlayerDiceTheme>(kActiveDiceTheme, GetDiceTheme(), CheckDiceTheme(), SetDiceTheme);
}

void PlayerInfo::ApplyStoredBG() { ApplyStored<PlayerBG>(kActiveBG, GetBG(), CheckBG(), SetBG); }

bool PlayerInfo::CheckMuteSFX() { return Store().HasKey(kMuteSFX); }
bool PlayerInfo::CheckMuteMusic() { return Store().HasKey(kMuteMusic); }
int PlayerInfo::GetMuteSFX() { return Store().GetInt(kMuteSFX); }
int PlayerInfo::GetMuteMusic() { return Store().GetInt(kMuteMusic); }

// The field is set first because SaveMuteSFX stores whatever the field holds.
void PlayerInfo::SetMuteSFX(int isMuted) {
    muteSFX = isMuted;
    SaveMuteSFX();
}

void PlayerInfo::SetMuteMusic(int isMuted) {
    muteMusic = isMuted;
    SaveMuteMusic();
}

void PlayerInfo::SaveMuteSFX() { Store().SetInt(kMuteSFX, muteSFX); }
void PlayerInfo::SaveMuteMusic() { Store().SetInt(kMuteMusic, muteMusic); }

int PlayerInfo::GetPieceAboveFinger() { return Store().GetInt(kPieceAboveFinger); }
void PlayerInfo::SetPieceAboveFinger(int isOn) { Store().SetInt(kPieceAboveFinger, isOn); }

}  // namespace dice
