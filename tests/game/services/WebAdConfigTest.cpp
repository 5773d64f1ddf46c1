/*
 * Writes one configuration file per case, reads it back and checks that an unusable one yields an
 * empty optional and exactly one error line, while the usable one yields both unit ids and the
 * test mode without any error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "services/WebAdConfig.h"
#include "support/TempDir.h"

namespace dice::testing {
namespace {

struct ConfigCase {
    const char* name;
    const char* text;  // nullptr: no file
    bool usable;
};

class WebAdConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(WebAdConfigTest, AMissingOrDamagedFileIsOneErrorLineAndNoNetwork) {
    const ConfigCase& c = GetParam();
    testsupport::TempDir folder{"dice-ads"};
    const std::string path = (folder.path() / "ads.json").string();
    // A null text leaves the path without a file, whereas "" creates an empty one; the two are
    // separate cases.
    if (c.text) std::ofstream(path) << c.text;
    engine::Log::ClearCapture();
    const std::optional<WebAdConfig> config = WebAdConfig::Read(path);
    EXPECT_EQ(config.has_value(), c.usable);
    EXPECT_EQ(engine::Log::Count(engine::Log::Level::Error), c.usable ? 0 : 1);
    // The values below belong to the single usable case.
    if (!config) return;
    EXPECT_EQ(config->settings.rewardedAdUnitId, "r-unit");
    EXPECT_EQ(config->settings.interstitialAdUnitId, "i-unit");
    EXPECT_FALSE(config->testMode);
}

// A wrong type or an absent key makes the whole file unusable: no default stands in for
// "testMode". The names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, WebAdConfigTest,
    ::testing::Values(
        ConfigCase{"valid",
                   R"({"rewardedAdUnitId": "r-unit", "interstitialAdUnitId": "i-unit", "testMode": false})",
                   true},
        ConfigCase{"missing", nullptr, false}, ConfigCase{"empty", "", false},
        ConfigCase{"truncated", R"({"rewardedAdUnitId": "r-unit", )", false},
        ConfigCase{"array", "[1, 2]", false},
        ConfigCase{"numberUnit",
                   R"({"rewardedAdUnitId": 5, "interstitialAdUnitId": "i-unit", "testMode": false})", false},
        ConfigCase{"noTestMode", R"({"rewardedAdUnitId": "r-unit", "interstitialAdUnitId": "i-unit"})",
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dice::testing
