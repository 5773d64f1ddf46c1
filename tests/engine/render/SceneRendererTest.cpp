/*
 * Renders small scenes into 64 by 64 pictures and checks single pixels for placement, draw order,
 * orientation, blending and layering with the overlay. A test fills the fixture's scene, mostly
 * through AddSprite, then has Screenshot render it and probes points well inside or outside where
 * a shape should be. Sprites sit at the centre unless moved, so the pixel at (32, 32) tells which
 * of several was drawn last. The last test covers captures that fail.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/OverlayDrawer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteRenderer.h"
#include "support/StepPlatform.h"

using namespace engine;
using rendertest::PixelAt;
using rendertest::Rgba;

namespace {

constexpr int kSize = 64;
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
// These are 0.2, 0.4 and 0.6 of 255. The colour differs from every sprite's and from the black of
// a frame without a camera, so a probe can't mistake one for another.
constexpr Rgba kBackground{51, 102, 153, 255};

// Dividing by 255 takes 255 to exactly 1 and 51 to 0.2, so an opaque colour should come back from
// a capture as the same bytes and can be compared exactly.
Color ToColor(Rgba c) { return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f}; }

// A 64x64 view of 2x2 world units around the origin: one world unit is 32 pixels.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* camera = f.scene.CreateObject("Main Camera")->AddComponent<Camera>();
        // The orthographic size is half the height of the view, so 1 spreads two world units over
        // the 64 rows.
        camera->setOrthographicSize(1);
        camera->setBackgroundColor(ToColor(kBackground));
        // 32 pixels at 32 pixels per unit: one world unit wide.
        white = rendertest::SolidImage(32, 32);
        // The art is white so that the tint alone decides the colour seen, and one image serves
        // sprites of every colour.
        unitSprite = Sprite{"White", "white", &white, 32, {0.5f, 0.5f}};
    }

    SpriteRenderer* AddSprite(const std::string& name, Rgba colour, int order = 0, Vector3 position = {}) {
        GameObject* object = f.scene.CreateObject(name);
        object->transform().setPosition(position);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->setSprite(&unitSprite);
        renderer->setColor(ToColor(colour));
        renderer->setSortingOrder(order);
        return renderer;
    }

    Image Capture() {
        // A failed capture is recorded with EXPECT, because ASSERT can only be used in functions
        // that return void.
        std::optional<Image> image = Screenshot::Capture(f.scene, kSize, kSize);
        EXPECT_TRUE(image.has_value());
        return image ? *image : Image{};
    }

    testsupport::SceneFixture f;
    Image white;
    Sprite unitSprite;
};

TEST_F(SceneRendererTest, ScreenshotPngHasTheSpriteInTheMiddleAndTheBackgroundInTheCorners) {
    AddSprite("red", kRed);
    const auto file = std::filesystem::path(::testing::TempDir()) / "render-test" / "shot.png";
    // A picture left by an earlier run must not pass for the one written now.
    std::filesystem::remove(file);

    ASSERT_TRUE(Screenshot::RenderToPng(f.scene, kSize, kSize, file));

    int width = 0, height = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, which makes width * height * 4 the right length
    // for the copy below.
    stbi_uc* data = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(data, nullptr);
    Image loaded{width, height, std::vector<uint8_t>(data, data + width * height * 4)};
    stbi_image_free(data);
    EXPECT_EQ(width, kSize);
    EXPECT_EQ(height, kSize);
    EXPECT_EQ(PixelAt(loaded, kSize / 2, kSize / 2), kRed);
    EXPECT_EQ(PixelAt(loaded, 0, 0), kBackground);
    EXPECT_EQ(PixelAt(loaded, kSize - 1, kSize - 1), kBackground);
    // The sprite is one unit (32 pixels) wide, centred.
    EXPECT_EQ(PixelAt(loaded, 17, 32), kRed);
    EXPECT_EQ(PixelAt(loaded, 14, 32), kBackground);
    // The screen size is the platform's again afterwards.
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
}

TEST_F(SceneRendererTest, WorldPositionsUseTheEnginesUpwardY) {
    // Half a unit is 16 pixels, which puts the centre on row 16 and the sprite on rows 0 to 31.
    // With y pointing down, the two probes would swap colours.
    AddSprite("high", kGreen, 0, {0, 0.5f, 0});
    const Image image = Capture();
    // World y 0.5 is in the upper half of the picture, whose rows count from the top.
    EXPECT_EQ(PixelAt(image, 32, 8), kGreen);
    EXPECT_EQ(PixelAt(image, 32, 56), kBackground);
}

TEST_F(SceneRendererTest, ThePivotSitsOnTheObjectsPosition) {
    // Pivot on the left edge: the sprite reaches right of the origin only, also when turned.
    unitSprite.pivot = {0, 0.5f};
    // With this pivot the sprite covers columns 32 to 63 instead of 16 to 47.
    SpriteRenderer* renderer = AddSprite("from the left", kGreen);
    Image image = Capture();
    EXPECT_EQ(PixelAt(image, 40, 32), kGreen);
    EXPECT_EQ(PixelAt(image, 24, 32), kBackground);

    // A positive angle turns counter-clockwise about the pivot, so the part that reached right now
    // reaches up, over rows 0 to 31.
    renderer->transform().setRotation(Quaternion::Euler(90));
    image = Capture();
    EXPECT_EQ(PixelAt(image, 32, 24), kGreen);
    EXPECT_EQ(PixelAt(image, 32, 40), kBackground);
}

TEST_F(SceneRendererTest, OverlapsAreDrawnBySortingOrderThenCreationOrder) {
    struct Case {
        const char* what;
        int firstOrder;
        int secondOrder;
        Rgba expectedOnTop;
    };
    const Case cases[] = {
        {"same order: created later on top", 0, 0, kBlue},
        {"higher order on top although created first", 5, 0, kRed},
        {"negative order below", -1, 0, kBlue},
        {"order beats creation both ways", 0, 3, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* first = AddSprite("first", kRed, c.firstOrder);
        SpriteRenderer* second = AddSprite("second", kBlue, c.secondOrder);
        EXPECT_EQ(PixelAt(Capture(), 32, 32), c.expectedOnTop);
        f.scene.Destroy(&first->gameObject());
        f.scene.Destroy(&second->gameObject());
        // The pair must be gone before the next case. The red sprite of order 5 would otherwise
        // still cover the blue one the third case expects on top.
        f.scene.FlushDestroyed();
    }
}

TEST_F(SceneRendererTest, ReorderingChangesTheTopSpriteAtTheNextFrame) {
    SpriteRenderer* red = AddSprite("red", kRed);
    AddSprite("blue", kBlue);
    EXPECT_EQ(PixelAt(Capture(), 32, 32), kBlue);
    // Red starts below as the older of two sprites of order 0. Raising it between captures shows
    // that the order is not fixed when sprites are created or first drawn.
    red->setSortingOrder(1);
    EXPECT_EQ(PixelAt(Capture(), 32, 32), kRed);
}

// Each sprite is hidden in a different way, and all share the centre, so one probe there covers
// the three.
TEST_F(SceneRendererTest, HiddenRenderersDrawNothing) {
    AddSprite("disabled", kRed)->setEnabled(false);
    AddSprite("inactive", kRed)->gameObject().SetActive(false);
    AddSprite("no sprite", kRed)->setSprite(nullptr);
    EXPECT_EQ(PixelAt(Capture(), 32, 32), kBackground);
}

TEST_F(SceneRendererTest, OrientationFollowsRotationScaleAndFlip) {
    // Left half red, right half blue; drawn 2 units wide and half a unit high.
    const Image halves{4, 1, {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255}};
    const Sprite sprite{"Halves", "halves", &halves, 32, {0.5f, 0.5f}};
    struct Case {
        const char* what;
        float degrees;
        Vector3 scale;
        bool flipX;
        // Probes 24 pixels left of, right of, above and below the centre.
        Rgba left, right, top, bottom;
    };
    const Rgba bg = kBackground;
    // Red starts on the left, so a counter-clockwise quarter turn brings it to the bottom. Half
    // width leaves 32 pixels, columns 16 to 47, which both side probes miss.
    const Case cases[] = {
        {"as is", 0, {1, 1, 1}, false, kRed, kBlue, bg, bg},
        {"quarter turn counter-clockwise", 90, {1, 1, 1}, false, bg, bg, kBlue, kRed},
        {"quarter turn clockwise", -90, {1, 1, 1}, false, bg, bg, kRed, kBlue},
        {"flipped", 0, {1, 1, 1}, true, kBlue, kRed, bg, bg},
        {"negative x scale mirrors", 0, {-1, 1, 1}, false, kBlue, kRed, bg, bg},
        {"negative y scale keeps left and right", 0, {1, -1, 1}, false, kRed, kBlue, bg, bg},
        {"half width", 0, {0.5f, 1, 1}, false, bg, bg, bg, bg},
    };
    SpriteRenderer* renderer = AddSprite("halves", {255, 255, 255, 255});
    renderer->setSprite(&sprite);
    // This makes 64 by 16 pixels, each texel 16 columns wide. The side probes fall in the outer
    // texels, away from where red meets blue, and the top and bottom ones only meet the sprite
    // when it is turned.
    renderer->setSize({2, 0.5f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three properties are set for each case, since the one renderer would otherwise carry
        // a turn, scale or flip into the next.
        renderer->transform().setRotation(Quaternion::Euler(c.degrees));
        renderer->transform().setLocalScale(c.scale);
        renderer->setFlipX(c.flipX);
        const Image image = Capture();
        EXPECT_EQ(PixelAt(image, 8, 32), c.left);
        EXPECT_EQ(PixelAt(image, 56, 32), c.right);
        EXPECT_EQ(PixelAt(image, 32, 8), c.top);
        EXPECT_EQ(PixelAt(image, 32, 56), c.bottom);
    }
}

TEST_F(SceneRendererTest, TintAlphaBlendsWithWhatIsBelow) {
    AddSprite("half red", kRed)->setColor({1, 0, 0, 0.5f});
    const Rgba blended = PixelAt(Capture(), 32, 32);
    // Half of each colour gives about (153, 51, 76). The tolerance of 2 allows for an alpha of 0.5
    // having no exact byte value.
    EXPECT_NEAR(blended[0], (255 + kBackground[0]) / 2, 2);
    EXPECT_NEAR(blended[1], kBackground[1] / 2, 2);
    EXPECT_NEAR(blended[2], kBackground[2] / 2, 2);
}

TEST_F(SceneRendererTest, ParticlesAreDrawnInWorldSpace) {
    GameObject* emitter = f.scene.CreateObject("particles");
    emitter->transform().setPosition({0.5f, 0, 0});
    auto* particles = emitter->AddComponent<ParticleSystem>();
    // Without speed, and with equal sizes and colours at start and end, the particle looks the
    // same at any age, so the probes don't depend on time.
    particles->settings.startSpeedMin = particles->settings.startSpeedMax = 0;
    particles->settings.startSize = particles->settings.endSize = 0.5f;
    particles->settings.startColor = particles->settings.endColor = ToColor(kGreen);
    particles->settings.burstCount = 1;
    particles->Play();
    const Image image = Capture();
    // The emitter's x of 0.5 is column 48, and half a unit is 16 pixels: the particle covers
    // columns 40 to 55 and leaves the centre clear.
    EXPECT_EQ(PixelAt(image, 48, 32), kGreen);
    EXPECT_EQ(PixelAt(image, 32, 32), kBackground);
}

// Fills the top left 40 by 40 pixels, which hides the centre but leaves (45, 45), still within a
// centred unit sprite, to show what lies below.
class FillingOverlay : public OverlayDrawer {
public:
    void Draw(Scene&, DrawList& frame) override { frame.FillRect({0, 0, 40, 40}, ToColor(kGreen)); }
};

TEST_F(SceneRendererTest, OverlayIsDrawnOverTheWorld) {
    AddSprite("red", kRed, 1000);
    FillingOverlay overlay;
    SceneRenderer::SetOverlay(&overlay);
    const Image image = Capture();
    EXPECT_EQ(PixelAt(image, 32, 32), kGreen);
    EXPECT_EQ(PixelAt(image, 45, 45), kRed);
}

// Something carried across the UI is drawn over it, and only that.
TEST_F(SceneRendererTest, SpritesFromTheAboveOverlayOrderOnAreDrawnOverTheOverlay) {
    // One below the limit is the highest order that must stay under the overlay; the blue sprite
    // below takes the limit itself, the first that must be above.
    AddSprite("red", kRed, SceneRenderer::kAboveOverlayOrder - 1);
    FillingOverlay overlay;
    SceneRenderer::SetOverlay(&overlay);
    EXPECT_EQ(PixelAt(Capture(), 32, 32), kGreen);
    AddSprite("carried", kBlue, SceneRenderer::kAboveOverlayOrder);
    const Image image = Capture();
    EXPECT_EQ(PixelAt(image, 32, 32), kBlue);
}

TEST_F(SceneRendererTest, WithoutACameraTheWorldIsNotDrawn) {
    AddSprite("red", kRed);
    // The background colour belongs to the camera, so without an enabled one the capture still
    // succeeds but is plain opaque black.
    Camera::FirstIn(f.scene)->setEnabled(false);
    EXPECT_EQ(PixelAt(Capture(), 32, 32), (Rgba{0, 0, 0, 255}));
}

TEST_F(SceneRendererTest, ScreenshotFailuresAreLoggedAndReported) {
    // The count further down is of all errors, so those logged earlier must not be in it.
    Log::ClearCapture();
    EXPECT_FALSE(Screenshot::Capture(f.scene, 0, 10));
    // A file where the folder should be.
    const auto blocker = std::filesystem::path(::testing::TempDir()) / "render-test-blocker";
    // An earlier run may have left something under this name, which has to be free for a plain
    // file.
    std::filesystem::remove_all(blocker);
    { std::ofstream(blocker) << "x"; }
    EXPECT_FALSE(Screenshot::RenderToPng(f.scene, 8, 8, blocker / "shot.png"));
    // One error for the picture of zero width and one for the file that can't be written; the next
    // check ties the second to its full path.
    EXPECT_EQ(Log::Count(Log::Level::Error), 2);
    EXPECT_EQ(Log::Count(Log::Level::Error, "Could not write screenshot " + (blocker / "shot.png").string()),
              1);
}

}  // namespace
