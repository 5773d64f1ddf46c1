#include "board/BackgroundTile.h"

#include <string>

#include "board/Board.h"
#include "board/Dice.h"
#include "board/DiceArt.h"
#include "board/GameHost.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "persistence/PlayerInfo.h"

namespace dice {
namespace {

using engine::Vector3;

constexpr float kSettleTime = 0.1f;
constexpr float kGatherTime = 0.1f;
constexpr float kPopTime = 0.08f;
constexpr engine::Tween::Ease kSettleEase = engine::Tween::Ease::Share(0.2f);
constexpr engine::Tween::Ease kPopEase = engine::Tween::Ease::Share(0.3f);
// Per second: the gathered dice slide in, the first one turns white.
constexpr float kGatherRate = 20;
constexpr float kWhitenRate = 15;
constexpr double kMergePause = 0.1;

engine::SpriteRenderer* BodyOf(engine::GameObject& die) { return die.GetComponent<engine::SpriteRenderer>(); }

// Counts a die as settling for as long as its routine lives, however that routine ends.
class SettlingDie {
public:
    // The board puts off its end-of-game decision while this count is above zero. A copy would
    // lower the count twice, so copying is disabled.
    explicit SettlingDie(engine::Ref<Board> board) : board_(board) {
        if (board_) ++board_->settlingDice;
    }
    ~SettlingDie() { Done(); }
    SettlingDie(const SettlingDie&) = delete;
    SettlingDie& operator=(const SettlingDie&) = delete;
    // Clearing the reference makes a second call do nothing, so the destructor can follow an early
    // Done without counting twice.
    void Done() {
        if (board_) --board_->settlingDice;
        board_ = nullptr;
    }

private:
    engine::Ref<Board> board_;
};

}  // namespace

// A mid-game start keeps the tile's level and occupancy and only refreshes its colour.
void BackgroundTile::Start() {
    board = Board::instance;
    if (!GameHost::current->isMidGame) {
        tileLevel = 0;
        Initialize();
        isMerging = false;
    }
    UpdateTileColor();
}

void BackgroundTile::Initialize() {
    // A tile gets an opening die when the draw is below 30, so in roughly three cases out of ten.
    if (engine::Random::Range(0, 100) >= 30) return;
    isOccupied = true;
    engine::GameObject* die = Dice::Make(transform());
    // The 1 is added because level 0 stands for an empty tile and matches nothing.
    tileLevel = engine::Random::Range(0, 2) + 1;
    // Only the face is set: the die takes its level and colour from the face's name when it starts.
    if (engine::SpriteRenderer* face = Dice::FaceOf(*die)) face->setSprite(Dice::FaceForLevel(tileLevel));
}

void BackgroundTile::UpdateTileColor() {
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        renderer->setColor(
            DiceArt::current().tileColor[static_cast<std::size_t>(PlayerInfo::currentDiceTheme)]);
    }
}

// Occupancy and level change at once, before the die has finished sliding, so checks by neighbours
// already count it. A null die changes nothing.
void BackgroundTile::setDiceToTile(engine::Ref<engine::GameObject> die) {
    if (!die) return;
    // Keeping the world position lets the slide begin where the die was let go.
    die->transform().SetParent(&transform(), true);
    Dice::SetSortingOrders(*die, 1);
    isOccupied = true;
    if (std::optional<int> level = Dice::FaceLevel(*die)) tileLevel = *level;
    StartRoutine(moveDiceToTile(die));
}

engine::Routine BackgroundTile::moveDiceToTile(engine::Ref<engine::GameObject> die) {
    SettlingDie settling(board);
    for (engine::Tween settle(kSettleTime, kSettleEase, engine::Tween::Check::AfterEachStep);
         settle.Next();) {
        engine::Transform& t = die->transform();
        t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), settle.factor()));
        t.setLocalPosition(Vector3::Lerp(t.localPosition(), Vector3::zero(), settle.factor()));
        co_await engine::Tween::Tick();
        // The die can be destroyed during the wait, for example when the board is restored; the
        // settling count is then released by the destructor.
        if (!die) co_return;
    }
    // Relative to the die's parent now, which a neighbour's match check may have changed meanwhile.
    die->transform().setLocalScale(Vector3::one());
    // Each step covers only part of the remaining distance, so the exact end values are set here.
    // Later code compares positions with tile centres and relies on this.
    die->transform().setLocalPosition(Vector3::zero());
    // Must come before the match check, which may decide the end of the game: with this die still
    // counted, the board would refuse to decide.
    settling.Done();
    MatchCheck();
}

// Does nothing for a tile that is off the board, where column and row are -1.
void BackgroundTile::MatchCheck() {
    if (!board || !board->TileAt(column, row)) return;
    for (const auto& [dx, dy] : Board::kNeighbourSteps) {
        if (BackgroundTile* neighbour = board->TileAt(column + dx, row + dy)) compareLevel(*neighbour);
    }

    GameHost& game = *GameHost::current;
    // During the opening a check only gathers; the board itself then scans for groups of three and
    // queues them.
    if (!game.isGameStarting && transform().childCount() >= 3 && !isMerging) {
        Board::instance->mergeStack.push_back(Merge());
    }
    // Comes after the push, since a waiting merge keeps the board from ending the game.
    board->DecideEndOfGame(*this);
}

void BackgroundTile::TakeDiceOf(engine::GameObject& source) {
    // A neighbour lent to this very tile: its dice are here already.
    if (&source == &gameObject()) return;
    engine::Transform& from = source.transform();
    while (from.childCount() > 0) from.GetChild(0)->SetParent(&transform(), true);
}

// Brings an equal neighbour's dice here, also when an earlier check moved them on. Say A, B and D
// are all level 2 and B has taken A's die, so A.finalTile is B. When D lands beside A, it takes
// the two dice held by B, then whatever is left on A, and holds three.
void BackgroundTile::compareLevel(BackgroundTile& neighbour) {
    if (tileLevel == 0 || tileLevel != neighbour.tileLevel) return;
    // A group collects on the tile whose check ran last: equal dice and the groups they were lent to move
    // here, so one drop can join dice gathered by earlier checks.
    const engine::Ref<engine::GameObject> lentTo = neighbour.finalTile;
    if (finalTile) {
        // This tile's own die was taken into a group before its check ran (a chained merge's check took it
        // while it settled, or an earlier tile of a whole-board pass): it still belongs with those dice, so
        // it takes the neighbour's group back through the link though it holds no die itself.
        if (lentTo) TakeDiceOf(*lentTo);
        TakeDiceOf(neighbour.gameObject());
    } else if (lentTo && transform().childCount() > 0) {
        // The neighbour's die already lies in a group elsewhere: the die standing here joins it, and the
        // whole group comes here (three in an L: the corner's link brings the pair to the third die).
        TakeDiceOf(*lentTo);
        TakeDiceOf(neighbour.gameObject());
    } else {
        // The neighbour lends nothing, or this tile holds no die to join a group with: only the
        // neighbour's own dice come.
        TakeDiceOf(neighbour.gameObject());
    }
    // Later checks follow this link from the neighbour to the tile that now holds its dice.
    neighbour.finalTile = &gameObject();
}

engine::Routine BackgroundTile::Merge() {
    isMerging = true;
    if (transform().childCount() > 0) {
        co_await engine::WaitForSecondsRealtime(kMergePause);
        engine::Ref<engine::GameObject> first;
        if (engine::Transform* child = transform().GetChild(0)) first = &child->gameObject();
        if (first) {
            // Groups that merge while the opening settles earn no points.
            if (!GameHost::current->isGameStarting) {
                const auto* die = first->GetComponent<Dice>();
                const int level = die ? die->level : 0;
                const int n = transform().childCount();
                // The product is cut to a whole number when added: three dice of level 3 give 3 *
                // 2.2 * 3 = 19.8, so 19 points.
                const float points = static_cast<float>(level) * 2.2f * static_cast<float>(n);
                board->AddComboScore(static_cast<int>(points), level, transform().position());
            }
            // Must run before the dice slide together, because the source tiles are found from
            // where the dice still stand.
            FreeSourceTiles();
        }
        // Gather: every die slides to the centre while the first one turns white.
        for (engine::Tween gather(kGatherTime, engine::Tween::Ease::Rate(kGatherRate));
             first && gather.Next();) {
            for (engine::Transform* child : transform().children()) {
                child->setLocalPosition(
                    Vector3::Lerp(child->localPosition(), Vector3::zero(), gather.factor()));
            }
            if (engine::SpriteRenderer* body = BodyOf(*first)) {
                body->setColor(
                    engine::Color::Lerp(body->color(), engine::Color::white(), gather.dt() * kWhitenRate));
            }
            co_await engine::Tween::Tick();
        }
        if (first) {
            // The fade may stop short of white, so the final colour is set outright.
            if (engine::SpriteRenderer* body = BodyOf(*first)) body->setColor(engine::Color::white());
            for (engine::Transform* child : transform().children()) {
                if (&child->gameObject() != first.get()) scene().Destroy(&child->gameObject());
            }
        }
        // Pop, then settle back; each phase takes at least one step.
        const struct {
            // The remaining die first swells to 1.4 times its size, shifted and tilted by 10
            // degrees, and then returns to normal.
            Vector3 scale;
            Vector3 position;
            float degrees;
        } phases[] = {{{1.4f, 1.4f, 0}, {0.1f, 0.2f, 0}, 10}, {Vector3::one(), Vector3::zero(), 0}};
        for (const auto& phase : phases) {
            if (!first) break;
            for (engine::Tween pop(kPopTime, kPopEase, engine::Tween::Check::AfterEachStep); pop.Next();) {
                engine::Transform& t = first->transform();
                t.setLocalScale(Vector3::Lerp(t.localScale(), phase.scale, pop.factor()));
                t.setLocalPosition(Vector3::Lerp(t.localPosition(), phase.position, pop.factor()));
                t.setLocalRotation(engine::Quaternion::Lerp(
                    t.localRotation(), engine::Quaternion::Euler(phase.degrees), pop.factor()));
                co_await engine::Tween::Tick();
                // Leaves only the inner loop; the test at the top of the outer loop then skips the
                // other phase.
                if (!first) break;
            }
        }
        if (first) {
            // The white die is not changed to the new level; it is removed and a fresh one takes
            // its place.
            scene().Destroy(first.get());
            ReplaceMergedDie();
        }
    }
    // These flags are cleared before the last check, since the board makes no end-of-game decision
    // while it is merging.
    board->isMerging = false;
    isMerging = false;
    finalTile = nullptr;
    co_await engine::WaitForSecondsRealtime(kMergePause);
    // The new level may match a neighbour. A merge queued here is on the stack before this routine
    // ends, so the board goes on with the same chain instead of handing over its score.
    MatchCheck();
}

void BackgroundTile::FreeSourceTiles() {
    const Vector3 centre = transform().position();
    for (engine::Transform* child : transform().children()) {
        const Vector3 at = child->position();
        // A die at this tile's own centre is skipped, so the tile keeps the level that
        // ReplaceMergedDie needs.
        if (Vector3::SqrDistance(at, centre) < 1e-10f) continue;
        BackgroundTile* tile = board ? board->TileAtPoint(at) : nullptr;
        // A die caught between tile centres belongs to no tile by position, so nothing is freed
        // for it.
        if (!tile) continue;
        tile->isOccupied = false;
        tile->tileLevel = 0;
        tile->finalTile = nullptr;
    }
}

void BackgroundTile::ReplaceMergedDie() {
    // Three fours become a five and the tile stays occupied; level 6 is the top, so five is the
    // last level that can rise.
    if (tileLevel <= 5) {
        Dice::Make(transform(), tileLevel + 1);
        ++tileLevel;
    } else {
        // A group of sixes vanishes.
        tileLevel = 0;
        isOccupied = false;
    }
}

}  // namespace dice
