#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetTestSupport.h"
#include "engine/assets/Image.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteLibrary.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sprites read from an asset root of the test's own, with the sprite cache and the art format reset
// around it.
class SpriteLibraryTest : public testsupport::AssetRootTest {
protected:
    void SetUp() override {
        AssetRootTest::SetUp();
        SpriteLibrary::Clear();
    }
    void TearDown() override {
        SpriteLibrary::ResetArtFormat();
        AssetRootTest::TearDown();
    }
};

TEST_F(SpriteLibraryTest, SpritesLoadOnceAndKeepTheirPointers) {
    WritePng("art/dice/face.png");
    const Sprite* sprite = SpriteLibrary::Get("dice/face");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->name, "dice/face");
    EXPECT_EQ(sprite->id, "dice/face");
    ASSERT_NE(sprite->image, nullptr);
    EXPECT_EQ(sprite->image->width, 3);
    EXPECT_EQ(sprite->image->height, 2);
    // Its pixels come from the file when a texture is made of them.
    ASSERT_TRUE(sprite->image->source);
    std::vector<uint8_t> pixels(3 * 2 * 4);
    ASSERT_EQ(sprite->image->source(0, 2, pixels.data()), Image::Rows::Copied);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[4 + 2], 255);
    EXPECT_FLOAT_EQ(sprite->worldSize().x, 3.0f / 256);

    // Removing the file proves the second look-up is served from the cache.
    fs::remove(root / "art/dice/face.png");
    EXPECT_EQ(SpriteLibrary::Get("dice/face"), sprite);
    EXPECT_EQ(Log::Count(Log::Level::Error), 0);
}

TEST_F(SpriteLibraryTest, NamedSpritesShareTheImageUnderTheirOwnName) {
    WritePng("art/dice/face_classic_1.png");
    const Sprite* plain = SpriteLibrary::Get("dice/face_classic_1");
    const Sprite* one = SpriteLibrary::Named("dice/face_classic_1", "One");
    const Sprite* six = SpriteLibrary::Named("dice/face_classic_1", "Six");
    EXPECT_EQ(one->name, "One");
    EXPECT_EQ(one->id, "dice/face_classic_1");
    EXPECT_EQ(one->image, plain->image);
    EXPECT_NE(one, plain);
    EXPECT_NE(one, six);
    EXPECT_EQ(SpriteLibrary::Named("dice/face_classic_1", "One"), one);
}

TEST_F(SpriteLibraryTest, MissingArtLogsOnceAndDrawsThePlaceholder) {
    const Sprite* missing = SpriteLibrary::Get("dice/nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "dice/nothing");
    ASSERT_NE(missing->image, nullptr);
    EXPECT_EQ(missing->image->width, 64);
    EXPECT_EQ(missing->image->height, 64);
    // Magenta and black cells.
    EXPECT_EQ(missing->image->pixels[0], 255);
    EXPECT_EQ(missing->image->pixels[2], 255);
    const size_t nextCell = 8 * 4;
    EXPECT_EQ(missing->image->pixels[nextCell], 0);

    EXPECT_EQ(SpriteLibrary::Get("dice/nothing"), missing);
    EXPECT_EQ(SpriteLibrary::Named("dice/nothing", "Three")->image, missing->image);
    EXPECT_EQ(Log::Count(Log::Level::Error), 1);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/nothing.png"), 1);

    // A file that is not a PNG counts as missing too.
    WriteFile("art/dice/broken.png", "not a png");
    EXPECT_EQ(SpriteLibrary::Get("dice/broken")->image, missing->image);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/broken.png"), 1);
}

// The browser rasterises art at the screen's size: an image of another pixel size keeps the sprite's
// world size through its scale, and the library asks for the format's own file name.
TEST_F(SpriteLibraryTest, ArtOfAnotherFormatKeepsItsWorldSizeAtAnyScale) {
    std::vector<std::string> asked;
    SpriteLibrary::SetArtFormat(".svg", [&asked](const std::string& relative) -> std::optional<Image> {
        asked.push_back(relative);
        if (relative != "art/dice/body.svg") return std::nullopt;
        Image image;
        image.width = 640;
        image.height = 320;
        image.scale = 2.5f;
        return image;
    });
    const Sprite* body = SpriteLibrary::Get("dice/body");
    EXPECT_EQ(body->image->width, 640);
    EXPECT_FLOAT_EQ(body->worldSize().x, 1.0f);
    EXPECT_FLOAT_EQ(body->worldSize().y, 0.5f);

    SpriteLibrary::Get("dice/nothing");
    EXPECT_EQ(asked, (std::vector<std::string>{"art/dice/body.svg", "art/dice/nothing.svg"}));
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/nothing.svg"), 1);

    // Back to the PNG files, with nothing of the other format kept.
    SpriteLibrary::ResetArtFormat();
    WritePng("art/dice/body.png");
    EXPECT_EQ(SpriteLibrary::Get("dice/body")->image->width, 3);
    EXPECT_FLOAT_EQ(SpriteLibrary::Get("dice/body")->pixelsPerUnit, 256.0f);
}

}  // namespace
