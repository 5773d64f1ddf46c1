/*
 * Checks that the SDL window keeps a sprite's texture between frames and makes it again after the
 * renderer reports a loss. SetUp registers an art format whose pixel source counts its calls, then
 * opens a window and places a camera and one sprite. Each test frame polls events and renders, so
 * a pushed reset event shows up as a higher upload count.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTestSupport.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/state/EngineScope.h"

using namespace engine;

namespace {

// The window on SDL's dummy video driver (the tests' environment), drawing one sprite whose pixels are
// counted each time a texture is made of them.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        SpriteLibrary::SetArtFormat(".counted", [this](const std::string&) -> std::optional<Image> {
            Image image;
            image.width = image.height = 4;
            image.source = [this](int, int count, uint8_t* into) {
                // A call for zero rows writes nothing and is not counted. A row is 4 pixels of 4
                // bytes, hence 16 bytes per row.
                if (count > 0) {
                    ++uploads;
                    std::memset(into, 255, static_cast<size_t>(count) * 16);
                }
                return Image::Rows::Copied;
            };
            return image;
        });
        // Skipping returns from SetUp and passes over the test body, but TearDown still runs.
        if (platform.Open(64, 64) != SdlPlatform::OpenResult::Opened) GTEST_SKIP() << "no video driver";
        scene.CreateObject("Main Camera")->AddComponent<Camera>();
        scene.CreateObject("Dot")->AddComponent<SpriteRenderer>()->setSprite(SpriteLibrary::Get("dot"));
    }
    // The registered format captures this fixture, so it must be gone before the fixture is.
    void TearDown() override { SpriteLibrary::ResetArtFormat(); }

    void Frame() {
        // Events come first, so that a reset is handled before the same frame draws.
        platform.PollEvents();
        platform.Render(scene);
    }

    EngineScope engine;
    int uploads = 0;
    SdlPlatform platform;
    Scene scene;
};

TEST_F(SdlPlatformTest, TexturesTheRendererLostAreMadeAgainFromTheArt) {
    Frame();
    Frame();
    EXPECT_EQ(uploads, 1) << "a texture is kept while the renderer has it";

    int expected = 1;
    for (const Uint32 reset : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
        SDL_Event event{};
        event.type = reset;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        Frame();
        // Each kind of reset costs one upload: the count goes from 1 to 2, then to 3, and the
        // second frame after each adds none.
        EXPECT_EQ(uploads, ++expected) << "after event " << reset;
        Frame();
        EXPECT_EQ(uploads, expected) << "once";
    }
}

}  // namespace
