/*
 * Looks up the object's particle system once at start, then polls it on every update.
 */
#include "presentation/ParticleSystemAutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace dice {

void ParticleSystemAutoDestroy::Start() { ps = gameObject().GetComponent<engine::ParticleSystem>(); }

void ParticleSystemAutoDestroy::Update() {
    // With `ps` null, the object stays.
    if (ps && !ps->IsAlive()) scene().Destroy(&gameObject());
}

}  // namespace dice
