#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Image.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteLibrary.h"
#include "engine/log/Log.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An asset root of the test's own, with the previous root, the sprite cache and the log capture reset
// around it.
class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = AssetPaths::Root();
        root = temp.path();
        // The write helpers open files without creating folders, so the art folder has to exist
        // first.
        fs::create_directories(root / "art" / "dice");
        AssetPaths::SetRoot(root);
        // Tests reuse names such as "dice/nothing"; a sprite cached by an earlier test would hide
        // the load and its log line.
        SpriteLibrary::Clear();
        Log::ClearCapture();
    }
    void TearDown() override {
        // Done here as well as in the test that changes the format, since a failed assertion there
        // can leave early with a loader that refers to a local variable.
        SpriteLibrary::ResetArtFormat();
        AssetPaths::SetRoot(previousRoot);
    }

    testsupport::TempDir temp{"dice-assets"};

    // Binary mode keeps line endings as given on Windows, which the byte-for-byte comparison
    // relies on.
    void WriteFile(const fs::path& relative, const std::string& content) {
        std::ofstream(root / relative, std::ios::binary) << content;
    }

    // A 3x2 PNG whose first pixel is green and the rest blue.
    void WritePng(const fs::path& relative) {
        uint8_t pixels[3 * 2 * 4];
        for (int i = 0; i < 6; ++i) {
            const uint8_t rgba[] = {0, static_cast<uint8_t>(i == 0 ? 255 : 0),
                                    static_cast<uint8_t>(i == 0 ? 0 : 255), 255};
            std::copy(rgba, rgba + 4, pixels + i * 4);
        }
        // The last argument is the length of a row in bytes, 3 pixels * 4 channels = 12. A failed
        // assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(stbi_write_png((root / relative).string().c_str(), 3, 2, 4, pixels, 3 * 4));
    }

    fs::path previousRoot;
    fs::path root;
};

TEST_F(AssetTest, ReadTextReturnsTheBytesOrLogsTheMissingFile) {
    // The length is passed because the text holds a null byte, where a plain literal would stop: 4
    // + 2 + 1 + 6 = 13 bytes.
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

TEST_F(AssetTest, SpritesLoadOnceAndKeepTheirPointers) {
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

TEST_F(AssetTest, NamedSpritesShareTheImageUnderTheirOwnName) {
    WritePng("art/dice/face_classic_1.png");
    const Sprite* plain = SpriteLibrary::Get("dice/face_classic_1");
    const Sprite* one = SpriteLibrary::Named("dice/face_classic_1", "One");
    const Sprite* six = SpriteLibrary::Named("dice/face_classic_1", "Six");
    EXPECT_EQ(one->name, "One");
    EXPECT_EQ(one->id, "dice/face_classic_1");
    // Pointers are compared: the names share one loaded image, while each name gets a sprite of
    // its own.
    EXPECT_EQ(one->image, plain->image);
    EXPECT_NE(one, plain);
    EXPECT_NE(one, six);
    // Asking again for the same path and name gives the same sprite, so its pointer can be kept.
    EXPECT_EQ(SpriteLibrary::Named("dice/face_classic_1", "One"), one);
}

TEST_F(AssetTest, MissingArtLogsOnceAndDrawsThePlaceholder) {
    const Sprite* missing = SpriteLibrary::Get("dice/nothing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->name, "dice/nothing");
    ASSERT_NE(missing->image, nullptr);
    EXPECT_EQ(missing->image->width, 64);
    EXPECT_EQ(missing->image->height, 64);
    // Magenta and black cells.
    EXPECT_EQ(missing->image->pixels[0], 255);
    EXPECT_EQ(missing->image->pixels[2], 255);
    // Eight pixels of four bytes on, in the top row, where the magenta has changed to black.
    const size_t nextCell = 8 * 4;
    EXPECT_EQ(missing->image->pixels[nextCell], 0);

    EXPECT_EQ(SpriteLibrary::Get("dice/nothing"), missing);
    EXPECT_EQ(SpriteLibrary::Named("dice/nothing", "Three")->image, missing->image);
    // Three look-ups, one of them under another name, leave a single error: the failure is cached
    // like a loaded sprite.
    EXPECT_EQ(Log::Count(Log::Level::Error), 1);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/nothing.png"), 1);

    // A file that is not a PNG counts as missing too.
    WriteFile("art/dice/broken.png", "not a png");
    // Another missing path shares the placeholder's image but logs an error of its own.
    EXPECT_EQ(SpriteLibrary::Get("dice/broken")->image, missing->image);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/broken.png"), 1);
}

// The browser rasterises art at the screen's size: an image of another pixel size keeps the sprite's
// world size through its scale, and the library asks for the format's own file name.
TEST_F(AssetTest, ArtOfAnotherFormatKeepsItsWorldSizeAtAnyScale) {
    std::vector<std::string> asked;
    // Stands in for the format's loader: it notes each path it is asked for and knows just one, so
    // returning nothing takes the missing-art route.
    SpriteLibrary::SetArtFormat(".svg", [&asked](const std::string& relative) -> std::optional<Image> {
        asked.push_back(relative);
        if (relative != "art/dice/body.svg") return std::nullopt;
        Image image;
        image.width = 640;
        image.height = 320;
        // The scale multiplies the 256 pixels per unit: 640 / (256 * 2.5) = 1 unit wide and 320 /
        // 640 = 0.5 high.
        image.scale = 2.5f;
        return image;
    });
    const Sprite* body = SpriteLibrary::Get("dice/body");
    EXPECT_EQ(body->image->width, 640);
    EXPECT_FLOAT_EQ(body->worldSize().x, 1.0f);
    EXPECT_FLOAT_EQ(body->worldSize().y, 0.5f);

    SpriteLibrary::Get("dice/nothing");
    // One request per sprite, in order, with the extension already in the path.
    EXPECT_EQ(asked, (std::vector<std::string>{"art/dice/body.svg", "art/dice/nothing.svg"}));
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset art/dice/nothing.svg"), 1);

    // Back to the PNG files, with nothing of the other format kept.
    SpriteLibrary::ResetArtFormat();
    WritePng("art/dice/body.png");
    // The same name gave a width of 640 before; 3 shows that the reset dropped the cached sprite.
    EXPECT_EQ(SpriteLibrary::Get("dice/body")->image->width, 3);
    EXPECT_FLOAT_EQ(SpriteLibrary::Get("dice/body")->pixelsPerUnit, 256.0f);
}

TEST_F(AssetTest, JsonLoadsByNameInKeyOrder) {
    // The keys are out of alphabetical order on purpose: a sorting JSON type would give alpha,
    // mid, zeta.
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
    // An assertion that ends the test, because the next line reads the last captured entry and
    // there must be one.
    ASSERT_EQ(Log::Count(Log::Level::Error), 1);
    EXPECT_NE(Log::Captured().back().text.find("broken.json"), std::string::npos);

    EXPECT_EQ(Resources::LoadJson("absent"), std::nullopt);
    // Counted by its text, since the error about the broken file is still in the capture.
    EXPECT_EQ(Log::Count(Log::Level::Error, "Missing asset absent.json"), 1);
}

}  // namespace
