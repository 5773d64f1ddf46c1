/*
 * Runs a ParticleSystem inside a small scene, frame by frame, and checks when it is alive, how
 * many particles it holds and how they move, shrink and fade. Each test takes a short burst from
 * the Burst helper, changes the settings it cares about, attaches the system through AddSystem and
 * then either steps frames or calls Play itself. Times are counted in frames of a sixtieth of a
 * second, so 30 frames make half a second.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* AddSystem(const ParticleSettings& settings) {
        auto* system = f.scene.CreateObject("particles")->AddComponent<ParticleSystem>();
        system->settings = settings;
        return system;
    }

    // The limit equals the burst, so the whole burst fits; a test that wants another limit sets
    // maxParticles afterwards. Emission ends after 0.1 s, about 6 frames, well before the
    // lifetimes used here.
    static ParticleSettings Burst(int count, float lifetime) {
        ParticleSettings s;
        s.burstCount = count;
        s.maxParticles = count;
        s.lifetime = lifetime;
        s.duration = 0.1f;
        return s;
    }

    testsupport::SceneFixture f;
};

TEST_F(ParticleSystemTest, IsAliveFromPlayUntilTheLastParticleHasLived) {
    ParticleSettings settings = Burst(8, 0.5f);
    settings.playOnStart = false;
    ParticleSystem* system = AddSystem(settings);
    f.Frames(1);
    EXPECT_FALSE(system->IsAlive());

    system->Play();
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->particles().size(), 8u);
    f.Frames(27);  // 0.45 s: emission over, particles still out
    EXPECT_FALSE(system->isEmitting());
    EXPECT_TRUE(system->IsAlive());
    // 27 + 4 = 31 frames, about 0.517 s.
    f.Frames(4);  // past 0.5 s
    EXPECT_FALSE(system->IsAlive());
    EXPECT_TRUE(system->particles().empty());
}

TEST_F(ParticleSystemTest, PlaysOnStartByDefault) {
    ParticleSystem* system = AddSystem(Burst(3, 1));
    // Adding the component does not play it yet; that happens in the first frame.
    EXPECT_FALSE(system->IsAlive());
    f.Frames(1);
    EXPECT_TRUE(system->IsAlive());
    EXPECT_EQ(system->particles().size(), 3u);
}

TEST_F(ParticleSystemTest, LoopingKeepsEmittingUntilStoppedThenDiesOut) {
    ParticleSettings settings = Burst(4, 0.2f);
    settings.maxParticles = 16;
    settings.looping = true;
    settings.rateOverTime = 30;
    ParticleSystem* system = AddSystem(settings);
    f.Frames(1);
    // Read after the first frame, because playing on start is what reserves the storage.
    const size_t capacity = system->particles().capacity();
    f.Frames(120);
    EXPECT_TRUE(system->IsAlive());
    EXPECT_FALSE(system->particles().empty());
    EXPECT_LE(system->particles().size(), 16u);
    // Running systems reuse the storage reserved at Play.
    EXPECT_EQ(system->particles().capacity(), capacity);

    system->Stop();
    // 13 frames are about 0.217 s, just over the 0.2 s lifetime of the last particle emitted.
    f.Frames(13);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsBeyondTheLimitAreDropped) {
    ParticleSettings settings = Burst(50, 1);
    settings.maxParticles = 10;
    ParticleSystem* system = AddSystem(settings);
    f.Frames(1);
    EXPECT_EQ(system->particles().size(), 10u);
}

TEST_F(ParticleSystemTest, ParticlesMoveInWorldSpaceUnderGravityAndFade) {
    ParticleSettings settings = Burst(1, 1);
    settings.startSpeedMin = settings.startSpeedMax = 0;
    settings.gravity = {0, -6};
    settings.startSize = 1;
    settings.endSize = 0;
    settings.startColor = {1, 1, 1, 1};
    settings.endColor = {1, 1, 1, 0};
    ParticleSystem* system = AddSystem(settings);
    system->transform().setPosition({2, 3, 0});
    f.Frames(1);  // emitted at (2, 3)
    system->transform().setPosition({-5, -5, 0});
    f.Frames(29);  // half a second of simulation in all

    ASSERT_EQ(system->particles().size(), 1u);
    const ParticleSystem::Particle& p = system->particles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 2);
    // 30 frames are 0.5 s, and 0.5 * -6 = -3.
    EXPECT_NEAR(p.velocity.y, -3, 1e-3f);
    // The exact fall is 0.5 * 6 * 0.5 * 0.5 = 0.75; asking for 0.7 leaves room for the error of
    // stepping frame by frame.
    EXPECT_LT(p.position.y, 3 - 0.7f);
    // Half of the one-second lifetime is over, so size and alpha are halfway from 1 to 0.
    EXPECT_NEAR(p.size, 0.5f, 1e-3f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, StartSpeedStaysWithinItsRange) {
    ParticleSettings settings = Burst(64, 1);
    settings.startSpeedMin = 1;
    settings.startSpeedMax = 2;
    ParticleSystem* system = AddSystem(settings);
    // Read straight after Play, before a frame can change the velocities.
    system->Play();
    for (const ParticleSystem::Particle& p : system->particles()) {
        EXPECT_GE(p.velocity.magnitude(), 1 - 1e-4f);
        EXPECT_LE(p.velocity.magnitude(), 2 + 1e-4f);
    }
}

}  // namespace
