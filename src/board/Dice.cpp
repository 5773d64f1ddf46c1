#include "board/Dice.h"

#include "board/DiceArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/random/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "persistence/PlayerInfo.h"

namespace dice {
namespace {

bool IsChristmas() { return PlayerInfo::currentDiceTheme == PlayerDiceTheme::Christmas; }

// Element 1 of a level's faces belongs to the Christmas theme, element 0 to all others.
std::size_t ThemeFaceIndex() { return IsChristmas() ? 1 : 0; }

engine::SpriteRenderer* RendererOfChild(const engine::GameObject& die, int index) {
    engine::Transform* child = die.transform().GetChild(index);
    return child ? child->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
}

// Searches by the entry's own level field, not by its position in the list. On a miss it logs and
// returns null, which getDiceColor turns into white and getDiceSprite passes on.
const DiceSprite* EntryFor(Dice::diceLevel member) {
    for (const DiceSprite& entry : DiceArt::current().diceSprites) {
        if (entry.level == member) return &entry;
    }
    engine::Log::Error("No " + std::string(MemberName(member)) + " found");
    return nullptr;
}

}  // namespace

void Dice::Awake() {
    // A die made during a frame is drawn in it but starts only in the next one: it is dressed from the
    // moment it exists, and every later face comes with its colour (SetLevel), so no frame shows it white.
    thisDiceSprite = gameObject().GetComponent<engine::SpriteRenderer>();
    SetBodyColor(FaceLevel(gameObject()).value_or(1));
}

void Dice::Start() { Init(); }

void Dice::Init() {
    SetBodyColor(1);
    UpdateDiceColor();
    engine::SpriteRenderer* face = FaceOf(gameObject());
    if (face && face->sprite()) gameObject().setName(face->sprite()->name);
}

void Dice::UpdateDiceColor() {
    if (std::optional<int> faceLevel = FaceLevel(gameObject())) SetLevel(*faceLevel);
    engine::SpriteRenderer* snow = SnowOf(gameObject());
    if (!snow) return;
    if (IsChristmas()) {
        // A real in [0, 5.9] truncated, so each of the six decorations can come up.
        const auto pick = static_cast<std::size_t>(engine::Random::Range(0.0f, 5.9f));
        snow->setSprite(DiceArt::current().snow[pick]);
    } else {
        snow->setSprite(nullptr);
    }
}

void Dice::SetLevel(int newLevel) {
    if (engine::SpriteRenderer* face = FaceOf(gameObject())) face->setSprite(FaceForLevel(newLevel));
    SetBodyColor(newLevel);
    level = newLevel;
}

void Dice::SetBodyColor(int bodyLevel) {
    if (thisDiceSprite) thisDiceSprite->setColor(getDiceColor(static_cast<diceLevel>(bodyLevel - 1)));
}

engine::GameObject* Dice::Make(engine::Transform& parent, std::optional<int> level) {
    engine::GameObject* die = parent.gameObject().scene().Instantiate(
        DiceArt::current().dicePrefab, parent.position(), engine::Quaternion::identity());
    die->transform().SetParent(&parent, true);
    if (level) die->GetComponent<Dice>()->SetLevel(*level);
    return die;
}

engine::Color Dice::getDiceColor(diceLevel member) {
    const DiceSprite* entry = EntryFor(member);
    if (!entry) return engine::Color::white();
    return entry->diceColor[static_cast<std::size_t>(PlayerInfo::currentDiceTheme)];
}

const engine::Sprite* Dice::getDiceSprite(diceLevel member) {
    const DiceSprite* entry = EntryFor(member);
    return entry ? entry->diceSprite[ThemeFaceIndex()] : nullptr;
}

const engine::Sprite* Dice::FaceForLevel(int diceLevelNumber) {
    // The catalogue holds an entry with both faces for every level; no other number has a face.
    const auto& entries = DiceArt::current().diceSprites;
    // Level 6 of six entries reads index 5, while 0 and 7 give null. The lower bound matters for
    // 0, which would otherwise wrap to a huge index once 1 is subtracted.
    if (diceLevelNumber < 1 || static_cast<std::size_t>(diceLevelNumber) > entries.size()) return nullptr;
    return entries[static_cast<std::size_t>(diceLevelNumber - 1)].diceSprite[ThemeFaceIndex()];
}

engine::SpriteRenderer* Dice::FaceOf(const engine::GameObject& die) { return RendererOfChild(die, 0); }

engine::SpriteRenderer* Dice::SnowOf(const engine::GameObject& die) { return RendererOfChild(die, 1); }

// With a body order of 10 the face gets 11 and the snow 12, so overlapping dice need body orders
// at least three apart to keep their layers from mixing.
void Dice::SetSortingOrders(engine::GameObject& die, int bodyOrder) {
    if (auto* body = die.GetComponent<engine::SpriteRenderer>()) body->setSortingOrder(bodyOrder);
    if (engine::SpriteRenderer* face = FaceOf(die)) face->setSortingOrder(bodyOrder + 1);
    if (engine::SpriteRenderer* snow = SnowOf(die)) snow->setSortingOrder(bodyOrder + 2);
}

std::optional<int> Dice::FaceLevel(const engine::GameObject& die) {
    const engine::SpriteRenderer* face = FaceOf(die);
    if (!face || !face->sprite()) return std::nullopt;
    const std::optional<diceLevel> member = TryParseMember<diceLevel>(face->sprite()->name);
    if (!member) return std::nullopt;
    return static_cast<int>(*member) + 1;
}

}  // namespace dice
