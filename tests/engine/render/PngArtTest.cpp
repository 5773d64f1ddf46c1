#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <filesystem>
#include <vector>

#include "engine/assets/AssetPaths.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteLibrary.h"
#include "support/TempDir.h"

using namespace engine;
using rendertest::Rgba;
namespace fs = std::filesystem;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

// PNG art in an asset root of the test's own, drawn through a software renderer.
class PngArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = AssetPaths::Root();
        AssetPaths::SetRoot(temp.path());
        fs::create_directories(temp.path() / "art");
        SpriteLibrary::ResetArtFormat();
    }
    void TearDown() override {
        SpriteLibrary::ResetArtFormat();
        AssetPaths::SetRoot(previousRoot);
    }

    // A PNG of columns in turn of each colour.
    void WritePng(const char* id, int width, int height, std::vector<Rgba> columns) {
        std::vector<uint8_t> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba& colour = columns[static_cast<size_t>(x) % columns.size()];
                pixels.insert(pixels.end(), colour.begin(), colour.end());
            }
        }
        const fs::path file = temp.path() / "art" / (std::string(id) + ".png");
        ASSERT_TRUE(stbi_write_png(file.string().c_str(), width, height, 4, pixels.data(), width * 4));
    }

    // The top left pixel of what a texture of the sprite is made from.
    static Rgba FirstPixel(const Sprite& sprite) {
        std::vector<uint8_t> rows(static_cast<size_t>(sprite.image->width * sprite.image->height) * 4);
        EXPECT_EQ(sprite.image->source(0, sprite.image->height, rows.data()), Image::Rows::Copied);
        return {rows[0], rows[1], rows[2], rows[3]};
    }

    Rgba DrawAndRead(const Sprite& sprite) {
        target.renderer().Clear({0, 0, 0, 1});
        target.renderer().DrawSprite(sprite, {4, 4}, {8, 8}, 0, {1, 1, 1, 1});
        return target.Pixel(4, 4);
    }

    testsupport::TempDir temp{"dice-png-art"};
    fs::path previousRoot;
    rendertest::SoftwareTarget target{8, 8};
};

// Nothing of a file's pixels is kept once its texture has them, so textures lost with the renderer's
// device are made again from the file.
TEST_F(PngArtTest, PixelsComeFromTheFileEachTimeATextureIsMade) {
    WritePng("face", 16, 16, {kRed});
    const Sprite& face = *SpriteLibrary::Get("face");
    EXPECT_TRUE(face.image->pixels.empty()) << "only the size is read as the sprite loads";
    EXPECT_EQ(face.image->width, 16);
    EXPECT_EQ(DrawAndRead(face), kRed);

    WritePng("face", 16, 16, {kGreen});
    EXPECT_EQ(DrawAndRead(face), kRed) << "the texture is kept while the renderer has it";
    target.renderer().DropTextures();
    EXPECT_EQ(DrawAndRead(face), kGreen) << "made again from the file";

    fs::remove(temp.path() / "art" / "face.png");
    target.renderer().DropTextures();
    EXPECT_EQ(DrawAndRead(face), kBlack) << "a file gone since draws nothing, and breaks nothing";
}

// A window smaller than the art's screen has its art made smaller: each pixel the mean of those it
// covers, colours weighted by their alpha, and the sprites keep their world size.
TEST_F(PngArtTest, ArtScaledDownAveragesItsPixelsAndKeepsItsWorldSize) {
    WritePng("stripes", 16, 8, {kRed, kGreen});
    WritePng("half", 16, 8, {{255, 255, 255, 255}, {0, 0, 0, 0}});
    const Sprite& stripes = *SpriteLibrary::Get("stripes");
    const Sprite& half = *SpriteLibrary::Get("half");
    const Vector2 worldSize = stripes.worldSize();
    EXPECT_EQ(FirstPixel(stripes), kRed) << "at the file's own size first";

    SpriteLibrary::SetArtScale(0.5f);
    EXPECT_EQ(SpriteLibrary::Get("stripes"), &stripes) << "the sprites handed out stay valid";
    EXPECT_EQ(stripes.image->width, 8);
    EXPECT_EQ(stripes.image->height, 4);
    EXPECT_FLOAT_EQ(stripes.worldSize().x, worldSize.x);
    EXPECT_FLOAT_EQ(stripes.worldSize().y, worldSize.y);
    const Rgba mixed = FirstPixel(stripes);
    EXPECT_NEAR(mixed[0], 128, 1);
    EXPECT_NEAR(mixed[1], 128, 1);
    // Half covered by white: half as opaque, and no darker for the clear pixels' black.
    EXPECT_EQ(FirstPixel(half)[0], 255);
    EXPECT_NEAR(FirstPixel(half)[3], 128, 1);
    EXPECT_NEAR(DrawAndRead(half)[0], 128, 1) << "drawn as the file's two pixels were";

    WritePng("wide", 20, 4, {kGreen});
    EXPECT_EQ(SpriteLibrary::Get("wide")->image->width, 10) << "art loaded after comes at the scale too";
}

}  // namespace
