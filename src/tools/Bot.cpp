/*
 * Plays the game by looping in PlayGame: an ended game is answered through its panel, and
 * otherwise Step clears whatever overlay or menu is up, or plays one move. A move goes from the
 * live scene to plain levels, through BotPlanner, and back out as touches on the runner. Touches
 * and waits run frames, and a frame may reload the scene, so instances are fetched again or tested
 * through their Ref afterwards. The last drop and the placement to avoid are remembered between
 * moves to steer the undo power-up. RunBot repeats PlayGame and prints the results.
 */
#include "tools/Bot.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string_view>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "piece/HolderLayout.h"
#include "piece/PlayerControl.h"
#include "tools/RunnerSteps.h"

namespace dice {
namespace {

using engine::Vector2;

constexpr std::string_view kAdCardClose = "adCardCloseBtn";
// Controls that leave a lost game for the next one, tried in order.
constexpr std::array<std::string_view, 2> kNextGameControls{"GiveUp", "Restart"};
// Raycast probes per side of a button when its centre is covered by something else.
constexpr int kProbeSteps = 5;
// An unset reference counts as inactive, so callers need no null check of their own.
bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

// Judges a panel by the one button that GetComponentInChildren returns; if that one is not
// interactable the answer is null, even when the panel holds another.
engine::Button* UsableButtonIn(const engine::Ref<engine::GameObject>& panel) {
    if (!Active(panel)) return nullptr;
    engine::Button* button = panel->GetComponentInChildren<engine::Button>();
    return button && button->IsInteractable() ? button : nullptr;
}

// The end-game panel's control that leaves for the next game, found by its name.
engine::Button* NextGameButton(const GameController& game) {
    if (!Active(game.endGameUI)) return nullptr;
    // The whole panel is searched for the first name before the second is tried, so a usable
    // "GiveUp" wins wherever it sits in the tree.
    for (const std::string_view control : kNextGameControls) {
        std::vector<engine::Transform*> open{&game.endGameUI->transform()};
        while (!open.empty()) {
            engine::Transform* t = open.back();
            open.pop_back();
            auto* button = t->gameObject().GetComponent<engine::Button>();
            // The name only has to contain the control's text, case included, so "GiveUpBtn" would
            // match too. A button that is not interactable is passed over and the search goes on.
            if (button && button->IsInteractable() &&
                t->gameObject().name().find(control) != std::string::npos) {
                return button;
            }
            // Children go on top of the stack, so the search runs depth first and the last sibling
            // is visited first.
            open.insert(open.end(), t->children().begin(), t->children().end());
        }
    }
    return nullptr;
}

}  // namespace

// Board::instance must exist. Only occupied tiles get a level: an occupied tile with tileLevel 0
// is stored as 1, while a free or missing tile is stored as 0.
Bot::Levels Bot::BoardLevels() {
    Bot::Levels levels{};
    const Board& board = *Board::instance;
    for (int x = 0; x < Bot::kSide; ++x) {
        for (int y = 0; y < Bot::kSide; ++y) {
            const BackgroundTile* tile = board.TileAt(x, y);
            // A taken tile whose level is unknown still blocks the spot.
            levels[x][y] = tile && tile->isOccupied ? std::max(tile->tileLevel, 1) : 0;
        }
    }
    return levels;
}

// Reads levels in child order, as BotPlanner::Piece requires; a child without a Dice component
// counts as level 0.
Bot::Piece Bot::HolderPiece(const engine::Transform& holder) {
    Bot::Piece piece;
    for (const engine::Transform* die : holder.children()) {
        const Dice* dice = die->gameObject().GetComponent<Dice>();
        piece.levels.push_back(dice ? dice->level : 0);
    }
    if (piece.levels.size() == 2) {
        const Vector2 first = holder.GetChild(0)->localPosition().xy();
        for (int turn = 0; turn < BotPlanner::kTurns; ++turn) {
            // The squared limit of 1e-4 allows the die to lie up to 0.01 units from the listed
            // offset. A first die at (0, kPairHalfSpan) gives turn 1; when no offset matches, the
            // turn stays 0.
            if (Vector2::SqrDistance(first, BotPlanner::kFirstDieOffset[turn]) < 1e-4f) piece.turn = turn;
        }
    }
    return piece;
}

std::optional<Bot::GameResult> Bot::PlayGame() {
    GameResult result;
    const uint64_t firstFrame = engine::Time::frameCount();
    uint64_t lastProgress = firstFrame;
    for (;;) {
        const engine::Ref<GameController> game = GameController::instance;
        // The panel counts as open only at full scale; until then the loop keeps going through
        // Step.
        if (game && game->IsGameEnded() && Active(game->endGameUI) &&
            game->endGameUI->transform().localScale() == engine::Vector3::one()) {
            // The score is read before the tap, because the tap leads to a scene reload that
            // replaces this controller.
            result.score = game->GetScore();
            engine::Button* next = NextGameButton(*game);
            if (!next || !Tap(*next)) return std::nullopt;
            // The next game has begun once the reloaded scene's controller has started it.
            const bool nextGame = WaitUntil(
                [&] { return !game && GameController::instance && GameController::instance->isGameStarted; });
            if (!nextGame) return std::nullopt;
            // The count runs from the call to the start of the next game, so menus, panels and the
            // reload are included.
            result.frames = static_cast<int64_t>(engine::Time::frameCount() - firstFrame);
            return result;
        }
        switch (Step(result)) {
            case Progress::Moved:
                lastProgress = engine::Time::frameCount();
                break;
            case Progress::Waited:
                // Step may return Waited without running a frame; this one keeps the frame count
                // moving, so the stuck check below can eventually end the loop.
                WaitFrames(1);
                break;
            case Progress::Stuck:
                return std::nullopt;
        }
        if (engine::Time::frameCount() - lastProgress > kStuckFrames) return std::nullopt;
    }
}

// Handles one thing per call, in order of what blocks input: tutorials, the advertisement card,
// the goal panel, the menu, and only then play. A usable button that no touch can reach is Stuck
// rather than Waited, since PlayGame then gives up at once.
Bot::Progress Bot::Step(GameResult& result) {
    GameController* game = GameController::instance.get();
    if (!game || !Board::instance || !PlayerControl::instance) return Progress::Waited;
    for (const auto* tutorial : {&game->howToPlayTut, &game->undoTut, &game->bomberTut}) {
        if (engine::Button* close = UsableButtonIn(*tutorial))
            return Tap(*close) ? Progress::Moved : Progress::Stuck;
    }
    // The game's own advertisement card, over everything else.
    if (engine::Button* close = UsableButtonIn(runner_.scene().Find(kAdCardClose)))
        return Tap(*close) ? Progress::Moved : Progress::Stuck;
    // The goal panel offers to close once its reward shows, and not while it folds away.
    if (Active(game->scoreMarkUI)) {
        auto* close = game->scoreMarkUI->GetComponent<engine::Button>();
        if (!close || !close->IsInteractable()) return Progress::Waited;
        return Tap(*close) ? Progress::Moved : Progress::Stuck;
    }
    if (Active(game->mainMenu) && !game->isGameStarted) {
        engine::Button* newGame =
            game->newGameBtn ? game->newGameBtn->GetComponent<engine::Button>() : nullptr;
        if (newGame && newGame->IsInteractable()) return Tap(*newGame) ? Progress::Moved : Progress::Stuck;
        return Progress::Waited;
    }
    if (!PieceReady()) return Progress::Waited;
    if (UsePowerUp(result)) return Progress::Moved;
    // PlayMove reads the board and piece afresh, because UsePowerUp may have run a frame before
    // declining.
    return PlayMove(result) ? Progress::Moved : Progress::Waited;
}

// The controller, the holder and the board must exist at the call. The child count matters because
// the holder is empty between a drop that landed and the arrival of the next piece.
bool Bot::PieceReady() const {
    const GameController& game = *GameController::instance;
    const PlayerControl& control = *PlayerControl::instance;
    const auto* grabArea = control.gameObject().GetComponent<engine::CircleCollider2D>();
    return GameController::IsInputEnabled && game.isGameStarted && !game.isSpawningPlayDice &&
           !Board::instance->isMerging && control.transform().childCount() > 0 && grabArea &&
           grabArea->enabled() && !control.isDiceMoving && !control.isRotating;
}

// Returning false is not final: Step reports Waited and a later call plans again from the board
// and the turn as they are then, so taps already made are taken into account.
bool Bot::PlayMove(GameResult& result) {
    const engine::Ref<PlayerControl> control = PlayerControl::instance;
    const Piece piece = HolderPiece(control->transform());
    const std::optional<Move> move = BestMove(BoardLevels(), piece);
    if (!move) return false;
    for (int tap = 0; tap < move->taps; ++tap) {
        RunnerSteps::Rotate(runner_);
        // The wait also ends when the holder is destroyed, for instance by a reload; the second
        // test of control tells that apart from a finished turn.
        if (!WaitUntil([&] { return !control || (!control->isRotating && PieceReady()); }) || !control)
            return false;
    }
    RunnerSteps::Drop(runner_, move->target);
    // A drop that took hands the dice to the tiles at once; one that missed glides back.
    if (!control || control->transform().childCount() > 0) return false;
    ++result.moves;
    // The piece was read before the taps, so they are added here: turn 3 with 2 taps lands as (3 +
    // 2) % 4 = 1. A single die is stored with turn 0, which keeps placements comparable.
    lastDrop_ = Placement{move->target,
                          piece.levels.size() == 2 ? (piece.turn + move->taps) % BotPlanner::kTurns : 0};
    // avoid_ is set only by an undo, so a value here means this drop replaces one taken back. It
    // has to be read before the reset below.
    lastDropRetried_ = avoid_.has_value();
    avoid_.reset();
    return true;
}

std::optional<Bot::Move> Bot::BestMove(const Levels& levels, const Piece& piece) const {
    const std::optional<Move> other = ChooseMove(levels, piece, avoid_);
    if (!avoid_ || (other && other->value >= kCompletedGroupValue)) return other;
    // The placement taken back is made again when it is the only one left or the only one that
    // completes a group.
    const std::optional<Move> any = ChooseMove(levels, piece);
    // With a best alternative worth 40, an avoided placement worth 1200 is chosen because it
    // completes a group, but one worth 60 is not.
    return !other || (any && any->value >= kCompletedGroupValue) ? any : other;
}

bool Bot::UsePowerUp(GameResult& result) {
    const Levels levels = BoardLevels();
    int free = 0;
    for (const auto& column : levels) free += static_cast<int>(std::count(column.begin(), column.end(), 0));
    // Four free tiles end the check here; three or fewer let it go on.
    if (free > kNearlyFullFreeTiles) return false;
    const Piece piece = HolderPiece(PlayerControl::instance->transform());
    const std::optional<Move> best = BestMove(levels, piece);
    if (best && best->value >= kCompletedGroupValue) return false;
    // The buttons' rule runs before the routines of a frame: one frame lets it see the piece at rest.
    WaitFrames(1);
    if (!GameController::instance || !PieceReady()) return false;
    const GameController& game = *GameController::instance;
    // Undo is tried before the bomb, and needs a remembered drop that was not itself made in place
    // of an undone one.
    if (lastDrop_ && !lastDropRetried_ && PlayerInfo::GetUndoUnlocked() == 1 &&
        PlayerInfo::GetUndoCount() > 0 && game.UndoBtn && game.UndoBtn->IsInteractable()) {
        // Copied first, because UseUndo clears lastDrop_; the copy becomes the placement that the
        // next BestMove steers clear of.
        const Placement undone = *lastDrop_;
        if (!UseUndo()) return false;
        ++result.undos;
        avoid_ = undone;
        return true;
    }
    if (PlayerInfo::GetBombUnlocked() != 1 || PlayerInfo::GetBombCount() < 1 || !game.BombBtn ||
        !game.BombBtn->IsInteractable())
        return false;
    const std::optional<Vector2> target = ChooseBombTarget(levels, piece);
    if (!target || !UseBomb(*target)) return false;
    ++result.bombs;
    return true;
}

bool Bot::UseUndo() {
    if (!Tap(*GameController::instance->UndoBtn)) return false;
    // Forgetting the drop means another undo has to wait until a new piece has landed.
    lastDrop_.reset();
    // The board and the piece come back over the next two ends of frame.
    WaitFrames(3);
    return true;
}

bool Bot::UseBomb(Vector2 die) {
    const engine::Ref<GameController> game = GameController::instance;
    if (!Tap(*game->BombBtn) || !WaitUntil([&] { return !game || game->InBombPhase(); }) || !game)
        return false;
    // Looked up after the wait, since the frames run there may have replaced the camera.
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const Vector2 screen = camera->WorldToScreenPoint(engine::Vector3(die)).xy();
    runner_.Touch(engine::TouchPhase::Began, screen);
    runner_.Touch(engine::TouchPhase::Ended, screen);
    // The bomb changes the board after the last drop, so that drop is no longer a candidate for
    // undo, whether or not the wait below succeeds.
    lastDrop_.reset();
    // The explosion ends the phase; a die that was not hit leaves it to the button.
    if (WaitUntil([&] { return !game || (!game->InBombPhase() && !game->IsDestroyingDie()); })) return true;
    return false;
}

bool Bot::Tap(engine::Button& button) {
    engine::EventSystem* events = engine::EventSystem::current();
    const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
    if (!events || !rect) return false;
    const engine::Rect area = rect->screenRect();
    // The centre first; where a child covers it (a caption is no raycast target, but an icon may be),
    // probe a grid over the button for a point that reaches it.
    std::vector<Vector2> probes{area.center()};
    for (int i = 0; i < kProbeSteps; ++i) {
        for (int j = 0; j < kProbeSteps; ++j) {
            // Probes sit at cell centres, at 0.1, 0.3, 0.5, 0.7 and 0.9 of each side, so none
            // falls on the button's edge.
            const float u = (static_cast<float>(i) + 0.5f) / kProbeSteps;
            const float v = (static_cast<float>(j) + 0.5f) / kProbeSteps;
            probes.push_back({area.x + area.width * u, area.y + area.height * v});
        }
    }
    for (const Vector2 probe : probes) {
        engine::Graphic* hit = events->Raycast(probe);
        // The hit graphic may be a child of the button; what counts is that the event system
        // resolves it to this very button.
        if (!hit || engine::EventSystem::ButtonOf(hit->gameObject()) != &button) continue;
        runner_.Touch(engine::TouchPhase::Began, probe);
        runner_.Touch(engine::TouchPhase::Ended, probe);
        // Nothing touches the button after the tap, because the frames it runs may have destroyed
        // it.
        return true;
    }
    return false;
}

void Bot::WaitFrames(int count) { runner_.RunFrames(count); }

// The condition is tested before the first frame, so one that already holds costs no frames, and
// once more after the last.
bool Bot::WaitUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < kStuckFrames; ++frame) {
        if (done()) return true;
        WaitFrames(1);
    }
    return done();
}

int RunBot(engine::HeadlessRunner& runner, int games, std::ostream& out) {
    Bot bot(runner);
    Bot::GameResult total;
    const auto started = std::chrono::steady_clock::now();
    int played = 0;
    int code = 0;
    for (int i = 1; i <= games; ++i) {
        // The capture then holds this game's lines only, so its errors can be counted.
        engine::Log::ClearCapture();
        const std::optional<Bot::GameResult> game = bot.PlayGame();
        if (!game) {
            out << "game " << i << ": stuck, no progress in " << Bot::kStuckFrames << " frames\n";
            // A stuck game ends the run; the totals below then cover the finished games alone.
            code = 1;
            break;
        }
        ++played;
        total.score += game->score;
        total.moves += game->moves;
        total.frames += game->frames;
        total.undos += game->undos;
        total.bombs += game->bombs;
        out << "game " << i << ": score " << game->score << ", moves " << game->moves << ", frames "
            << game->frames;
        if (const int errors = engine::Log::Count(engine::Log::Level::Error)) out << ", errors " << errors;
        out << "\n";
        if (game->undos || game->bombs)
            out << "game " << i << " power-ups: undos " << game->undos << ", bombs " << game->bombs << "\n";
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "total: games " << played << ", score " << total.score << ", moves " << total.moves << ", frames "
        << total.frames << "\n";
    out << "power-ups used: undos " << total.undos << ", bombs " << total.bombs << "\n";
    // The elapsed time includes a game that got stuck, though it is not among those played. A zero
    // duration prints 0 instead of dividing by it.
    out << "games per second: " << (seconds > 0 ? played / seconds : 0.0) << "\n";
    return code;
}

int RunBot(engine::HeadlessRunner& runner, int games) { return RunBot(runner, games, std::cout); }

}  // namespace dice
