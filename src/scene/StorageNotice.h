#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace dice {

// Shows its notice while the player's progress cannot be stored and hides it once it can again. The data
// directory tries every failed store again by itself, so the notice only follows what it says.
class StorageNotice : public engine::Component {
public:
    engine::Ref<engine::GameObject> notice;

protected:
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    void Follow();
};

}  // namespace dice
