/*
 * Simulates a pool of particles that each frame ages and moves the living ones, drops the expired
 * and then adds new ones from a steady stream and from bursts at the start of a cycle. Play starts
 * the first cycle, and Stop or the end of a cycle that does not loop ends emission while the
 * particles live on.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleSystem::Play() {
    // Capacity is reserved once here, so running systems never allocate.
    particles_.reserve(static_cast<size_t>(std::max(0, settings.maxParticles)));
    emitting_ = true;
    cycleTime_ = 0;
    pendingEmission_ = 0;
    // Particles from an earlier run are kept, so they count against the room this burst has.
    Emit(settings.burstCount);
}

void ParticleSystem::Stop() { emitting_ = false; }

bool ParticleSystem::IsAlive() const { return emitting_ || !particles_.empty(); }

void ParticleSystem::Start() {
    if (settings.playOnStart) Play();
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    // Moving comes before emitting, so a new particle is seen for one frame at the origin with age
    // 0.
    Simulate(dt);
    if (emitting_) AdvanceEmission(dt);
}

void ParticleSystem::Emit(int count) {
    const Vector2 origin = transform().position().xy();
    // Negative when maxParticles was lowered while running; the loop then emits nothing.
    const int room = settings.maxParticles - static_cast<int>(particles_.size());
    for (int i = 0; i < std::min(count, room); ++i) {
        const float angle = Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
        const float speed = Random::Range(settings.startSpeedMin, settings.startSpeedMax);
        particles_.push_back({origin, Vector2(std::cos(angle), std::sin(angle)) * speed, 0, settings.lifetime,
                              settings.startSize, settings.startColor});
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so this step already moves with the new velocity.
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        // Past 1 in a particle's last step, but such a particle is erased below before anyone sees
        // it. A lifetime of 0 counts as fully aged rather than dividing by zero.
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        p.size = Mathf::Lerp(settings.startSize, settings.endSize, t);
        p.color = Color::Lerp(settings.startColor, settings.endColor, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::AdvanceEmission(float dt) {
    cycleTime_ += dt;
    pendingEmission_ += settings.rateOverTime * dt;
    const int stream = static_cast<int>(pendingEmission_);
    // The fraction is carried over: at 30 per second and 60 frames per second each frame adds 0.5,
    // so one particle leaves every second frame.
    pendingEmission_ -= static_cast<float>(stream);
    Emit(stream);
    if (cycleTime_ < settings.duration) return;
    if (!settings.looping) {
        emitting_ = false;
        return;
    }
    // The overshoot goes into the next cycle: with a duration of 1, a time of 1.05 becomes 0.05.
    // The floor keeps the divisor above zero for a duration of 0.
    cycleTime_ = std::fmod(cycleTime_, std::max(settings.duration, 1e-3f));
    Emit(settings.burstCount);
}

}  // namespace engine
