/*
 * Plays the game at random, one action per call of Act. A showing advertisement is answered first;
 * otherwise an action is drawn by weight and carried out through the fixture and its runner. The
 * watch is told when a piece lands or a reward is earned, since it judges the game by those
 * reports. The actions draw from one seeded generator, so adding, removing or reordering draws
 * changes what a given seed plays. After a relaunch, Relaunched has to pass in the new network
 * before the next Act.
 */
#include "game/flow/RestlessPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "board/BackgroundTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "game/flow/FlowWatch.h"
#include "game/support/GameFixture.h"
#include "piece/PlayerControl.h"
#include "services/ScriptedAdNetwork.h"
#include "tools/Bot.h"
#include "tools/RunnerSteps.h"

namespace dice::testing {
namespace {

using engine::Vector2;

// How much more often than other buttons each is pressed: the ones that start or end a flow most.
const std::map<std::string_view, double> kButtonWeights{
    {"UndoBtn", 8},
    {"BombBtn", 8},
    {"secondChanceBtn", 10},
    {"scoreMarkUI", 5},
    {"scoreMarkAdBtn", 5},
    {"undoNoticeAdBtn", 4},
    {"bombNoticeAdBtn", 4},
    {"undoNoticeCloseBtn", 4},
    {"bombNoticeCloseBtn", 4},
    {"howToPlayTutOkBtn", 6},
    {"undoTutOkBtn", 6},
    {"bomberTutOkBtn", 6},
    {"newGameBtn", 6},
    {"resumeBtn", 6},
    {"SettingBtn", 4},
    {"CloseBtn(Setting)", 3},
    {"Resume", 3},
    {"Theme", 2},
    {"Restart", 0.3},
    {"RestartBtn", 1},
    {"GiveUpBtn", 1},
    {"HomeBtn", 1},
};
// A quit comes somewhere in this many frames of a launch, and now and then right after an action.
constexpr int kShortestLife = 20;
constexpr int kLongestLife = 2500;
// About one action in 50 is followed by a quit, whatever the frame.
constexpr double kQuitAfterAction = 0.02;
// Drops in a hundred: where the bot's planner would, anywhere the piece fits, and the rest anywhere at
// all (most of those miss).
constexpr int kPlannedDrops = 50;
// With the planned drops this covers 85 in a hundred, which leaves 15 for drops anywhere.
constexpr int kCarelessDrops = 35;
// The longest wait, in frames, for one turn of the piece to finish.
constexpr int kTurnFrames = 30;

std::string PointText(Vector2 point) { return engine::Mathf::PositionText(point.x, point.y); }

}  // namespace

RestlessPlayer::RestlessPlayer(GameFixture& fixture, FlowWatch& watch, std::uint32_t seed,
                               std::shared_ptr<ScriptedAdNetwork> network)
    : fixture_(fixture), watch_(watch), random_(seed), network_(std::move(network)) {
    quitAt_ = static_cast<std::uint64_t>(Between(kShortestLife, kLongestLife));
}

bool RestlessPlayer::Chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

// Both ends can be drawn: Between(0, 9) has ten outcomes.
int RestlessPlayer::Between(int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(random_);
}

void RestlessPlayer::Note(const std::string& what) {
    history_.push_back("launch " + std::to_string(watch_.launch()) + " frame " +
                       std::to_string(engine::Time::frameCount()) + ": " + what);
    while (history_.size() > kHistoryLength) history_.pop_front();
    // Every action as it happens, for replaying a seed.
    if (std::getenv("DICE_FLOW_TRACE")) std::printf("%s\n", history_.back().c_str());
}

std::string RestlessPlayer::History() const {
    std::string text;
    for (const std::string& line : history_) text += "  " + line + "\n";
    return text;
}

bool RestlessPlayer::WantsToQuit() {
    // Once the drawn frame is reached no chance is drawn. Before that, each call draws anew, so
    // asking more than once per action would raise the odds of quitting. A long action can run
    // past the drawn frame, since this is asked only between actions.
    return engine::Time::frameCount() >= quitAt_ || Chance(kQuitAfterAction);
}

void RestlessPlayer::Relaunched(std::shared_ptr<ScriptedAdNetwork> network) {
    network_ = std::move(network);
    quitAt_ = static_cast<std::uint64_t>(Between(kShortestLife, kLongestLife));
}

void RestlessPlayer::Act() {
    // An advertisement covers the game: it can only be watched, closed or waited out.
    if (network_->isShowing()) {
        AnswerAdvertisement();
        return;
    }
    // How often each action below is chosen: drops only while the piece rests, touches of the board's
    // dice mostly in the bomb phase.
    const bool bombPhase = GameController::instance && GameController::instance->InBombPhase();
    // The order must match the cases below. With a resting piece outside the bomb phase the
    // weights add up to 95, so a drop comes about 42 times in a hundred; a weight of 0 rules the
    // drop out, and DropPiece relies on that because it uses the control unchecked at its start.
    const double weights[] = {PieceRests() ? 40.0 : 0.0, 4, 30, bombPhase ? 30.0 : 6.0, 14, 1};
    switch (std::discrete_distribution<int>(std::begin(weights), std::end(weights))(random_)) {
        case 0:
            DropPiece();
            break;
        case 1:
            TurnPiece();
            break;
        case 2:
            TapButton();
            break;
        case 3:
            TouchBoard();
            break;
        case 4:
            Wait();
            break;
        default:
            ChangeAdLoads();
            break;
    }
}

void RestlessPlayer::AnswerAdvertisement() {
    // Of ten outcomes, three earn the reward and leave the advertisement open, three close it
    // unrewarded, three do both and one waits.
    const int choice = Between(0, 9);
    if (choice < 3) {
        Note("advertisement: earn");
        // The watch hears of a reward only when the network reports it as earned.
        if (network_->EarnReward()) watch_.AdRewardEarned();
    } else if (choice < 6) {
        Note("advertisement: close");
        network_->Close();
    } else if (choice < 9) {
        Note("advertisement: watch to the end");
        if (network_->EarnReward()) watch_.AdRewardEarned();
        network_->Close();
    } else {
        Wait();
        return;
    }
    // Gives the game a frame to react to the answer; the waiting branch has already run its own.
    fixture_.Frames(1);
}

bool RestlessPlayer::PieceRests() const {
    const PlayerControl* control = PlayerControl::instance.get();
    const GameController* game = GameController::instance.get();
    // An empty holder has nothing to drop, and outside a started game the piece is not in play.
    if (!control || !game || !game->isGameStarted || control->transform().childCount() == 0) return false;
    const auto* grabArea = control->gameObject().GetComponent<engine::CircleCollider2D>();
    // The piece can be grabbed only while its collider is on, and a drop begun during a move or a
    // turn would not start from rest.
    return grabArea && grabArea->enabled() && !control->isDiceMoving && !control->isRotating;
}

void RestlessPlayer::DropPiece() {
    // Held by Ref because the frames run below may destroy the control; it is tested again after
    // them.
    const engine::Ref<PlayerControl> control = PlayerControl::instance;
    const Bot::Piece piece = Bot::HolderPiece(control->transform());
    const int kind = Between(0, 99);
    std::optional<Bot::Move> move;
    if (kind < kPlannedDrops) {
        move = Bot::ChooseMove(Bot::BoardLevels(), piece);
    } else if (kind < kPlannedDrops + kCarelessDrops) {
        move = CarelessMove(piece);
    }
    if (!move) {
        // Tenths from -1.0 to 5.0, so a draw of 37 gives 3.7; this reaches beyond the tile
        // positions 0 to 4.
        const Vector2 anywhere{static_cast<float>(Between(-10, 50)) / 10,
                               static_cast<float>(Between(-10, 50)) / 10};
        // Only a pair is turned; for other pieces the number of turns is 0.
        move = Bot::Move{anywhere, piece.levels.size() == 2 ? Between(0, 3) : 0};
    }
    Note("drop at " + PointText(move->target) + " after " + std::to_string(move->taps) + " turns");
    for (int turn = 0; turn < move->taps && control; ++turn) {
        RunnerSteps::Rotate(fixture_.runner());
        // Waits for one turn to end before the next tap, but gives up after kTurnFrames so a turn
        // that never ends cannot hang the run.
        for (int frame = 0; frame < kTurnFrames && control && control->isRotating; ++frame)
            fixture_.Frames(1);
    }
    if (!control) return;
    std::vector<engine::Ref<engine::GameObject>> dice;
    // Remembered before the drop, because a landed die leaves the holder and could not be found
    // through it.
    for (engine::Transform* die : control->transform().children()) dice.emplace_back(&die->gameObject());
    RunnerSteps::Drop(fixture_.runner(), move->target);
    // Dice still in the holder mean the piece did not land, so there is nothing to report.
    if (!control || control->transform().childCount() > 0) return;
    std::vector<FlowWatch::Tile> tiles;
    for (const auto& die : dice) {
        // A die may be gone by now or hang under something other than a tile. It is then left out,
        // so the list can be shorter than the piece, or empty.
        const engine::Transform* parent = die ? die->transform().parent() : nullptr;
        const auto* tile = parent ? parent->gameObject().GetComponent<BackgroundTile>() : nullptr;
        if (tile) tiles.emplace_back(tile->column, tile->row);
    }
    watch_.PieceLanded(std::move(tiles));
}

// Any spot the piece fits, without a thought for groups: it fills the board, so games are lost and
// continued.
std::optional<Bot::Move> RestlessPlayer::CarelessMove(const Bot::Piece& piece) {
    const Bot::Levels levels = Bot::BoardLevels();
    std::vector<Bot::Move> fits;
    for (int x = 0; x < Bot::kSide; ++x) {
        for (int y = 0; y < Bot::kSide; ++y) {
            if (levels[x][y] != 0) continue;
            const Vector2 first{static_cast<float>(x), static_cast<float>(y)};
            if (piece.levels.size() != 2) {
                // Anything but a pair is dropped right on the free tile, without a turn.
                fits.push_back({first, 0});
                continue;
            }
            // The turn puts the first die where the pair's centre plus that turn's offset is.
            for (int turn = 0; turn < BotPlanner::kTurns; ++turn) {
                // The two dice lie on opposite sides of the centre. If the offset were (-0.5, 0),
                // a first die at (2, 1) would put the centre at (2.5, 1) and the second die at (3,
                // 1).
                const Vector2 centre = first - BotPlanner::kFirstDieOffset[turn];
                const Vector2 second = centre - BotPlanner::kFirstDieOffset[turn];
                // Rounded rather than cut off, since a float just under 3 would otherwise become
                // tile 2.
                const int sx = static_cast<int>(std::lround(second.x));
                const int sy = static_cast<int>(std::lround(second.y));
                // The range tests come first, so levels is never read outside the board.
                if (sx < 0 || sy < 0 || sx >= Bot::kSide || sy >= Bot::kSide || levels[sx][sy] != 0) continue;
                // The taps lead from the piece's present turn to the wanted one. With four turns,
                // going from 3 to 1 takes (1 - 3 + 4) % 4 = 2 taps; adding kTurns keeps the
                // remainder from going negative.
                fits.push_back({centre, (turn - piece.turn + BotPlanner::kTurns) % BotPlanner::kTurns});
            }
        }
    }
    // Must come before the draw, whose upper end would be -1 for an empty list.
    if (fits.empty()) return std::nullopt;
    return fits[static_cast<size_t>(Between(0, static_cast<int>(fits.size()) - 1))];
}

void RestlessPlayer::TurnPiece() {
    Note("tap the piece");
    RunnerSteps::Rotate(fixture_.runner());
}

void RestlessPlayer::TapButton() {
    std::vector<std::string> names;
    std::vector<double> weights;
    for (const auto& object : fixture_.scene().objects()) {
        // Whether a button is interactable is not asked, so disabled ones are tapped too.
        if (object->destroyPending() || !object->activeInHierarchy() ||
            !object->GetComponent<engine::Button>() || !object->GetComponent<engine::RectTransform>())
            continue;
        const auto weight = kButtonWeights.find(object->name());
        names.push_back(object->name());
        // Names and weights grow together, so a drawn index fits both. Unlisted buttons weigh 1:
        // beside UndoBtn at 8, such a button gets one tap in nine.
        weights.push_back(weight != kButtonWeights.end() ? weight->second : 1.0);
    }
    // With no weights the distribution would still return 0 and index an empty list.
    if (names.empty()) {
        Wait();
        return;
    }
    const std::string& name =
        names[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_)];
    Note("tap " + name);
    fixture_.Tap(name);
}

void RestlessPlayer::TouchBoard() {
    const Vector2 tile{static_cast<float>(Between(0, 4)), static_cast<float>(Between(0, 4))};
    Note("touch the board at " + PointText(tile));
    TouchWorld(tile);
}

void RestlessPlayer::TouchWorld(Vector2 world) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the tile has no screen position, so no touch is sent.
    if (!camera) return;
    const Vector2 screen = camera->WorldToScreenPoint(engine::Vector3(world)).xy();
    // Both phases use the same point, which makes it a tap and not a drag.
    fixture_.runner().Touch(engine::TouchPhase::Began, screen);
    fixture_.runner().Touch(engine::TouchPhase::Ended, screen);
}

// Mostly a moment, sometimes long enough for a flow to run its course.
void RestlessPlayer::Wait() {
    const int kind = Between(0, 9);
    // Half the waits last 1 to 4 frames, three in ten 5 to 30, and two in ten 31 to 120.
    const int frames = kind < 5 ? Between(1, 4) : kind < 8 ? Between(5, 30) : Between(31, 120);
    Note("wait " + std::to_string(frames) + " frames");
    fixture_.Frames(frames);
}

void RestlessPlayer::ChangeAdLoads() {
    using Outcome = ScriptedAdNetwork::LoadOutcome;
    const int choice = Between(0, 9);
    // Six in ten load, three fail and one stays pending, so flows also meet an advertisement that
    // never arrives.
    const Outcome outcome = choice < 6 ? Outcome::Loaded : choice < 9 ? Outcome::Failed : Outcome::Pending;
    Note(std::string("advertisements from now on ") + (outcome == Outcome::Loaded   ? "load"
                                                       : outcome == Outcome::Failed ? "fail to load"
                                                                                    : "never load"));
    network_->SetLoadOutcome(outcome);
}

}  // namespace dice::testing
