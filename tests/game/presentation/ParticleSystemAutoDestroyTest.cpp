/*
 * Checks that the component removes its object once the particle effect has run out, and leaves an
 * object without an effect alone.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "game/support/GameFixture.h"
#include "presentation/ParticleSystemAutoDestroy.h"

namespace dice::testing {
namespace {

TEST(ParticleSystemAutoDestroyTest, RemovesItsObjectOnceNoParticleIsLeftAndIgnoresAnObjectWithoutEffect) {
    GameFixture fixture;
    fixture.Frames(1);
    engine::GameObject* burst = fixture.scene().CreateObject("burst");
    auto* effect = burst->AddComponent<engine::ParticleSystem>();
    // Particles appear for 0.05 s and live 0.1 s, so the effect is over after about 0.15 s, well
    // within the 0.3 s waited below.
    effect->settings.lifetime = 0.1f;
    effect->settings.duration = 0.05f;
    burst->AddComponent<ParticleSystemAutoDestroy>();
    engine::GameObject* plain = fixture.scene().CreateObject("plain");
    plain->AddComponent<ParticleSystemAutoDestroy>();
    fixture.Frames(2);
    EXPECT_NE(fixture.Find("burst"), nullptr);
    fixture.Seconds(0.3);
    EXPECT_EQ(fixture.Find("burst"), nullptr);
    EXPECT_NE(fixture.Find("plain"), nullptr);
}

}  // namespace
}  // namespace dice::testing
