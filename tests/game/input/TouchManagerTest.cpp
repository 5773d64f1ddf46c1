/*
 * Feeds scripted touches to a TouchManager in a small scene and checks which of its three static
 * events fire. Frame queues the touches of one frame and runs that frame; the handlers set up by
 * the fixture turn each raise into a log line, which the tests compare with what they expect. The
 * events are static, so they are shared by all tests and outlive each scene. SetUp and TearDown
 * therefore clear them, and the last test checks that a destroyed scene takes its own handlers
 * along.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "input/TouchManager.h"
#include "support/StepPlatform.h"

using engine::Touch;
using engine::TouchPhase;

namespace {

class TouchManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.scene.CreateObject("TouchManager")->AddComponent<dice::TouchManager>();
        // Clearing comes before subscribing, so the log starts with exactly one handler per event,
        // whatever was subscribed earlier.
        for (auto* e : {&dice::TouchManager::OnTouchDown, &dice::TouchManager::OnTouchUp,
                        &dice::TouchManager::OnTouchDrag}) {
            e->Clear();
        }
        dice::TouchManager::OnTouchDown.Subscribe(this, "down", [this](Touch t) { Record("down", t); });
        dice::TouchManager::OnTouchUp.Subscribe(this, "up", [this](Touch t) { Record("up", t); });
        dice::TouchManager::OnTouchDrag.Subscribe(this, "drag", [this](Touch t) { Record("drag", t); });
    }
    void TearDown() override {
        dice::TouchManager::OnTouchDown.Clear();
        dice::TouchManager::OnTouchUp.Clear();
        dice::TouchManager::OnTouchDrag.Clear();
    }
    // Keeps only the event and the x position cut to a whole number: a touch down at (10, 20)
    // becomes "down@10".
    void Record(const char* what, const Touch& t) {
        log.push_back(std::string(what) + "@" + std::to_string(static_cast<int>(t.position.x)));
    }
    void Frame(std::vector<Touch> touches) {
        f.platform.touchFrames.push_back(std::move(touches));
        f.Frames(1);
    }

    testsupport::SceneFixture f;
    std::vector<std::string> log;
};

struct PhaseCase {
    TouchPhase phase;
    const char* expected;  // empty: no event
};

TEST_F(TouchManagerTest, EachPhaseOfTheFirstTouchRaisesItsEvent) {
    const PhaseCase cases[] = {{TouchPhase::Began, "down@10"},
                               {TouchPhase::Moved, "drag@10"},
                               {TouchPhase::Stationary, ""},
                               {TouchPhase::Ended, "up@10"},
                               {TouchPhase::Canceled, "up@10"}};
    for (const auto& c : cases) {
        log.clear();
        Frame({Touch{0, {10, 20}, {}, c.phase}});
        // The no-event case needs a vector without elements; a vector holding one empty string
        // would not equal an empty log.
        const std::vector<std::string> expected =
            *c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{};
        EXPECT_EQ(log, expected) << static_cast<int>(c.phase);
    }
}

TEST_F(TouchManagerTest, NoFingerNoEventAndOnlyTheFirstOfTwoFingersCounts) {
    Frame({});
    EXPECT_TRUE(log.empty());
    // The second finger's Began would raise a touch down if it were looked at, so the empty log
    // shows that only the first entry counts.
    Frame({Touch{0, {1, 0}, {}, TouchPhase::Stationary}, Touch{1, {2, 0}, {}, TouchPhase::Began}});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchManagerTest, AHandlerRemovingItselfFinishesThisRaiseAndIsNotCalledAgain) {
    int calls = 0;
    auto& down = dice::TouchManager::OnTouchDown;
    // Changes the subscriber list from inside a raise. The handler still uses its captures after
    // removing itself, so the raise has to keep the running function alive until it returns.
    down.Subscribe(&calls, "once", [&](Touch) {
        ++calls;
        down.Unsubscribe(&calls, "once");
        down.Subscribe(&log, "late", [&](Touch) { log.push_back("late"); });
    });
    Frame({Touch{0, {5, 0}, {}, TouchPhase::Began}});
    EXPECT_EQ(calls, 1);
    // "late" was added during this raise and must wait for the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"down@5"}));
    log.clear();
    Frame({Touch{0, {5, 0}, {}, TouchPhase::Began}});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"down@5", "late"}));
}

TEST_F(TouchManagerTest, UnsubscribeRemovesTheLatestMatchingEntryOnly) {
    auto& up = dice::TouchManager::OnTouchUp;
    up.Subscribe(&log, "a", [&](Touch) { log.push_back("a1"); });
    up.Subscribe(&log, "a", [&](Touch) { log.push_back("a2"); });
    // Both entries share owner and name, so the order of subscribing decides: a2 goes and a1
    // stays. The name that matches nothing, below, must change nothing.
    up.Unsubscribe(&log, "a");
    up.Unsubscribe(&log, "missing");
    Frame({Touch{0, {3, 0}, {}, TouchPhase::Ended}});
    EXPECT_EQ(log, (std::vector<std::string>{"up@3", "a1"}));
}

// Handlers that a scene's components subscribed go with the scene, whether the component unsubscribes
// when disabled, as the piece control does, or never does; a later touch calls neither.
TEST_F(TouchManagerTest, ASceneDestroyedWithSubscribedHandlersLeavesNoneBehind) {
    struct Listener : engine::Component {
        bool unsubscribes = false;
        int* calls = nullptr;
        void OnEnable() override {
            dice::TouchManager::OnTouchDown.Subscribe(this, "OnTouchDown", [this](Touch) { ++*calls; });
        }
        void OnDisable() override {
            if (unsubscribes) dice::TouchManager::OnTouchDown.Unsubscribe(this, "OnTouchDown");
        }
    };
    for (const bool unsubscribes : {true, false}) {
        SCOPED_TRACE(unsubscribes ? "unsubscribes when disabled" : "never unsubscribes");
        int calls = 0;
        auto scene = std::make_unique<engine::Scene>();
        auto* listener = scene->CreateObject("listener")->AddComponent<Listener>();
        // Set after the component has subscribed, which is early enough because only OnDisable
        // reads it.
        listener->unsubscribes = unsubscribes;
        listener->calls = &calls;
        // Two handlers: the fixture's "down" and the listener's.
        ASSERT_EQ(dice::TouchManager::OnTouchDown.count(), 2u);

        scene.reset();
        EXPECT_EQ(dice::TouchManager::OnTouchDown.count(), 1u);
        Frame({Touch{0, {7, 0}, {}, TouchPhase::Began}});
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"down@7"}));
        log.clear();
    }
}

}  // namespace
