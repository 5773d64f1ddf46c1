/*
 * Deals the next piece into an empty holder and shows or hides the landing markers. SpawnPlayDice
 * settles how many dice to deal, draws their levels from the cumulative levelRange table, builds
 * them at zero scale and only then starts their fly-ins. The holder's collider is off from the
 * building of a die until a fly-in ends; that end also clears isSpawningPlayDice and asks for the
 * resume snapshot.
 */
#include "game/PieceSpawner.h"

#include <vector>

#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Tween.h"
#include "engine/time/Time.h"
#include "game/GameController.h"
#include "piece/HolderLayout.h"

namespace dice {

using engine::Vector3;

namespace {

constexpr int kHighestDrawnLevel = 5;
constexpr float kSpawnPhaseTime = 0.15f;
constexpr float kSpawnSpeed = 15;
constexpr Vector3 kSpawnStart{1, -3, 0};
constexpr float kSpawnStartDegrees = -100;

}  // namespace

// Looks the holder up by name on first use and keeps it in the game controller. The scene must
// contain PlayDiceHolder, as the result is dereferenced at once.
engine::GameObject& PieceSpawner::Holder() {
    if (!game_.playDicePos) game_.playDicePos = game_.scene().Find("PlayDiceHolder");
    return *game_.playDicePos;
}

void PieceSpawner::SetHolderColliderEnabled(bool enabled) {
    if (auto* grabArea = Holder().GetComponent<engine::CircleCollider2D>()) grabArea->setEnabled(enabled);
}

void PieceSpawner::SpawnPlayDice(int times) {
    if (Holder().transform().childCount() > 0) return;
    // Until the board has started, its opening routine is the one that hands out the first piece.
    Board* board = Board::instance.get();
    if (!board) return;
    if (times == 2 && !board->CheckDoubleSpot()) times = 1;
    const int highest = board->GetHighestTileLevel();
    // Below level 2 every draw is level 1 (an empty board or one of sixes only draws at bound 0), and a
    // pair must show two different levels: such a board gets a single die.
    const int count = highest <= 1 ? 1 : times;

    std::vector<engine::Ref<engine::GameObject>> created;
    std::optional<int> firstLevel;
    for (int b = 0; b < count; ++b) {
        std::optional<int> level = DrawDiceLevel(highest);
        while (b == 1 && level == firstLevel) level = DrawDiceLevel(highest);
        engine::GameObject* die = CreatePieceDie(level);
        // Levels are compared on the Dice components, not on the drawn values, because an empty
        // draw leaves the template's level in place.
        if (b == 0) {
            firstLevel = level;
        } else if (die->GetComponent<Dice>()->level > created.front()->GetComponent<Dice>()->level) {
            // The higher die of a pair sits on the left.
            die->transform().SetAsFirstSibling();
        }
        created.emplace_back(die);
    }
    // Animations start only after the loop: a fly-in takes its target from the sibling order,
    // which the second die can still change.
    for (const auto& die : created) PlaySpawnDiceAnim(die, count);
}

// `levelRange` is cumulative: level k is drawn for levelRange[k-2] <= e < levelRange[k-1].
std::optional<int> PieceSpawner::DrawDiceLevel(int highestLevel) const {
    const int tableSize = static_cast<int>(game_.levelRange.size());
    const bool known = highestLevel >= 1 && highestLevel <= kHighestDrawnLevel && highestLevel <= tableSize;
    // With a table of 10, 30, 60 and a highest level of 3, e runs from 0 to 59: 9 gives level 1,
    // 10 gives level 2, 30 gives level 3. A highest level outside 1 to 5, or past the table's end,
    // makes the bound 0.
    const int e = engine::Random::Range(0, known ? game_.levelRange[highestLevel - 1] : 0);
    for (int k = 1; k <= kHighestDrawnLevel && k <= tableSize; ++k) {
        const int lower = k == 1 ? 0 : game_.levelRange[k - 2];
        if (lower <= e && e < game_.levelRange[k - 1]) return k;
    }
    // Reached when no range holds e, as with an empty table; the die then keeps the template's
    // face and level.
    return std::nullopt;
}

engine::GameObject* PieceSpawner::CreatePieceDie(std::optional<int> level) {
    engine::Transform& holder = Holder().transform();
    engine::GameObject* die = Dice::Make(holder);
    engine::Transform& t = die->transform();
    t.setLocalPosition(kSpawnStart);
    t.setLocalScale(Vector3::zero());
    t.setLocalRotation(engine::Quaternion::Euler(kSpawnStartDegrees));
    // Stays off until SpawnDiceAnim turns it on again, so a die built here must also be given its
    // fly-in.
    SetHolderColliderEnabled(false);
    engine::SpriteRenderer* face = Dice::FaceOf(*die);
    Dice::SetSortingOrders(*die, kHolderBodyOrder);
    if (level) {
        if (face) face->setSprite(Dice::getDiceSprite(static_cast<Dice::diceLevel>(*level - 1)));
        die->GetComponent<Dice>()->SetLevel(*level);
    }
    return die;
}

void PieceSpawner::PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times) {
    Vector3 target;
    // A die of a pair finds its side from its sibling index; a single die keeps the default
    // target, and other counts start no animation.
    if (times == 2) {
        target = dice->transform().GetSiblingIndex() == 0 ? kPairLeft : kPairRight;
    } else if (times != 1) {
        return;
    }
    game_.StartRoutine(SpawnDiceAnim(dice, target));
}

engine::Routine PieceSpawner::SpawnDiceAnim(engine::Ref<engine::GameObject> dice, Vector3 position) {
    // Rise above and left of the slot while growing past full size and turning, then settle into it.
    const struct {
        Vector3 offset;
        Vector3 scale;
        float degrees;
    } phases[] = {{{-0.2f, 0.5f, 0}, {1.2f, 1.2f, 1.2f}, 20}, {Vector3::zero(), Vector3::one(), 0}};
    for (const auto& phase : phases) {
        for (engine::Tween tween(kSpawnPhaseTime, engine::Tween::Ease::Rate(kSpawnSpeed));
             dice && tween.Next();) {
            engine::Transform& t = dice->transform();
            // Each step goes from the current pose toward the phase's goal, so the second phase
            // takes over wherever the first one stopped.
            t.setLocalPosition(Vector3::Lerp(t.localPosition(), position + phase.offset, tween.factor()));
            t.setLocalScale(Vector3::Lerp(t.localScale(), phase.scale, tween.factor()));
            t.setLocalRotation(engine::Quaternion::Lerp(
                t.localRotation(), engine::Quaternion::Euler(phase.degrees), tween.factor()));
            co_await engine::Tween::Tick();
        }
    }
    // Sets the exact pose, as eased steps may stop short of it. What follows this block runs even
    // if the die was destroyed on the way, so the collider does not stay off.
    if (dice) {
        engine::Transform& t = dice->transform();
        t.setLocalPosition(position);
        t.setLocalScale(Vector3::one());
        t.setLocalRotation(engine::Quaternion::identity());
    }
    SetHolderColliderEnabled(true);
    game_.isSpawningPlayDice = false;
    game_.SaveJsonResume();
}

void PieceSpawner::PlayPlacableDiceAnim(Vector3 pos, int index) {
    // The index must lie within PlacableTile, or at() throws; the position is in world space.
    engine::GameObject& marker = *game_.PlacableTile.at(static_cast<size_t>(index));
    marker.SetActive(true);
    marker.transform().setPosition(pos);
}

void PieceSpawner::StopPlacableDiceAnim() {
    for (const auto& marker : game_.PlacableTile) marker->SetActive(false);
}

}  // namespace dice
