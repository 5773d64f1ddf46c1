#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "persistence/EnumName.h"

namespace engine {
class GameObject;
struct Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace dice {

// A playing piece. Its level is carried by the name of its face sprite ("One" to "Six"), so a die
// re-derives level, body colour and face from that name whenever the theme changes.
class Dice : public engine::Component {
public:
    enum class diceLevel { One, Two, Three, Four, Five, Six };

    int level = 0;
    engine::Ref<engine::SpriteRenderer> thisDiceSprite;

    void Init();
    void UpdateDiceColor();
    // The face and the body colour of that level (1 to 6) under the current theme.
    void SetLevel(int newLevel);

    // A new die from the catalogue's template, a child of `parent` at its centre, of `level` (1 to 6)
    // when one is given; otherwise it shows the template's face until one is set.
    static engine::GameObject* Make(engine::Transform& parent, std::optional<int> level = std::nullopt);

    static engine::Color getDiceColor(diceLevel member);
    static const engine::Sprite* getDiceSprite(diceLevel member);

    // The face of level 1 to 6 under the current theme, taken straight from the catalogue's entry.
    static const engine::Sprite* FaceForLevel(int diceLevelNumber);
    // The face renderer (first child) and snow renderer (second child) of a die object, if present.
    static engine::SpriteRenderer* FaceOf(const engine::GameObject& die);
    static engine::SpriteRenderer* SnowOf(const engine::GameObject& die);
    // The level 1 to 6 named by a die's face sprite ("One" to "Six"); nothing for any other name.
    static std::optional<int> FaceLevel(const engine::GameObject& die);
    // Draws a die's body at `bodyOrder`, its face just above and its snow decoration above both, wherever
    // the die is moved (board, holder, a lifted piece).
    static void SetSortingOrders(engine::GameObject& die, int bodyOrder);

protected:
    void Awake() override;
    void Start() override;

private:
    void SetBodyColor(int bodyLevel);
};

// The member names are the level words that face sprites are named after.
template <>
struct EnumMembers<Dice::diceLevel> {
    static constexpr std::string_view typeName = "diceLevel";
    static constexpr std::array<std::string_view, 6> names = {"One", "Two", "Three", "Four", "Five", "Six"};
};

}  // namespace dice
