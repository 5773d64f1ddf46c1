#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/state/EngineScope.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRenderer.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 108;
constexpr int kHeight = 192;
constexpr int kSettleLimit = 240;

// A world of two overlapping sprites and some particles under a canvas with a label and a partly
// filled bar, on the headless platform's kept screen. Every frame is checked against a full drawing of
// the same moment (the platform's screenshot, taken as the frame renders): what the screen shows is
// never stale, whether the frame was drawn or left alone.
class FrameGateTest : public ::testing::Test {
protected:
    FrameGateTest() {
        SceneRenderer::SetOverlay(&ui);
        platform.SetScreenSize(kWidth, kHeight);
        platform.KeepScreen();
        camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->setOrthographicSize(1);
        camera->setBackgroundColor({0.2f, 0.4f, 0.6f, 1});
        white = rendertest::SolidImage(32, 32);
        black = rendertest::SolidImage(32, 32, {0, 0, 0, 255});
        whiteSprite = Sprite{"White", "white", &white, 32, {0.5f, 0.5f}};
        blackSprite = Sprite{"Black", "black", &black, 32, {0.5f, 0.5f}};
        red = AddSprite("red", {1, 0, 0, 1}, {-0.3f, 0, 0});
        blue = AddSprite("blue", {0, 0, 1, 1}, {0.3f, 0, 0});
        auto* sparks = scene.CreateObject("sparks")->AddComponent<ParticleSystem>();
        sparks->settings.playOnStart = false;
        sparks->settings.lifetime = 0.2f;
        sparks->settings.startSize = 0.3f;
        particles = sparks;
        BuildCanvas();
    }

    SpriteRenderer* AddSprite(const std::string& name, const Color& color, const Vector3& position) {
        GameObject* object = scene.CreateObject(name);
        object->transform().setPosition(position);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->setSprite(&whiteSprite);
        sprite->setColor(color);
        return sprite;
    }

    void BuildCanvas() {
        GameObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        group = canvas->AddComponent<CanvasGroup>();
        label = Element("label", {540, 1600}, {1000, 300}, canvas)->AddComponent<Text>();
        label->text = "Score 12";
        label->fontSize = 160;
        bar = Element("bar", {540, 300}, {1000, 200}, canvas)->AddComponent<ui::Image>();
        bar->color = {0, 1, 0, 1};
        bar->sprite = &whiteSprite;
        bar->fillAmount = 0.75f;
    }

    GameObject* Element(const std::string& name, Vector2 center, Vector2 size, GameObject* parent) {
        GameObject* object = scene.CreateObject(name, &parent->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->anchoredPosition = center;
        rect->sizeDelta = size;
        return object;
    }

    // Runs one frame; whether the kept screen drew it.
    bool Frame() {
        const std::filesystem::path shot = temp.path() / "frame.png";
        platform.RequestScreenshot(shot);
        const int before = platform.framesDrawn();
        loop.Frame();
        const std::optional<Image> full = rendertest::DecodedPng(shot);
        const std::optional<Image> shown = platform.ScreenPixels();
        EXPECT_TRUE(full && shown && full->pixels == shown->pixels)
            << "the screen is stale in frame " << Time::frameCount();
        return platform.framesDrawn() > before;
    }

    // Runs frames until three in a row draw nothing; false when that does not happen.
    bool Settle() {
        for (int frame = 0, quiet = 0; frame < kSettleLimit; ++frame) {
            quiet = Frame() ? 0 : quiet + 1;
            if (quiet == 3) return true;
        }
        return false;
    }

    EngineScope engine;
    testsupport::TempDir temp{"frame-gate"};
    UIRenderer ui;
    Scene scene;
    HeadlessPlatform platform;
    FrameLoop loop{scene, platform};
    Image white;
    Image black;
    Sprite whiteSprite;
    Sprite blackSprite;
    Camera* camera = nullptr;
    SpriteRenderer* red = nullptr;
    SpriteRenderer* blue = nullptr;
    ParticleSystem* particles = nullptr;
    CanvasGroup* group = nullptr;
    Text* label = nullptr;
    ui::Image* bar = nullptr;
};

// Whatever changes what a pixel shows is drawn in the very frame it changes in; once nothing changes,
// nothing is drawn.
TEST_F(FrameGateTest, EveryVisibleChangeIsDrawnInItsFrameAndAnUnchangedFrameIsNot) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"a sprite moves",
         [&] {
             red->transform().setPosition({-0.2f, 0.1f, 0});
         }},
        {"a sprite turns", [&] { blue->transform().setRotation(Quaternion::Euler(30)); }},
        {"a sprite grows",
         [&] {
             red->transform().setLocalScale({1.3f, 1.3f, 1});
         }},
        {"a sprite's colour",
         [&] {
             red->setColor({1, 1, 0, 1});
         }},
        {"a sprite's alpha",
         [&] {
             blue->setColor({0, 0, 1, 0.5f});
         }},
        {"a sprite's art", [&] { red->setSprite(&blackSprite); }},
        {"a sprite's flip", [&] { blue->setFlipX(true); }},
        {"the sprites' order", [&] { red->setSortingOrder(1); }},
        {"a sprite hidden", [&] { blue->gameObject().SetActive(false); }},
        {"a sprite shown again", [&] { blue->gameObject().SetActive(true); }},
        {"the camera's background",
         [&] {
             camera->setBackgroundColor({0.6f, 0.4f, 0.2f, 1});
         }},
        {"the camera's size", [&] { camera->setOrthographicSize(1.5f); }},
        {"the camera moves",
         [&] {
             camera->transform().setPosition({0.2f, 0, -10});
         }},
        {"particles", [&] { particles->Play(); }},
        {"a label's text", [&] { label->text = "Score 13"; }},
        {"a label's colour",
         [&] {
             label->color = {1, 0, 0, 1};
         }},
        {"a label's size", [&] { label->fontSize = 120; }},
        {"a bar's fill", [&] { bar->fillAmount = 0.4f; }},
        {"a canvas group's alpha", [&] { group->alpha = 0.5f; }},
        {"a new object",
         [&] {
             AddSprite("green", {0, 1, 0, 1}, {0, 0.5f, 0});
         }},
        {"the screen's size", [&] { platform.SetScreenSize(kWidth + 12, kHeight); }},
    };
    ASSERT_TRUE(Settle());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_TRUE(Frame()) << "drawn in the frame of the change";
        EXPECT_TRUE(Settle());
        const int drawn = platform.framesDrawn();
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(platform.framesDrawn(), drawn) << "nothing changes, nothing is drawn";
    }
}

// Art still being made is skipped by the frames that draw it, which are drawn again until it has come,
// and the frame it comes in shows it, however unchanged the scene.
TEST_F(FrameGateTest, FramesLackingArtAreDrawnUntilItComes) {
    // A frame that asks for missing art draws no text until frames are shown: no text here.
    label->gameObject().SetActive(false);
    bool ready = false;
    Image late{32, 32, {}};
    late.source = [&ready, &pixels = white.pixels](int first, int count, uint8_t* into) {
        if (!ready) return Image::Rows::NotReady;
        std::copy_n(pixels.begin() + first * 32 * 4, count * 32 * 4, into);
        return Image::Rows::Copied;
    };
    const Sprite lateSprite{"Late", "late", &late, 32, {0.5f, 0.5f}};
    red->setSprite(&lateSprite);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Frame()) << "frame " << i << " lacks its art";
    ready = true;
    EXPECT_TRUE(Frame()) << "the art came";
    EXPECT_FALSE(Frame());
}

}  // namespace
