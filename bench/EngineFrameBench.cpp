#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "../tests/support/StepPlatform.h"
#include "engine/core/Component.h"
#include "engine/platform/FrameLoop.h"
#include "engine/routine/Routine.h"

// Counts heap allocations so the benchmarks can report how many a steady frame makes.
namespace {
std::atomic<long> allocations{0};
}

// The replacement pair below is consistent; GCC cannot see that and warns at the free() calls.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace engine;

struct Spinner : Component {
    float angle = 0;
    void Update() override {
        angle += Time::deltaTime();
        transform().setLocalRotation(Quaternion::Euler(angle));
    }
};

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

// One headless engine frame with 200 scene objects (a third of them updating) and 50 running routines.
void BM_EngineFrame(benchmark::State& state) {
    testsupport::SceneFixture f;
    for (int i = 0; i < 200; ++i) {
        GameObject* o = f.scene.CreateObject("object" + std::to_string(i));
        if (i % 3 == 0) o->AddComponent<Spinner>();
    }
    Component* host = f.scene.CreateObject("host")->AddComponent<Spinner>();
    for (int i = 0; i < 50; ++i) host->StartRoutine(Waiter(i));
    f.Frames(120);
    const long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        f.loop.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
