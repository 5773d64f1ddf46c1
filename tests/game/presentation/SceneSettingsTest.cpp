/*
 * Tests how the scene settings are read, first from the shipped file and then from copies with one
 * damaged field. Load gives the shipped values, while FromJson takes JSON the test has altered,
 * and both return a usable object whatever was wrong. A faulty field keeps its default and leaves
 * one error line, which the tests read from the log capture.
 */
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Resources.h"
#include "game/presentation/PresentationTest.h"
#include "presentation/SceneSettings.h"

namespace dice::testing {
namespace {

using Json = nlohmann::ordered_json;

class SceneSettingsAssetTest : public PresentationTest {};

// The unknown colour is asked for last, because its lookup logs an error and would spoil the check
// for none. It gives white, so a misspelt name still draws something.
TEST_F(SceneSettingsAssetTest, TheSceneFileHoldsTheTunedValues) {
    const SceneSettings settings = SceneSettings::Load();
    EXPECT_EQ(settings.levelRange, (std::vector<int>{10, 18, 24, 28, 31}));
    EXPECT_EQ(settings.scoreMark, 100);
    EXPECT_EQ(settings.boardWidth, 5);
    EXPECT_EQ(settings.boardHeight, 5);
    EXPECT_GT(settings.orthographicSize, 0);
    EXPECT_FALSE(settings.colors.empty());
    EXPECT_EQ(settings.ColorOf("textDark"), engine::Color::FromHex("#141A33"));
    EXPECT_EQ(Errors(), 0);

    EXPECT_EQ(settings.ColorOf("nowhere"), engine::Color::white());
    EXPECT_EQ(Errors("scene_settings: colors.nowhere is not defined"), 1);
}

struct SettingsFault {
    // Used as the test's name; several cases damage the same field, so the field alone would not
    // be unique.
    const char* name;
    // The path expected right after "scene_settings: " in the error line, with a dot for nested
    // fields such as "colors.camera".
    const char* field;
    std::function<void(Json&)> damage;
};

class SceneSettingsFaultAssetTest : public SceneSettingsAssetTest,
                                    public ::testing::WithParamInterface<SettingsFault> {};

TEST_P(SceneSettingsFaultAssetTest, KeepsTheDefaultAndNamesTheField) {
    auto file = engine::Resources::LoadJson(SceneSettings::kResourceName);
    ASSERT_TRUE(file);
    GetParam().damage(*file);

    const SceneSettings settings = SceneSettings::FromJson(*file);

    ASSERT_EQ(Errors(), 1);
    const std::string expected = std::string("scene_settings: ") + GetParam().field + " ";
    EXPECT_EQ(engine::Log::Captured().back().text.rfind(expected, 0), 0u)
        << engine::Log::Captured().back().text;
    // All three fields are compared in each case, not just the damaged one. The undamaged ones
    // come from the file, so the file's values must equal the defaults in the struct; tuning only
    // one of the two breaks these tests.
    const SceneSettings defaults;
    EXPECT_EQ(settings.levelRange, defaults.levelRange);
    EXPECT_EQ(settings.scoreMark, defaults.scoreMark);
    EXPECT_EQ(settings.boardWidth, defaults.boardWidth);
}

// A number assigned from an int literal is stored as signed, while Json::parse stores a
// non-negative one as unsigned. That is why some cases parse their value from text, as a real file
// would be. The thresholds must be exactly five, start above zero and rise.
INSTANTIATE_TEST_SUITE_P(
    SceneSettings, SceneSettingsFaultAssetTest,
    ::testing::Values(SettingsFault{"levelRangeOfFour", "levelRange",
                                    [](Json& s) {
                                        s["levelRange"] = {10, 18, 24, 28};
                                    }},
                      SettingsFault{"levelRangeNotRising", "levelRange",
                                    [](Json& s) {
                                        // The repeated 18 shows that equal neighbours are refused
                                        // too, not only falling ones.
                                        s["levelRange"] = {10, 18, 18, 28, 31};
                                    }},
                      SettingsFault{"levelRangeFromZero", "levelRange",
                                    [](Json& s) {
                                        s["levelRange"] = {0, 18, 24, 28, 31};
                                    }},
                      SettingsFault{"scoreMarkAsText", "scoreMark", [](Json& s) { s["scoreMark"] = "100"; }},
                      SettingsFault{"boardWidthZero", "boardWidth", [](Json& s) { s["boardWidth"] = 0; }},
                      // The board's size is fixed: another size would silently stop every save.
                      SettingsFault{"boardWidthFour", "boardWidth", [](Json& s) { s["boardWidth"] = 4; }},
                      SettingsFault{"boardHeightSix", "boardHeight", [](Json& s) { s["boardHeight"] = 6; }},
                      SettingsFault{"cameraColourTooShort", "colors.camera",
                                    [](Json& s) { s["colors"]["camera"] = "#12"; }},
                      // Found by fuzzing: parsed text holds these as unsigned numbers, which took another
                      // path through the range check.
                      SettingsFault{"levelRangeParsedFalling", "levelRange",
                                    [](Json& s) { s["levelRange"] = Json::parse("[49, 18, 24, 28, 31]"); }},
                      SettingsFault{"scoreMarkParsedZero", "scoreMark",
                                    [](Json& s) { s["scoreMark"] = Json::parse("0"); }},
                      SettingsFault{"scoreMarkParsedPastInt", "scoreMark",
                                    [](Json& s) { s["scoreMark"] = Json::parse("4294967396"); }},
                      SettingsFault{"boardHeightParsedThree", "boardHeight",
                                    [](Json& s) { s["boardHeight"] = Json::parse("3"); }},
                      SettingsFault{"orthographicSizeHuge", "orthographicSize",
                                    [](Json& s) { s["orthographicSize"] = Json::parse("1e300"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dice::testing
