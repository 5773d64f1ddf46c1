/*
 * Drives the texture warm-up with a fake art format, so a test decides when pixels become
 * available and counts the calls made for them. SpriteLibrary::Get loads an image whose callbacks
 * answer from a HeldRaster, and a call to warmUp.Step plays the part of one frame. Tests register
 * the raster, load the art, step, and then compare the counters, the number of textures made and
 * what the renderer reports as prepared. The format is installed through a static call, so the
 * fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureWarmUp.h"

using namespace engine;
using rendertest::SoftwareTarget;

namespace {

// Art kept elsewhere, as the browser keeps its rasters: each file answers as told, and counts how often
// its pixels were asked for (which would hurry them) and how often it was only looked at.
struct HeldRaster {
    // NotReady is the default, so an entry that is merely created stands for art still being made.
    Image::Rows answer = Image::Rows::NotReady;
    int asked = 0;
    int looked = 0;
};

class TextureWarmUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is looked up when art is loaded, so a raster must be registered before Get is
        // called for its id; an unknown path returns nullopt, as for a file that does not exist.
        SpriteLibrary::SetArtFormat(".held", [this](const std::string& relative) -> std::optional<Image> {
            auto found = rasters.find(relative);
            if (found == rasters.end()) return std::nullopt;
            HeldRaster& raster = found->second;
            Image image;
            image.width = image.height = 4;
            image.source = [&raster](int, int count, uint8_t* into) {
                // Counted before the answer is looked at, so a request that gets NotReady or
                // Missing counts too.
                ++raster.asked;
                // A row is 4 pixels of 4 bytes, so 4 rows fill 64 bytes with 255, which is opaque
                // white.
                if (raster.answer == Image::Rows::Copied && count > 0)
                    std::memset(into, 255, static_cast<size_t>(count) * 16);
                return raster.answer;
            };
            image.ready = [&raster] {
                ++raster.looked;
                // Missing counts as ready: the waiting is over, though no pixels will come.
                return raster.answer != Image::Rows::NotReady;
            };
            return image;
        });
    }
    void TearDown() override { SpriteLibrary::ResetArtFormat(); }

    // The first use creates the entry, so a bare call registers art. The key must match the path
    // the library asks for: "a" becomes "art/a.held".
    HeldRaster& Raster(const std::string& id) { return rasters["art/" + id + ".held"]; }
    bool Prepared(const std::string& id) {
        return target.renderer().Prepared(*SpriteLibrary::Get(id)->image);
    }

    // The image callbacks hold references to these elements, which a std::map keeps valid while
    // further entries are added.
    std::map<std::string, HeldRaster> rasters;
    SoftwareTarget target{8, 8};
    TextureWarmUp warmUp;
};

TEST_F(TextureWarmUpTest, MakesOneTextureAFrameOfArtNeverDrawnUntilAllHaveOne) {
    for (const char* id : {"a", "b", "c"}) Raster(id).answer = Image::Rows::Copied;
    // Loading is enough to enlist the art: Step gets only the renderer and finds the images
    // through the library.
    for (const char* id : {"a", "b", "c"}) SpriteLibrary::Get(id);

    EXPECT_EQ(warmUp.Step(target.renderer()), 1);
    EXPECT_EQ(warmUp.Step(target.renderer()), 1);
    EXPECT_EQ(warmUp.Step(target.renderer()), 1);
    EXPECT_TRUE(Prepared("a") && Prepared("b") && Prepared("c"));
    EXPECT_EQ(warmUp.Step(target.renderer()), 0) << "nothing left to make";
    for (const char* id : {"a", "b", "c"}) EXPECT_EQ(Raster(id).looked, 1) << id << ": not looked at again";

    // The first draw of warmed art takes its texture as it is: no pixels asked for, nothing skipped.
    const int asked = Raster("a").asked;
    target.renderer().DrawSprite(*SpriteLibrary::Get("a"), {4, 4}, {8, 8}, 0, {1, 1, 1, 1});
    EXPECT_EQ(Raster("a").asked, asked);
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 0);
    EXPECT_EQ(target.Pixel(4, 4), (rendertest::Rgba{255, 255, 255, 255}));
}

TEST_F(TextureWarmUpTest, ArtStillBeingMadeIsHurriedOneAtATimeAndDoesNotHoldUpTheRest) {
    for (const char* id : {"a", "b"}) Raster(id);  // still being made
    Raster("c").answer = Image::Rows::Copied;
    for (const char* id : {"a", "b", "c"}) SpriteLibrary::Get(id);

    // The result counts textures made, so asking for the pixels of "a" in vain adds nothing and
    // the 1 comes from "c".
    EXPECT_EQ(warmUp.Step(target.renderer()), 1);
    EXPECT_TRUE(Prepared("c"));
    EXPECT_FALSE(Prepared("a") || Prepared("b"));
    EXPECT_EQ(Raster("a").asked, 1) << "its pixels asked for, which hurries them";
    EXPECT_EQ(Raster("b").asked, 0) << "only one raster is hurried at a time";
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 0) << "no draw was skipped";

    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(warmUp.Step(target.renderer()), 0);
    EXPECT_EQ(Raster("a").asked, 1) << "waited for, only looked at";
    // One look in the first step and one in each of the three idle steps make 4.
    EXPECT_EQ(Raster("a").looked, 4) << "once a frame";
    EXPECT_EQ(Raster("b").asked, 0);

    // The callbacks read this same entry, so the new answer counts from the next step without
    // loading again.
    Raster("a").answer = Image::Rows::Copied;
    EXPECT_EQ(warmUp.Step(target.renderer()), 1);
    EXPECT_TRUE(Prepared("a"));
    warmUp.Step(target.renderer());
    EXPECT_EQ(Raster("b").asked, 1) << "the next one is hurried once the first has its texture";
}

TEST_F(TextureWarmUpTest, HurriedArtDroppedByTheLibraryDoesNotStopTheHurrying) {
    Raster("a");  // still being made
    SpriteLibrary::Get("a");
    warmUp.Step(target.renderer());
    EXPECT_EQ(Raster("a").asked, 1);

    // This drops "a" while it is the one being hurried. Since only one is hurried at a time, a
    // warm-up still waiting for it would never ask for "b".
    SpriteLibrary::Clear();
    Raster("b");
    SpriteLibrary::Get("b");
    warmUp.Step(target.renderer());
    EXPECT_EQ(Raster("b").asked, 1);
}

TEST_F(TextureWarmUpTest, LooksAtMostItsShareOfArtAFrame) {
    // Three times the limit is loaded and none of it is ready, so the looks are bounded by the cap
    // and not by a lack of art.
    for (int i = 0; i < 3 * TextureWarmUp::kLooksPerFrame; ++i) {
        Raster(std::to_string(i));  // still being made
        SpriteLibrary::Get(std::to_string(i));
    }
    EXPECT_EQ(warmUp.Step(target.renderer()), 0);
    int looked = 0;
    // Summed over all rasters, so the test does not depend on which ones are looked at first.
    for (auto& [path, raster] : rasters) looked += raster.looked;
    EXPECT_EQ(looked, TextureWarmUp::kLooksPerFrame);
}

TEST_F(TextureWarmUpTest, ArtThatFailedOrIsMissingIsLeftAloneAndBreaksNothing) {
    // This art loads but its pixels fail, unlike "missing" below, for which the format returns no
    // image at all.
    Raster("failed").answer = Image::Rows::Missing;
    Raster("good").answer = Image::Rows::Copied;
    SpriteLibrary::Get("failed");
    SpriteLibrary::Get("missing");  // no such file: the placeholder, which is no loaded art
    SpriteLibrary::Get("good");

    for (int frame = 0; frame < 3; ++frame) warmUp.Step(target.renderer());
    EXPECT_TRUE(Prepared("good"));
    // Prepared means settled here, so it is no proof that there are pixels to draw.
    EXPECT_TRUE(Prepared("failed")) << "its failure is settled: not looked at again";
    EXPECT_EQ(Raster("failed").looked, 1);
    EXPECT_EQ(Raster("failed").asked, 1);
    target.renderer().DrawSprite(*SpriteLibrary::Get("failed"), {4, 4}, {8, 8}, 0, {1, 1, 1, 1});
    EXPECT_EQ(Raster("failed").asked, 1) << "nor asked again when drawn";
    EXPECT_EQ(target.renderer().TakeSkippedArt(), 0);
}

TEST_F(TextureWarmUpTest, ArtThatWaitsForItsFirstDrawIsMadeOnlyWhenDrawn) {
    for (const char* id : {"shown", "other"}) Raster(id).answer = Image::Rows::Copied;
    SpriteLibrary::Get("shown");
    SpriteLibrary::Get("other");
    // Set before the first step, because the pixels are ready and a step could otherwise make the
    // texture.
    SpriteLibrary::WaitForFirstDraw("other");

    for (int frame = 0; frame < 3; ++frame) warmUp.Step(target.renderer());
    EXPECT_TRUE(Prepared("shown"));
    EXPECT_FALSE(Prepared("other"));
    EXPECT_EQ(Raster("other").asked + Raster("other").looked, 0) << "not even looked at";

    // The draw asks for the pixels itself, so the art already shows in this same call.
    target.renderer().DrawSprite(*SpriteLibrary::Get("other"), {4, 4}, {8, 8}, 0, {1, 1, 1, 1});
    EXPECT_TRUE(Prepared("other"));
    EXPECT_EQ(target.Pixel(4, 4), (rendertest::Rgba{255, 255, 255, 255}));
}

TEST(TextureWarmUpEmpty, NoArtLoadedMakesNothing) {
    // There is no fixture here, so the test empties the library itself; art left loaded could give
    // Step something to make.
    SpriteLibrary::Clear();
    SoftwareTarget target{8, 8};
    TextureWarmUp warmUp;
    EXPECT_EQ(warmUp.Step(target.renderer()), 0);
}

}  // namespace
