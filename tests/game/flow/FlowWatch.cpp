#include "game/flow/FlowWatch.h"

#include <algorithm>
#include <string_view>

#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "game/GameController.h"
#include "game/flow/FlowState.h"
#include "game/support/GameFixture.h"
#include "powerups/DestroyableDice.h"
#include "presentation/ParticleSystemAutoDestroy.h"
#include "services/AdManager.h"

namespace dice::testing {
namespace {

using Cause = ChargeLedger::Cause;

// Game seconds: a destruction's bomb wobbles 0.5 s and the continue's 0.6 s; break particles live 0.6 s.
constexpr float kBombLifetime = 2;
constexpr float kEffectLifetime = 5;
// A finished effect is removed by its own update, a frame after it ends at the latest.
constexpr int kFinishedEffectFrames = 2;
// A resume has its board and piece back two frames after the press.
constexpr uint64_t kResumeFrames = 600;
// The controls that throw the game away: it is not to be resumed after them.
constexpr std::string_view kDiscardingControls[] = {"Restart", "RestartBtn", "GiveUpBtn"};

engine::Button* ButtonOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<engine::Button>() : nullptr;
}

std::string TileText(const FlowWatch::Tile& tile) {
    return "(" + std::to_string(tile.first) + ", " + std::to_string(tile.second) + ")";
}

}  // namespace

FlowWatch::FlowWatch(GameFixture& fixture) : fixture_(fixture) {}

void FlowWatch::Attach() {
    fixture_.runner().SetFrameListener([this] { CheckFrame(); });
}

void FlowWatch::Relaunched() {
    ++launch_;
    hooked_ = nullptr;
    undoClicked_ = false;
    wasDestroying_ = false;
    wasAnnouncing_ = false;
    resume_.reset();
    lastDrop_.reset();
    undone_.reset();
    bombs_.clear();
    effects_.clear();
    if (chargesStarted_ && ChargesStored()) {
        const Charges stored = StoredCharges();
        if (stored != ledger_.last())
            Fail("the charges at the quit were " + ledger_.last().Text() + ", after the relaunch " +
                 stored.Text());
        ledger_.Start(stored);
    }
    Attach();
}

void FlowWatch::PieceLanded(std::vector<Tile> tiles) {
    lastDrop_ = std::move(tiles);
    expectation_.PieceLanded();
    ++events_["a piece landed"];
}

void FlowWatch::AdRewardEarned() {
    switch (AdManager::rewardType) {
        case AdManager::RewardType::Undo:
            ledger_.Allow(Cause::AdReward, {{1, 0}}, "an Undo advertisement");
            break;
        case AdManager::RewardType::Bomb:
            ledger_.Allow(Cause::AdReward, {{0, 1}}, "a Bomb advertisement");
            break;
        case AdManager::RewardType::UndoX2:
            ledger_.Allow(Cause::AdReward, {{2, 0}}, "a doubling Undo advertisement");
            break;
        case AdManager::RewardType::BombX2:
            ledger_.Allow(Cause::AdReward, {{0, 2}}, "a doubling Bomb advertisement");
            break;
        case AdManager::RewardType::SecondChance:
            break;
    }
}

void FlowWatch::Fail(const std::string& what) {
    if (!fault_)
        fault_ = "launch " + std::to_string(launch_) + ", frame " +
                 std::to_string(engine::Time::frameCount()) + ": " + what;
}

// The ages of the objects found now, carried over from the last frame by handle.
void FlowWatch::Age(std::vector<Aged>& aged, const std::vector<engine::GameObject*>& found) {
    std::vector<Aged> next;
    for (engine::GameObject* object : found) {
        auto known = std::find_if(aged.begin(), aged.end(),
                                  [object](const Aged& a) { return a.object.get() == object; });
        Aged entry = known != aged.end() ? *known : Aged{object};
        entry.age += engine::Time::deltaTime();
        next.push_back(entry);
    }
    aged = std::move(next);
}

void FlowWatch::CheckFrame() {
    ++frames_;
    GameController* game = GameController::instance.get();
    if (fault_ || !game || !Board::instance) return;
    if (hooked_.get() != game) Hook(*game);
    CheckInput(*game);
    CheckDice(*game);
    CheckUndonePiece(*game);
    CheckLeftovers(*game);
    CheckCharges(*game);
    if (game->GetScore() < 0 || game->GetLerpScore() < 0)
        Fail("the score is below zero: " + std::to_string(game->GetScore()));
    CheckResume(*game);
    FollowNewGame(*game);
    FollowSettled(*game);
}

// Each scene load has its own controls; what they are pressed for is read from their clicks, however
// the press reached them.
void FlowWatch::Hook(GameController& game) {
    hooked_ = &game;
    if (engine::Button* undo = game.UndoBtn.get())
        undo->onClick().AddListener([this] { undoClicked_ = true; });
    if (engine::Button* resume = ButtonOf(game.resumeBtn)) {
        resume->onClick().AddListener([this] {
            resume_ = PendingResume{expectation_.Acceptable(), ledger_.ExpectedAfterResume(),
                                    ledger_.paidSinceSettled(), engine::Time::frameCount()};
        });
    }
    for (const auto& object : fixture_.scene().objects()) {
        auto* button = object->GetComponent<engine::Button>();
        if (!button || std::find(std::begin(kDiscardingControls), std::end(kDiscardingControls),
                                 object->name()) == std::end(kDiscardingControls))
            continue;
        button->onClick().AddListener([this] {
            // The scene reloads at the next frame; until then the old game is no longer one to resume.
            discarded_ = hooked_;
            expectation_.Discarded();
        });
    }
}

void FlowWatch::CheckInput(GameController& game) {
    if (game.InBombPhase() && static_cast<bool>(GameController::IsInputEnabled))
        Fail("the bomb phase is on with input on");
}

void FlowWatch::CheckDice(const GameController& game) {
    if (!game.InBombPhase()) {
        for (const auto& object : fixture_.scene().objects()) {
            if (!object->destroyPending() && object->GetComponent<DestroyableDice>()) {
                Fail("a die is pickable (DestroyableDice) outside the bomb phase");
                return;
            }
        }
    }
    if (const engine::GameObject* die = DieOffItsTile()) {
        const engine::Vector3 at = die->transform().position();
        Fail("a die stands off its tile at " + engine::Mathf::PositionText(at.x, at.y) +
             " with nothing moving it (held by tile " + die->transform().parent()->gameObject().name() + ")");
    }
    const DiceByTile dice = BoardDiceByTile();
    for (int x = 0; x < kBoardSide; ++x) {
        for (int y = 0; y < kBoardSide; ++y) {
            const std::vector<engine::GameObject*>& here =
                dice[static_cast<size_t>(x)][static_cast<size_t>(y)];
            if (here.size() < 2) continue;
            std::string which;
            for (const engine::GameObject* die : here) {
                which += (which.empty() ? "" : ", ") + std::string("level ") +
                         std::to_string(die->GetComponent<Dice>()->level) + " held by tile " +
                         die->transform().parent()->gameObject().name();
            }
            Fail("two dice stand on tile " + TileText({x, y}) + " with no merge there (" + which + ")");
        }
    }
}

// An Undo puts the last drop's piece back in the holder and its tiles are free again: until that piece
// leaves the holder, nothing may bring its dice back onto those tiles.
void FlowWatch::CheckUndonePiece(const GameController& game) {
    if (!undone_ || !game.playDicePos) return;
    std::vector<engine::Ref<engine::GameObject>> piece;
    for (const engine::Transform* die : game.playDicePos->transform().children()) {
        if (!die->gameObject().destroyPending()) piece.emplace_back(&die->gameObject());
    }
    if (undone_->dice.empty()) {
        undone_->dice = piece;
        if (piece.empty()) undone_.reset();
        return;
    }
    if (piece != undone_->dice) {
        undone_.reset();
        return;
    }
    const DiceByTile dice = BoardDiceByTile();
    for (const Tile& tile : undone_->tiles) {
        if (!dice[static_cast<size_t>(tile.first)][static_cast<size_t>(tile.second)].empty())
            Fail("the piece Undo took back is in the holder and its die is on the board at " +
                 TileText(tile));
    }
}

void FlowWatch::CheckLeftovers(GameController& game) {
    Age(bombs_, LiveObjectsNamed(fixture_.scene(), "Bomb"));
    for (const Aged& bomb : bombs_) {
        if (bomb.age > kBombLifetime)
            Fail(std::string("a bomb is still in the scene ") + std::to_string(kBombLifetime) +
                 " s after it appeared" + (game.IsDestroyingDie() ? "" : ", with no die being blown up"));
    }
    std::vector<engine::GameObject*> found;
    for (const auto& object : fixture_.scene().objects()) {
        if (!object->destroyPending() && object->GetComponent<ParticleSystemAutoDestroy>())
            found.push_back(object.get());
    }
    Age(effects_, found);
    for (Aged& effect : effects_) {
        const auto* particles = effect.object->GetComponent<engine::ParticleSystem>();
        effect.deadFrames = particles && !particles->IsAlive() ? effect.deadFrames + 1 : 0;
        if (effect.deadFrames >= kFinishedEffectFrames)
            Fail("a finished particle effect is left in the scene");
        if (effect.age > kEffectLifetime)
            Fail("a particle effect still plays " + std::to_string(kEffectLifetime) + " s after it started");
    }
}

void FlowWatch::CheckCharges(GameController& game) {
    if (!ChargesStored()) return;
    const Charges now = StoredCharges();
    if (!chargesStarted_) {
        ledger_.Start(now);
        ledger_.MarkSettled();
        chargesStarted_ = true;
        return;
    }
    if (undoClicked_) ledger_.Allow(Cause::UndoUsed, {{-1, 0}}, "an Undo used");
    std::vector<Cause> used;
    if (const std::optional<std::string> fault = ledger_.Account(now, used)) Fail(*fault);
    for (const Cause cause : used) {
        if (cause != Cause::AdReward)
            Happened(cause == Cause::UndoUsed     ? "an Undo used"
                     : cause == Cause::DieBlownUp ? "a die blown up"
                                                  : "a goal's free charge");
    }
    if (std::find(used.begin(), used.end(), Cause::UndoUsed) != used.end()) {
        if (lastDrop_) undone_ = UndonePiece{*lastDrop_, {}};
        lastDrop_.reset();
        // The drop taken back may have been made before a relaunch: its undo snapshot outlives it.
        if (expectation_.Undone()) ledger_.MarkSettled();
    }
    ledger_.Withdraw(Cause::UndoUsed);
    undoClicked_ = false;
    // Allowed from the frame after each begins, until it ends: the charge goes at its end.
    const bool destroying = game.IsDestroyingDie();
    if (destroying && !wasDestroying_) ledger_.Allow(Cause::DieBlownUp, {{0, -1}}, "a die blown up");
    if (!destroying) ledger_.Withdraw(Cause::DieBlownUp);
    wasDestroying_ = destroying;
    const bool announcing = game.scoreMarks().IsAnnouncing();
    if (announcing && !wasAnnouncing_)
        ledger_.Allow(Cause::GoalReward, {{1, 0}, {0, 1}}, "a goal's free charge");
    if (!announcing) ledger_.Withdraw(Cause::GoalReward);
    wasAnnouncing_ = announcing;
}

void FlowWatch::CheckResume(GameController& game) {
    if (!resume_) return;
    if (!game.isGameStarted || !AtRest(game)) {
        if (engine::Time::frameCount() - resume_->askedAt > kResumeFrames)
            Fail("the resumed game never came to rest");
        return;
    }
    const PendingResume resume = *resume_;
    resume_.reset();
    if (!resume.acceptable.empty()) ++resumesChecked_;
    if (const std::optional<std::string> fault = expectation_.Resumed(MomentNow(game), resume.acceptable)) {
        Fail(*fault);
        return;
    }
    if (resume.acceptable.empty()) return;
    const Charges stored = StoredCharges();
    if (stored == resume.charges) return;
    std::string paid;
    for (const std::string& what : resume.paid) paid += (paid.empty() ? "" : ", ") + what;
    Fail("the resumed game shows charges " + stored.Text() + " where its settled moment had " +
         resume.charges.Text() + (paid.empty() ? "" : " (paid for since it settled: " + paid + ")"));
}

// A game started other than by Resume: New Game, Restart or the first launch.
void FlowWatch::FollowNewGame(GameController& game) {
    if (!game.isGameStarted || startedGame_.get() == &game) return;
    startedGame_ = &game;
    if (!resume_) expectation_.NewGameStarted();
}

void FlowWatch::FollowSettled(GameController& game) {
    if (game.IsGameEnded()) {
        expectation_.Lost();
        if (ended_.get() != &game) ++events_["a game lost"];
        ended_ = &game;
        return;
    }
    if (ended_.get() == &game) {
        Happened("a continue");
        ended_ = nullptr;
    }
    if (discarded_.get() == &game || !Settled(game, fixture_.scene())) return;
    if (PieceFlyingIn(game)) {
        // A charge spent asks for the snapshot, which the game takes here already (its piece is in the
        // holder, if not yet at rest); a fly-in that an advertisement stands still may be all it gets.
        expectation_.Arriving(SeenNow(game));
        ledger_.MarkSettled();
        return;
    }
    expectation_.Settled(SeenNow(game));
    ledger_.MarkSettled();
    ++settledMoments_;
}

ResumeExpectation::Seen FlowWatch::SeenNow(GameController& game) const {
    return {MomentNow(game), launch_, engine::Time::frameCount()};
}

// A goal announcement raises the goal before it gives its charge and stores both: until then the goal
// is the stored one, or where none is stored yet the one being announced. A goal a quit interrupted is
// announced again once its game is resumed.
GameMoment FlowWatch::MomentNow(GameController& game) const {
    GameMoment moment = GameMoment::Read(game);
    if (!game.scoreMarks().IsAnnouncing()) return moment;
    const engine::PreferenceStore& store = fixture_.preferences();
    moment.goal = store.GetInt("ScoreMark", game.GetLastMarkGoal());
    moment.goalsPassed = store.GetInt("ScoreMarkCount", std::max(0, game.scoreMarkCount - 1));
    return moment;
}

void FlowWatch::Happened(const std::string& event) {
    ++events_[event];
    expectation_.Happened(event + " (launch " + std::to_string(launch_) + ", frame " +
                          std::to_string(engine::Time::frameCount()) + ")");
}

bool FlowWatch::ChargesStored() const {
    const engine::PreferenceStore& store = fixture_.preferences();
    return store.HasKey("UndoCount") && store.HasKey("BombCount");
}

Charges FlowWatch::StoredCharges() const {
    const engine::PreferenceStore& store = fixture_.preferences();
    return {store.GetInt("UndoCount"), store.GetInt("BombCount")};
}

}  // namespace dice::testing
