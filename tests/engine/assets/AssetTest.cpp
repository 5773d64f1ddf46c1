#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/log/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using AssetTest = testsupport::AssetRootTest;

TEST_F(AssetTest, ReadTextReturnsTheBytesOrLogsTheMissingFile) {
    WriteFile("notes.txt", std::string("line\r\n\0binary", 13));
    EXPECT_EQ(AssetPaths::ReadText("notes.txt"), std::string("line\r\n\0binary", 13));
    EXPECT_EQ(Log::Count(Log::Level::Error), 0);

    EXPECT_EQ(AssetPaths::ReadText("data/absent.txt"), std::nullopt);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset data/absent.txt"), 1);
}

TEST_F(AssetTest, DefaultRootIsTheBuiltAssetFolder) {
    // The tests run from the build, whose asset folder holds the fonts.
    AssetPaths::SetRoot(previousRoot);
    EXPECT_TRUE(fs::exists(AssetPaths::Resolve("fonts/DejaVuSans.ttf"))) << AssetPaths::Root();
}

TEST_F(AssetTest, JsonLoadsByNameInKeyOrder) {
    WriteFile("settings.json", R"({"zeta": 1, "alpha": [2, 3], "mid": {"b": true}})");
    const auto json = Resources::LoadJson("settings");
    ASSERT_TRUE(json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json->items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ((*json)["alpha"][1], 3);
    EXPECT_EQ(Log::Count(Log::Level::Error), 0);
}

TEST_F(AssetTest, BrokenOrMissingJsonIsLoggedAndAbsent) {
    WriteFile("broken.json", R"({"levels": [1, 2,)");
    EXPECT_EQ(Resources::LoadJson("broken"), std::nullopt);
    ASSERT_EQ(Log::Count(Log::Level::Error), 1);
    EXPECT_NE(Log::Captured().back().text.find("broken.json"), std::string::npos);

    EXPECT_EQ(Resources::LoadJson("absent"), std::nullopt);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset absent.json"), 1);
}

}  // namespace
