#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/support/GameFixture.h"
#include "presentation/GameAssets.h"

namespace dice::testing {
namespace {

// The continue grows its bomb to five times its size at scale 1, the largest any art is drawn: on the tall
// phone it still comes from a raster at least as large as it shows, and it covers the world size the
// routines give it.
TEST(BombArtTest, TheContinuesBombIsDrawnFromARasterOfItsDrawnSize) {
    constexpr float kContinueScale = 5;
    GameFixture fixture({.launch = Launch::Returning, .width = 1170, .height = 2532});
    fixture.Frames(1);
    engine::GameObject* bomb =
        fixture.scene().Instantiate(GameAssets::instance()->bomb, {2, 3, 0}, engine::Quaternion::identity());
    bomb->transform().setLocalScale({kContinueScale, kContinueScale, 1});
    const engine::SpriteRenderer* art = nullptr;
    for (const engine::Transform* t : {&bomb->transform(), bomb->transform().GetChild(0)}) {
        if (const auto* renderer = t ? t->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr)
            art = renderer;
    }
    ASSERT_NE(art, nullptr);
    ASSERT_NE(art->sprite(), nullptr);

    const float worldWidth = art->sprite()->worldSize().x * art->transform().lossyScale().x;
    EXPECT_FLOAT_EQ(worldWidth, kContinueScale);
    const engine::Camera& camera = *engine::Camera::main();
    const float pixelsPerUnit =
        camera.WorldToScreenPoint({1, 0, 0}).x - camera.WorldToScreenPoint({0, 0, 0}).x;
    EXPECT_GE(static_cast<float>(art->sprite()->image->width), worldWidth * pixelsPerUnit);
}

}  // namespace
}  // namespace dice::testing
