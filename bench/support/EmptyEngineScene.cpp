/*
 * Fills a scene with turning objects and endlessly waiting routines, then runs it for a while in
 * the constructor, so that callers time frames without the set-up.
 */
#include "support/EmptyEngineScene.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace benchsupport {
namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += Time::deltaTime();
        transform().setLocalRotation(Quaternion::Euler(angle));
    }
};

// Never returns: every branch must await something, or the loop would spin without handing control
// back to the engine.
Routine Waiter(int kind) {
    for (;;) {
        switch (kind % 4) {
            case 0:
                co_await NextFrame();
                break;
            case 1:
                co_await WaitForSeconds(0.25);
                break;
            case 2:
                co_await WaitForSecondsRealtime(0.01);
                break;
            default:
                co_await EndOfFrame();
                break;
        }
    }
}

}  // namespace

EmptyEngineScene::EmptyEngineScene() {
    Scene& scene = fixture_.scene;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = scene.CreateObject("object" + std::to_string(i));
        // Multiples of 3 from 0 to 198 give 67 spinners; the host below adds one more.
        if (i % 3 == 0) o->AddComponent<Spinner>();
    }
    Component* host = scene.CreateObject("host")->AddComponent<Spinner>();
    // Waits are dealt out by i % 4: 13 routines each for remainders 0 and 1, 12 each for 2 and 3.
    for (int i = 0; i < 50; ++i) host->StartRoutine(Waiter(i));
    fixture_.Frames(120);
}

}  // namespace benchsupport
