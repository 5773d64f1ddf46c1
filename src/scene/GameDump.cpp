/*
 * Turns the running game's state into JSON sections for the engine's state dump. RegisterGameDump
 * hands over functions, not values, so the state is read when a dump is taken. DumpGameState joins
 * the results of small helpers that read the board, the game controller, the scene and the
 * storage. The helpers test for what may not exist yet, so a dump can be taken before the game is
 * fully built. The JSON type keeps keys in the order they are added, so the order of the
 * statements is the order of the output.
 */
#include "scene/GameDump.h"

#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/StateDump.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "powerups/DestroyableDice.h"
#include "scene/GameStorage.h"
#include "scene/PresentationDump.h"
#include "scene/RewardDump.h"

namespace dice {
namespace {

using nlohmann::ordered_json;

ordered_json Point(const engine::Vector3& v) { return ordered_json::array({v.x, v.y, v.z}); }

ordered_json Tiles() {
    ordered_json tiles = ordered_json::object();
    if (!Board::instance) return tiles;
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (!tile) continue;
            const engine::GameObject* lender = tile->finalTile.get();
            // Assigning by name lets a later tile replace an earlier one of the same name, so tile
            // names must be unique for all of them to appear.
            tiles[tile->gameObject().name()] = {
                {"level", tile->tileLevel},
                {"occupied", tile->isOccupied},
                {"children", tile->transform().childCount()},
                {"finalTile", lender ? ordered_json(lender->name()) : ordered_json(nullptr)},
                {"merging", tile->isMerging},
            };
        }
    }
    return tiles;
}

ordered_json HolderDice(const GameController& game) {
    ordered_json dice = ordered_json::array();
    if (!game.playDicePos) return dice;
    for (const engine::Transform* die : game.playDicePos->transform().children()) {
        // A child without a Dice still gets an entry, with level 0, so the array keeps step with
        // the holder's children.
        const Dice* component = die->gameObject().GetComponent<Dice>();
        dice.push_back(
            {{"level", component ? component->level : 0}, {"localPosition", Point(die->localPosition())}});
    }
    return dice;
}

ordered_json Flags(const GameController& game) {
    // IsInputEnabled is an object that also knows who holds the input; the cast reduces it to a
    // plain true or false.
    return {
        {"isGameStarting", game.isGameStarting},
        {"isMidGame", game.isMidGame},
        {"isSpawningPlayDice", game.isSpawningPlayDice},
        {"isGameEnded", game.IsGameEnded()},
        {"isGameStarted", game.isGameStarted},
        {"IsInputEnabled", static_cast<bool>(GameController::IsInputEnabled)},
    };
}

// False for an unset panel, and also for one that is itself on but lies under a parent that is
// off.
bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

// Looks only at direct children of board tiles, so a die in the holder is not counted.
int DestroyableDiceCount() {
    int count = 0;
    if (!Board::instance) return count;
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (!tile) continue;
            for (const engine::Transform* die : tile->transform().children()) {
                if (die->gameObject().GetComponent<DestroyableDice>()) ++count;
            }
        }
    }
    return count;
}

ordered_json PowerUps(const GameController& game) {
    return {
        {"bombPhase", game.InBombPhase()},           {"destroyingDie", game.IsDestroyingDie()},
        {"destroyableDice", DestroyableDiceCount()}, {"undoNotice", Shown(game.undoNotice)},
        {"bombNotice", Shown(game.bombNotice)},      {"abilityLockedUI", Shown(game.abilityLockedUI)},
        {"undoCount", PlayerInfo::undoCount},        {"bombCount", PlayerInfo::bombCount},
    };
}

// Names are not unique in general; the first object of a name speaks for it, as in the engine's dump.
template <class T, class Value>
ordered_json ByName(const engine::Scene& scene, Value value) {
    ordered_json entries = ordered_json::object();
    for (const auto& object : scene.objects()) {
        // An object about to be destroyed is passed over, so it cannot take the name from a live
        // one created after it.
        if (object->destroyPending() || entries.contains(object->name())) continue;
        // A name is taken only once an object with the wanted component is found. If a plain
        // object and then a label share a name, the label still gets the entry.
        if (const T* component = object->GetComponent<T>()) entries[object->name()] = value(*component);
    }
    return entries;
}

// The store keeps no types apart from its values: a key whose integer reading does not depend on the
// default holds an integer.
ordered_json Preferences() {
    ordered_json values = ordered_json::object();
    const engine::PreferenceStore* store = GameStorage::preferences();
    if (!store) return values;
    for (const std::string& key : store->Keys()) {
        // A key holding 7 reads as 7 with both defaults and is written as a number. One with no
        // integer reading gives back 0 and then 1, so it is written as a string.
        const bool isInt = store->GetInt(key, 0) == store->GetInt(key, 1);
        values[key] = isInt ? ordered_json(store->GetInt(key)) : ordered_json(store->GetString(key));
    }
    return values;
}

ordered_json Storage(const engine::Scene& scene) {
    // An unbound directory or an absent notice reads as false, so both keys are present in every
    // dump.
    const engine::DataDirectory* data = GameStorage::directory();
    const engine::GameObject* notice = scene.Find("storageNoticeUI");
    return {{"storesFailing", data && data->storesFailing()},
            {"noticeShown", notice && notice->activeInHierarchy()}};
}

}  // namespace

ordered_json DumpPraise() {
    const GameController* game = GameController::instance.get();
    const engine::Text* label = game ? game->comboScoreTxt.get() : nullptr;
    if (!label) return nullptr;
    // The points line is the label's first child. If that child or its text is missing, only
    // "points" is null; without the label the whole section is.
    const engine::Transform* pointsChild = label->transform().GetChild(0);
    const engine::Text* points =
        pointsChild ? pointsChild->gameObject().GetComponent<engine::Text>() : nullptr;
    return {{"text", label->text},
            {"points", points ? ordered_json(points->text) : ordered_json(nullptr)},
            {"visible", label->gameObject().activeInHierarchy()}};
}

ordered_json DumpGameState(const engine::Scene& scene) {
    ordered_json state;
    state["tiles"] = Tiles();
    if (const GameController* game = GameController::instance.get()) {
        state["holder"] = HolderDice(*game);
        state["score"] = game->GetScore();
        state["lerpScore"] = game->GetLerpScore();
        state["scoreMark"] = game->scoreMark;
        state["scoreMarkCount"] = game->scoreMarkCount;
        state["lastMarkGoal"] = game->GetLastMarkGoal();
        state["flags"] = Flags(*game);
        state["powerUps"] = PowerUps(*game);
    }
    if (Board::instance) state["boardMerging"] = Board::instance->isMerging;
    // Repeated outside "flags" because it is static: it can be read even when there is no game
    // controller and that block is left out.
    state["IsInputEnabled"] = static_cast<bool>(GameController::IsInputEnabled);
    state["inputHolds"] = GameController::IsInputEnabled.HoldNames();
    state["texts"] = ByName<engine::Text>(scene, [](const engine::Text& text) { return text.text; });
    state["buttons"] =
        ByName<engine::Button>(scene, [](const engine::Button& button) { return button.interactable(); });
    state["preferences"] = Preferences();
    state["storage"] = Storage(scene);
    return state;
}

void RegisterGameDump(engine::StateDump& dump) {
    dump.AddSection("praise", &DumpPraise);
    // The scene is asked for at each dump, not at registration. The function refers back to the
    // dump it is registered with, so that object must stay where it is.
    dump.AddSection("game", [&dump] { return DumpGameState(dump.scene()); });
    dump.AddSection("presentation", &DumpPresentation);
    dump.AddSection("rewards", &DumpRewards);
}

}  // namespace dice
