/*
 * Tests the asset catalogue from several sides: the shipped data, the life of the shared instance,
 * the dice template, which images are made ahead, and the reports for faulty data. Most tests read
 * the scene's instance through GameAssets::instance(). The fault tests instead load the
 * catalogue's JSON, damage one field and pass it to a component of their own through Configure.
 * All of them rely on the log capture to count errors.
 */
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "game/presentation/PresentationTest.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundSynth.h"

namespace dice::testing {
namespace {

using Json = nlohmann::ordered_json;

class GameAssetsTest : public PresentationTest {};

// Compares the shipped catalogue with the expected values index by index. Sizes and pointers that
// later lines index or dereference are checked with ASSERT, so a short list ends the test instead
// of reading past its end.
TEST_F(GameAssetsTest, CatalogueHoldsAnEntryForEveryIndexTheGameUses) {
    const GameAssets* assets = GameAssets::instance();
    ASSERT_NE(assets, nullptr);
    EXPECT_EQ(Errors(), 0) << "every field is well formed and every sprite's art exists";

    // Columns are the dice themes Classic, Oceanic, Classic2, Christmas; rows the levels 1 to 6.
    const char* bodyColors[6][4] = {
        {"#DDB612", "#41BCD0", "#D67686", "#BE2624"}, {"#F06544", "#00B5F9", "#D0AB73", "#3DB6A2"},
        {"#D10B51", "#4264B9", "#E0FF90", "#E49C3E"}, {"#8D3CB5", "#316AFF", "#B2FCB6", "#095B83"},
        {"#3892FF", "#1A0CC1", "#3BD1FC", "#99BE83"}, {"#18D78A", "#0A2476", "#6393EB", "#DF3CC2"},
    };
    ASSERT_EQ(assets->diceSprites.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        const DiceSprite& entry = assets->diceSprites[i];
        // Entries are found by index, so entry i must hold the enumerator with value i; the art's
        // names count from 1, which is why the suffix uses i + 1.
        const auto member = static_cast<Dice::diceLevel>(i);
        EXPECT_EQ(entry.level, member);
        ASSERT_EQ(entry.diceSprite.size(), 2u);
        const std::string suffix = "_" + std::to_string(i + 1);
        for (size_t face = 0; face < 2; ++face) {
            ASSERT_NE(entry.diceSprite[face], nullptr);
            EXPECT_EQ(entry.diceSprite[face]->name, MemberName(member)) << "dice read their level from it";
        }
        EXPECT_EQ(entry.diceSprite[0]->id, "dice/face_classic" + suffix);
        EXPECT_EQ(entry.diceSprite[1]->id, "dice/face_christmas" + suffix);
        ASSERT_EQ(entry.diceColor.size(), 4u);
        for (size_t theme = 0; theme < 4; ++theme) {
            EXPECT_EQ(entry.diceColor[theme], engine::Color::FromHex(bodyColors[i][theme]))
                << "level " << i + 1 << ", theme " << theme;
        }
    }

    EXPECT_EQ(assets->tileColor.size(), 4u);
    EXPECT_EQ(assets->background.size(), 4u);
    EXPECT_EQ(assets->backgroundPreview.size(), 4u);
    EXPECT_EQ(assets->DicePreview.size(), 4u);
    // The set merges equal pointers, so a decoration listed twice gives fewer than six. A single
    // null would still count as one, which is why the null check over the lists follows below.
    EXPECT_EQ(std::set<const engine::Sprite*>(assets->snow.begin(), assets->snow.end()).size(), 6u)
        << "six different snow decorations";

    ASSERT_EQ(assets->soundAudioClips.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(assets->soundAudioClips[i].sound, static_cast<Sound>(i));
        ASSERT_NE(assets->soundAudioClips[i].audioClip, nullptr);
        // Clips are made after the first frames; made now, each has its sound.
        SoundSynth::Current().Finish(assets->soundAudioClips[i].audioClip);
        EXPECT_FALSE(assets->soundAudioClips[i].audioClip->samples.empty());
    }
    for (const engine::Sprite* sprite :
         {assets->onBtn, assets->offBtn, assets->SelectionFrame, assets->SelectedFrame,
          assets->ChooseDiceThemeSprite, assets->ChooseBackgroundSprite, assets->bombSprite,
          assets->undoSprite}) {
        EXPECT_NE(sprite, nullptr);
    }
    for (const auto& list : {assets->background, assets->backgroundPreview, assets->snow}) {
        for (const engine::Sprite* sprite : list) EXPECT_NE(sprite, nullptr);
    }
}

// The instance belongs to the scene: changes made to it are seen by later readers until a reload,
// after which a fresh one is built from the configured data. Code must therefore not carry a plain
// pointer across a reload.
TEST_F(GameAssetsTest, OneCloneServesAScene) {
    // A Ref turns false once its object is gone, which lets the test ask about the clone after the
    // reload; a raw pointer would dangle there.
    const engine::Ref<GameAssets> first = GameAssets::instance();
    EXPECT_EQ(GameAssets::instance(), first.get());
    EXPECT_EQ(ObjectsNamed("GameAssets"), 1);
    // Read before the volume is overwritten, as the comparison after the reload needs the original
    // value.
    const float configured = first->soundAudioClips[0].volume;
    first->soundAudioClips[0].volume = 0;
    EXPECT_EQ(GameAssets::instance()->soundAudioClips[0].volume, 0) << "readers share the clone";

    Reload();
    EXPECT_FALSE(first) << "the clone went with the scene";
    const engine::Ref<GameAssets> second = GameAssets::instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(ObjectsNamed("GameAssets"), 1);
    EXPECT_EQ(second->soundAudioClips[0].volume, configured) << "a new clone has the configured volumes";
}

// The body sits on the root object and has the face and the snow as children 0 and 1, so code may
// find them by index. The sorting orders 1, 2 and 3 put the face over the body and the snow over
// both. The face starts with the sprite "One", while the snow has no sprite yet.
TEST_F(GameAssetsTest, DiceTemplateHasBodyFaceAndSnow) {
    engine::GameObject* die = fixture_.scene.Instantiate(GameAssets::instance()->dicePrefab);
    ASSERT_NE(die, nullptr);
    EXPECT_TRUE(die->CompareTag("Dice"));
    EXPECT_NE(die->GetComponent<Dice>(), nullptr);
    const auto* body = die->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->sprite(), nullptr);
    EXPECT_EQ(body->sprite()->id, "dice/body");
    EXPECT_EQ(body->sortingOrder(), 1);

    ASSERT_EQ(die->transform().childCount(), 2);
    const auto* face = die->transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
    const auto* snow = die->transform().GetChild(1)->gameObject().GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(face, nullptr);
    ASSERT_NE(snow, nullptr);
    ASSERT_NE(face->sprite(), nullptr);
    EXPECT_EQ(face->sprite()->name, "One");
    EXPECT_EQ(face->sortingOrder(), 2);
    EXPECT_EQ(snow->sprite(), nullptr);
    EXPECT_EQ(snow->sortingOrder(), 3);

    engine::GameObject* other = fixture_.scene.Instantiate(GameAssets::instance()->dicePrefab);
    // The first die still exists at this point, so different addresses do prove two separate
    // trees.
    EXPECT_NE(other, die) << "every instantiation builds a new tree";
    EXPECT_EQ(Errors(), 0);
}

// Each look's own art waits until a screen shows it; what is made ahead of need is the art the looks share,
// the theme panel's previews among it.
TEST_F(GameAssetsTest, EachLooksOwnArtWaitsForItsFirstDraw) {
    const GameAssets* assets = GameAssets::instance();
    // Filled once, before the checks, so the result is a snapshot of the images that exist after
    // the catalogue's setup.
    std::vector<const engine::Image*> ahead;
    engine::SpriteLibrary::LoadedImages(ahead);
    // Looks for the very image object the sprite refers to; an equal picture in another object
    // would not count.
    const auto madeAhead = [&ahead](const engine::Sprite* sprite) {
        return std::find(ahead.begin(), ahead.end(), sprite->image) != ahead.end();
    };
    for (const engine::Sprite* background : assets->background)
        EXPECT_FALSE(madeAhead(background)) << background->id;
    for (const engine::Sprite* snow : assets->snow) EXPECT_FALSE(madeAhead(snow)) << snow->id;
    // Face 0 is the classic art and must be ready, face 1 is the Christmas art and must still be
    // waiting.
    for (const DiceSprite& level : assets->diceSprites) {
        EXPECT_TRUE(madeAhead(level.diceSprite[0])) << level.diceSprite[0]->id;
        EXPECT_FALSE(madeAhead(level.diceSprite[1])) << level.diceSprite[1]->id;
    }
    for (const engine::Sprite* preview : assets->backgroundPreview)
        EXPECT_TRUE(madeAhead(preview)) << preview->id;
    EXPECT_TRUE(madeAhead(assets->SelectedFrame));
}

// A damaged catalogue is reported once per faulty field, naming it, when the catalogue is set up.
struct CatalogueFault {
    // The path as it stands in the error line, right after "GameAssets: "; the test's name is
    // derived from it as well, so no two cases may share a path.
    const char* field;
    std::function<void(Json&)> damage;
};

// The array must not be empty: size() - 1 would wrap around to a huge index.
void DropLast(Json& array) { array.erase(array.size() - 1); }

class GameAssetsCatalogueFaultTest : public GameAssetsTest,
                                     public ::testing::WithParamInterface<CatalogueFault> {};

// Configure runs on a component made by hand, because the damaged JSON has to be passed in
// directly. One fault must give exactly one error, even where a whole list is affected.
TEST_P(GameAssetsCatalogueFaultTest, IsReportedOnceNamingTheField) {
    auto catalogue = engine::Resources::LoadJson(GameAssets::kResourceName);
    ASSERT_TRUE(catalogue);
    GetParam().damage(*catalogue);
    auto* assets = fixture_.scene.CreateObject("TestAssets")->AddComponent<GameAssets>();

    assets->Configure(*catalogue);

    // ASSERT rather than EXPECT, since the lines below read the last captured entry and need one
    // to be there.
    ASSERT_EQ(Errors(), 1);
    // The closing space ends the field's path. Without it a report about
    // "diceSprites[2].diceSprite" would also pass for the case "diceSprites".
    const std::string expected = std::string("GameAssets: ") + GetParam().field + " ";
    // rfind with position 0 tries only the start of the text, so a result of 0 means that the line
    // begins with the expected words.
    EXPECT_EQ(engine::Log::Captured().back().text.rfind(expected, 0), 0u)
        << engine::Log::Captured().back().text;
    EXPECT_TRUE(assets->dicePrefab) << "the templates are there whatever the data";
}

// The cases cover lists that are one short, values of the wrong kind, an absent key and a null. In
// soundAudioClips[3] the number 4 is a sound in itself but belongs to another entry, so the
// position is checked along with the value.
INSTANTIATE_TEST_SUITE_P(
    GameAssets, GameAssetsCatalogueFaultTest,
    ::testing::Values(
        CatalogueFault{"diceSprites", [](Json& c) { DropLast(c["diceSprites"]); }},
        CatalogueFault{"diceSprites[2].diceSprite",
                       [](Json& c) { DropLast(c["diceSprites"][2]["diceSprite"]); }},
        CatalogueFault{"diceSprites[5].diceColor",
                       [](Json& c) { DropLast(c["diceSprites"][5]["diceColor"]); }},
        CatalogueFault{"diceSprites[1].level", [](Json& c) { c["diceSprites"][1]["level"] = "two"; }},
        CatalogueFault{"tileColor", [](Json& c) { DropLast(c["tileColor"]); }},
        CatalogueFault{"tileColor[0]", [](Json& c) { c["tileColor"][0] = "beige"; }},
        CatalogueFault{"snow", [](Json& c) { DropLast(c["snow"]); }},
        CatalogueFault{"background", [](Json& c) { DropLast(c["background"]); }},
        CatalogueFault{"soundAudioClips", [](Json& c) { DropLast(c["soundAudioClips"]); }},
        CatalogueFault{"soundAudioClips[3].sound", [](Json& c) { c["soundAudioClips"][3]["sound"] = 4; }},
        CatalogueFault{"soundAudioClips[0].audioClip",
                       [](Json& c) { c["soundAudioClips"][0]["audioClip"] = "x"; }},
        CatalogueFault{"DicePreview", [](Json& c) { DropLast(c["DicePreview"]); }},
        CatalogueFault{"backgroundPreview", [](Json& c) { c.erase("backgroundPreview"); }},
        CatalogueFault{"offBtn", [](Json& c) { c["offBtn"] = nullptr; }}),
    [](const ::testing::TestParamInfo<CatalogueFault>& info) {
        // Test names allow no brackets or dots, so these become underscores:
        // "diceSprites[2].diceSprite" turns into "diceSprites_2__diceSprite". The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name;
        for (const char* c = info.param.field; *c; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

}  // namespace
}  // namespace dice::testing
