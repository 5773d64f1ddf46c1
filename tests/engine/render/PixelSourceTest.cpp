#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "engine/assets/Image.h"
#include "engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::Rgba;
using rendertest::SoftwareTarget;

namespace {

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kClear{0, 0, 0, 255};

// Art whose pixels live elsewhere (as the browser's rasters do): wide enough that its 600 rows come over
// in several strips, red above row 300 and green below, and not ready until told so.
struct HeldArt {
    Image::Rows answer = Image::Rows::NotReady;
    int calls = 0;
    // Calls that asked for rows, not only whether the pixels are there.
    int rowCalls = 0;
    Image image;

    HeldArt() {
        image.width = 1024;
        image.height = 600;
        image.source = [this](int first, int count, uint8_t* into) {
            ++calls;
            if (count > 0) ++rowCalls;
            if (answer != Image::Rows::Copied) return answer;
            for (int row = first; row < first + count; ++row) {
                const Rgba colour = row < 300 ? kRed : kGreen;
                for (int x = 0; x < image.width; ++x) std::memcpy(into + 4 * x, colour.data(), 4);
                into += 4 * image.width;
            }
            return Image::Rows::Copied;
        };
    }
};

class PixelSourceTest : public ::testing::Test {
protected:
    void Draw(const Image& image) {
        target.renderer().Clear({0, 0, 0, 1});
        target.renderer().DrawImage(image, {0, 0, 64, 64}, {1, 1, 1, 1});
    }

    SoftwareTarget target{64, 64};
};

TEST_F(PixelSourceTest, ArtNotReadyIsSkippedThenDrawnWholeOnceItIs) {
    HeldArt art;
    Draw(art.image);
    Draw(art.image);
    EXPECT_EQ(target.Pixel(32, 4), kClear);
    EXPECT_EQ(art.calls, 2) << "asked again in the next frame";
    EXPECT_EQ(art.rowCalls, 0) << "a frame waiting for art only asks whether it is there";
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 2);
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 0) << "counted from the last call";

    art.answer = Image::Rows::Copied;
    Draw(art.image);
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 0);
    // Every strip lands on its own rows.
    EXPECT_EQ(target.Pixel(32, 4), kRed);
    EXPECT_EQ(target.Pixel(32, 30), kRed);
    EXPECT_EQ(target.Pixel(32, 34), kGreen);
    EXPECT_EQ(target.Pixel(32, 60), kGreen);
    const int afterUpload = art.calls;
    EXPECT_GT(afterUpload, 2) << "a large image comes over in strips";

    Draw(art.image);
    EXPECT_EQ(art.calls, afterUpload) << "the texture is kept: the pixels are asked for once";
}

// Art the library dropped and art loaded after it may share an address: each is drawn with its own pixels.
TEST_F(PixelSourceTest, AnImageMadeWhereADrawnOneWasGetsATextureOfItsOwn) {
    std::optional<Image> slot;
    slot.emplace(rendertest::SolidImage(4, 4, kRed));
    Draw(*slot);
    EXPECT_EQ(target.Pixel(32, 32), kRed);

    slot.reset();
    slot.emplace(rendertest::SolidImage(4, 4, kGreen));
    Draw(*slot);
    EXPECT_EQ(target.Pixel(32, 32), kGreen) << "not the texture of the image that was there before";
}

TEST_F(PixelSourceTest, AFrameThatAsksForArtLeavesItsLaterTextToTheNextFrame) {
    HeldArt art;
    const auto frame = [this](const Image& image) {
        target.renderer().TakeSkippedArt();
        target.renderer().Clear({0, 0, 0, 1});
        target.renderer().DrawText("##", {0, 0, 64, 32}, 28, {1, 1, 1, 1}, HorizontalAlign::Left,
                                   VerticalAlign::Top, false, false);
        target.renderer().DrawImage(image, {0, 0, 64, 64}, {1, 1, 1, 1});
        target.renderer().DrawText("##", {0, 32, 64, 32}, 28, {1, 1, 1, 1}, HorizontalAlign::Left,
                                   VerticalAlign::Top, false, false);
    };
    const auto lit = [this](int top) {
        int count = 0;
        for (int y = top; y < top + 32; ++y) {
            for (int x = 0; x < 64; ++x) count += target.Pixel(x, y) != kClear;
        }
        return count;
    };
    frame(art.image);
    EXPECT_GT(lit(0), 0) << "text ahead of the ask is drawn";
    EXPECT_EQ(lit(32), 0) << "text after it waits";
    // The next frame still lacks the same art but asks for nothing new: all its text is drawn.
    frame(art.image);
    EXPECT_GT(lit(0), 0);
    EXPECT_GT(lit(32), 0);

    // Once frames are shown, a frame asking for new art keeps all of its text.
    target.renderer().FramesShown();
    HeldArt later;
    frame(later.image);
    EXPECT_GT(lit(32), 0);
}

TEST_F(PixelSourceTest, ArtWithAStraightUploadComesOverItsRowsWhereTexturesCannotBeBound) {
    HeldArt art;
    art.answer = Image::Rows::Copied;
    int uploads = 0;
    art.image.upload = [&uploads] {
        ++uploads;
        return Image::Rows::Copied;
    };
    // The software renderer binds no textures.
    Draw(art.image);
    EXPECT_EQ(uploads, 0);
    EXPECT_EQ(target.Pixel(32, 4), kRed);
    EXPECT_EQ(target.Pixel(32, 60), kGreen);
}

TEST_F(PixelSourceTest, MissingArtIsAskedForOnceAndDrawsNothing) {
    HeldArt art;
    art.answer = Image::Rows::Missing;
    Draw(art.image);
    Draw(art.image);
    EXPECT_EQ(target.Pixel(32, 32), kClear);
    EXPECT_EQ(art.calls, 1);
}

}  // namespace
