#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace dice {

// Removes a one-shot effect's object once its last particle is gone.
class ParticleSystemAutoDestroy : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> ps;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace dice
