#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Sprite.h"

namespace engine {

struct ParticleSettings {
    // Particles alive at once; emission beyond it is dropped.
    int maxParticles = 32;
    // Emitted at once when a cycle begins.
    int burstCount = 16;
    // Emitted per second while a cycle runs.
    float rateOverTime = 0;
    // Length of one emission cycle in seconds; a looping system starts the next one at once.
    float duration = 1;
    bool looping = false;
    bool playOnStart = true;
    // Seconds a particle lives.
    float lifetime = 1;
    // World units per second, in a random direction.
    float startSpeedMin = 1;
    float startSpeedMax = 2;
    // World units, interpolated over a particle's life.
    float startSize = 0.2f;
    float endSize = 0;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    // World units per second squared.
    Vector2 gravity;
    // Null draws plain squares.
    const Sprite* sprite = nullptr;
    int sortingOrder = 0;
};

// A burst-and-stream emitter at its object's position. Particles live in world space, so moving the
// emitter leaves the ones already emitted where they are.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 0;
        Color color;
    };

    ParticleSettings settings;

    void Play();
    // Stops emitting; particles already out live their life.
    void Stop();
    bool isEmitting() const { return emitting_; }
    // Emitting, or any particle still alive.
    bool IsAlive() const;
    const std::vector<Particle>& particles() const { return particles_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Emit(int count);
    void Simulate(float dt);
    void AdvanceEmission(float dt);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float pendingEmission_ = 0;
};

}  // namespace engine
