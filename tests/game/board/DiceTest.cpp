/*
 * Checks that a die's face sprite, level and body colour agree with each other and with the
 * catalogue in `assets().diceSprites`. Each test first lets the opening finish and empties the
 * board, then makes dice either straight from the prefab, whose start-up reads the face during the
 * next frame, or through `NewDie`, which sets the level at once. The expected colour is picked by
 * the current theme, a static the tests set before they make or recolour dice.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/board/BoardFixture.h"

namespace dice::testing {
namespace {

using DiceTest = BoardFixture;

engine::SpriteRenderer& Body(engine::GameObject& die) { return *die.GetComponent<engine::SpriteRenderer>(); }

TEST_F(DiceTest, AtStartUpADieTakesNameLevelAndColourFromItsFaceSprite) {
    StartWithEmptyBoard();
    const char* words[] = {"One", "Two", "Three", "Four", "Five", "Six"};
    for (PlayerDiceTheme theme : {PlayerDiceTheme::Classic, PlayerDiceTheme::Oceanic}) {
        PlayerInfo::currentDiceTheme = theme;
        for (int level = 1; level <= 6; ++level) {
            SCOPED_TRACE(std::string(MemberName(theme)) + " " + words[level - 1]);
            const DiceSprite& entry = assets().diceSprites[level - 1];
            // Instantiated directly because `NewDie` would call `SetLevel`; the face must be in
            // place before the frame below, in which start-up derives the rest from it.
            engine::GameObject* die = scene().Instantiate(assets().dicePrefab);
            Dice::FaceOf(*die)->setSprite(entry.diceSprite[0]);
            Frames(1);
            EXPECT_EQ(die->name(), words[level - 1]);
            EXPECT_EQ(die->GetComponent<Dice>()->level, level);
            EXPECT_EQ(Body(*die).color(), entry.diceColor[static_cast<std::size_t>(theme)]);
        }
    }
}

TEST_F(DiceTest, ATemplateDieIsALevelOne) {
    StartWithEmptyBoard();
    engine::GameObject* die = scene().Instantiate(assets().dicePrefab);
    Frames(1);
    // DiceDrawnColourTest finds the dice on the board by this tag.
    EXPECT_TRUE(die->CompareTag("Dice"));
    EXPECT_EQ(die->name(), "One");
    EXPECT_EQ(die->GetComponent<Dice>()->level, 1);
}

TEST_F(DiceTest, ThemeChangesReskinExistingDice) {
    StartWithEmptyBoard();
    std::vector<engine::GameObject*> dice;
    for (int level = 1; level <= 6; ++level) dice.push_back(NewDie(level));
    Frames(1);
    // The end of the range searched below: a snow sprite from the seventh entry on, or none at
    // all, fails the Christmas check.
    const auto firstSix = assets().snow.begin() + 6;
    // Christmas comes first so that the Classic round also proves the snow is taken off again.
    for (PlayerDiceTheme theme : {PlayerDiceTheme::Christmas, PlayerDiceTheme::Classic}) {
        const bool christmas = theme == PlayerDiceTheme::Christmas;
        PlayerInfo::currentDiceTheme = theme;
        // No frame runs between this call and the checks, so the call itself must change face,
        // body and snow.
        for (engine::GameObject* die : dice) die->GetComponent<Dice>()->UpdateDiceColor();
        for (int level = 1; level <= 6; ++level) {
            SCOPED_TRACE(std::string(MemberName(theme)) + " " + std::to_string(level));
            engine::GameObject& die = *dice[level - 1];
            const DiceSprite& entry = assets().diceSprites[level - 1];
            EXPECT_EQ(Dice::FaceOf(die)->sprite(), entry.diceSprite[christmas ? 1 : 0]);
            EXPECT_EQ(Body(die).color(), entry.diceColor[static_cast<std::size_t>(theme)]);
            EXPECT_EQ(die.GetComponent<Dice>()->level, level);
            const engine::Sprite* snow = Dice::SnowOf(die)->sprite();
            if (christmas) {
                EXPECT_NE(std::find(assets().snow.begin(), firstSix, snow), firstSix);
            } else {
                EXPECT_EQ(snow, nullptr);
            }
        }
    }
}

// Face and body change together: a die levelled before it starts is already drawn in its colour.
TEST_F(DiceTest, SetLevelChangesTheFaceAndTheBodyColourTogether) {
    StartWithEmptyBoard();
    PlayerInfo::currentDiceTheme = PlayerDiceTheme::Oceanic;
    engine::GameObject* die = NewDie(4);
    EXPECT_EQ(Body(*die).color(), assets().diceSprites[3].diceColor[1]);
    Frames(1);

    die->GetComponent<Dice>()->SetLevel(1);
    EXPECT_EQ(Dice::FaceOf(*die)->sprite(), assets().diceSprites[0].diceSprite[0]);
    EXPECT_EQ(die->GetComponent<Dice>()->level, 1);
    EXPECT_EQ(Body(*die).color(), assets().diceSprites[0].diceColor[1]);
}

TEST_F(DiceTest, AFaceThatIsNoLevelWordKeepsTheLevelOneColourAndNoLevel) {
    StartWithEmptyBoard();
    PlayerInfo::currentDiceTheme = PlayerDiceTheme::Classic2;
    engine::Sprite star;
    star.name = "Star";
    engine::GameObject* die = scene().Instantiate(assets().dicePrefab);
    Dice::FaceOf(*die)->setSprite(&star);
    Frames(1);
    // Level 0 stands for no level, while the body falls back to the colour of level one, here at
    // Classic2's index 2.
    EXPECT_EQ(die->GetComponent<Dice>()->level, 0);
    EXPECT_EQ(Dice::FaceOf(*die)->sprite(), &star);
    EXPECT_EQ(Body(*die).color(), assets().diceSprites[0].diceColor[2]);
}

TEST_F(DiceTest, ALevelMissingFromTheCatalogueIsLoggedAndGivesWhiteAndNoSprite) {
    StartWithEmptyBoard();
    PlayerInfo::currentDiceTheme = PlayerDiceTheme::Oceanic;
    // Kept to restore the shared catalogue at the end; the checks between are EXPECTs, so a failed
    // one still reaches that line.
    const std::vector<DiceSprite> catalogue = assets().diceSprites;
    assets().diceSprites.pop_back();
    // Looked up by their level, not by their place.
    std::reverse(assets().diceSprites.begin(), assets().diceSprites.end());
    engine::Log::ClearCapture();

    EXPECT_EQ(Dice::getDiceColor(Dice::diceLevel::Six), engine::Color::white());
    EXPECT_EQ(Errors("No Six found"), 1);
    EXPECT_EQ(Dice::getDiceSprite(Dice::diceLevel::Six), nullptr);
    // The count runs on from the colour lookup, so the sprite lookup adds one error to make 2.
    EXPECT_EQ(Errors("No Six found"), 2);
    EXPECT_EQ(Errors(), 2);
    // Five now comes first in the reversed list but is still entry 4 of the copy, so a lookup by
    // place would return another level's colour.
    EXPECT_EQ(Dice::getDiceColor(Dice::diceLevel::Five), catalogue[4].diceColor[1]);
    EXPECT_EQ(Dice::getDiceSprite(Dice::diceLevel::Two), catalogue[1].diceSprite[0]);
    assets().diceSprites = catalogue;
}

}  // namespace
}  // namespace dice::testing
