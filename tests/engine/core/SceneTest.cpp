/*
 * Drives a scene frame by frame and checks the order in which components receive their moments,
 * when destruction takes effect, and what handles, name lookups, reloads and templates give
 * afterwards. Probes and small local components append "name:moment" strings to one shared list,
 * which tests compare with an exact sequence, so an extra moment fails as surely as a missing one.
 * Tests clear that list after their setup to leave just the frames in question. A separate death
 * test covers reaching through an empty handle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

// Kept at namespace scope so that component classes declared inside a test body can write to it
// too; they could not name a test's local variable.
std::vector<std::string> events;

// Records every moment it receives, prefixed with its object's name.
class Probe : public Component {
public:
    // Hooks run after their moment is recorded, so whatever a hook causes comes later in the list
    // than the moment itself. An unset hook is skipped.
    std::function<void(Probe&)> onStart;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onDestroy;

protected:
    void Awake() override { Record("awake"); }
    void OnEnable() override { Record("enable"); }
    void Start() override {
        Record("start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        Record("update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Record("disable"); }
    void OnDestroy() override {
        Record("destroy");
        if (onDestroy) onDestroy(*this);
    }

private:
    // Reads the name when the moment arrives, so the owning object must still be reachable during
    // OnDestroy.
    void Record(const char* what) { events.push_back(gameObject().name() + ":" + what); }
};

class SceneTest : public ::testing::Test {
protected:
    // The list outlives each test, so entries of the previous one would otherwise lead the next
    // comparison.
    void SetUp() override { events.clear(); }
    testsupport::SceneFixture f;
    // Bound to the fixture's scene, so it has to stay declared after f.
    Scene& scene = f.scene;
};

TEST_F(SceneTest, BuildWakesEverythingBeforeAnyStartAndStartsInCreationOrder) {
    scene.SetBuilder([](Scene& s) {
        s.CreateObject("a")->AddComponent<Probe>();
        s.CreateObject("b")->AddComponent<Probe>();
    });
    scene.Load();
    // Loading alone wakes and enables; no start appears until a frame runs.
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
    events.clear();
    f.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(SceneTest, ObjectsCreatedDuringAStartStartInTheSamePhaseAfterTheQueue) {
    auto* a = scene.CreateObject("a")->AddComponent<Probe>();
    scene.CreateObject("b")->AddComponent<Probe>();
    // The child wakes inside a's Start, hence before b:start, but its own start queues behind b's.
    a->onStart = [](Probe& p) { p.scene().CreateObject("child")->AddComponent<Probe>(); };
    events.clear();
    f.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "child:awake", "child:enable", "b:start",
                                                "child:start", "a:update", "b:update", "child:update"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    auto* a = scene.CreateObject("a")->AddComponent<Probe>();
    bool added = false;
    a->onUpdate = [&](Probe& p) {
        // The exchange returns the old flag, so just the first update creates an object; otherwise
        // each frame would add another "late".
        if (!std::exchange(added, true)) p.scene().CreateObject("late")->AddComponent<Probe>();
    };
    // This frame creates "late" and wakes it; clearing the list then leaves its start and first
    // update to the second frame.
    f.Frames(1);
    events.clear();
    f.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"late:start", "a:update", "late:update"}));
}

// Only classes with an Update are walked each frame; one inherited from a base counts, and a final
// class is walked whatever it has.
TEST_F(SceneTest, EveryComponentWithAnUpdateOwnOrInheritedIsUpdatedInCreationOrder) {
    struct Ticker : Component {
    protected:
        void Update() override { events.push_back(gameObject().name() + ":tick"); }
    };
    struct InheritedTicker : Ticker {};
    struct Quiet : Component {};
    struct FinalTicker final : Component {
        void Update() override { events.push_back(gameObject().name() + ":final"); }
    };
    scene.CreateObject("a")->AddComponent<Quiet>();
    scene.CreateObject("b")->AddComponent<InheritedTicker>();
    GameObject* c = scene.CreateObject("c");
    c->AddComponent<Quiet>();
    auto* ticker = c->AddComponent<Ticker>();
    scene.CreateObject("d")->AddComponent<FinalTicker>();
    scene.CreateObject("e")->AddComponent<Ticker>();
    f.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"b:tick", "c:tick", "d:final", "e:tick"}));
    events.clear();
    // Removes the one component and leaves its object with the Quiet one. The flush applies it
    // outside a frame, so neither of the two frames ticks c: three tickers twice give six entries.
    scene.Destroy(ticker);
    scene.FlushDestroyed();
    f.Frames(2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"b:tick", "d:final", "e:tick", "b:tick", "d:final", "e:tick"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheUpdatePhase) {
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>();
    auto* killer = scene.CreateObject("killer")->AddComponent<Probe>();
    // No real count is -1, so the later 1 also proves that the hook ran.
    int childCountAfterDestroy = -1;
    killer->onUpdate = [&](Probe& p) {
        p.scene().Destroy(child);
        childCountAfterDestroy = parent->transform().childCount();
    };
    // Taken while the child lives, because the raw pointer must not be used once the frame has
    // destroyed it.
    Ref<GameObject> childRef(child);
    f.Frames(1);
    EXPECT_EQ(childCountAfterDestroy, 1);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(parent->transform().childCount(), 0);
    EXPECT_EQ(scene.Find("child"), nullptr);
}

TEST_F(SceneTest, DestroyedObjectIsGoneBeforeEndOfFrameRoutinesResume) {
    GameObject* victim = scene.CreateObject("victim");
    auto* runner = scene.CreateObject("runner")->AddComponent<Probe>();
    f.Frames(1);
    // Starts true, so the test also fails if the routine never resumes.
    bool aliveAtEndOfFrame = true;
    Ref<GameObject> ref(victim);
    // State goes in as parameters, not captures: a coroutine keeps its parameters in its own
    // frame, while captures would die with the temporary lambda at the end of this statement.
    runner->StartRoutine([](Scene& s, Ref<GameObject> r, bool& alive) -> Routine {
        s.Destroy(r.get());
        co_await EndOfFrame();
        alive = static_cast<bool>(r);
    }(scene, ref, aliveAtEndOfFrame));
    f.Frames(1);
    EXPECT_FALSE(aliveAtEndOfFrame);
}

TEST_F(SceneTest, DestroyingAParentDisablesAndDestroysItsChildrenAndStopsTheirRoutines) {
    GameObject* parent = scene.CreateObject("parent");
    auto* childProbe = scene.CreateObject("child", &parent->transform())->AddComponent<Probe>();
    f.Frames(1);
    int steps = 0;
    childProbe->StartRoutine([](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await NextFrame();
        }
    }(steps));
    events.clear();
    scene.Destroy(parent);
    f.Frames(1);
    // Read after the destroying frame, since the child still gets that frame's update before it
    // goes; the three further frames must add nothing.
    const int stepsAtDestroy = steps;
    f.Frames(3);
    EXPECT_EQ(steps, stepsAtDestroy);
    EXPECT_EQ(events, (std::vector<std::string>{"child:update", "child:disable", "child:destroy"}));
    EXPECT_EQ(scene.routines().count(), 0u);
}

TEST_F(SceneTest, HandlesOfDestroyedObjectsAreEmptyEvenWhenTheSlotIsReused) {
    GameObject* first = scene.CreateObject("first");
    Ref<GameObject> stale(first);
    scene.Destroy(first);
    // Flushing at once frees the first object before the second is created, which lets the second
    // take over its slot.
    scene.FlushDestroyed();
    GameObject* second = scene.CreateObject("second");
    EXPECT_FALSE(stale);
    EXPECT_EQ(stale.get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(second));
    EXPECT_TRUE(stale == nullptr);
}

TEST_F(SceneTest, FindReturnsTheFirstActiveObjectWithTheNameAndFollowsRenames) {
    GameObject* a = scene.CreateObject("tile");
    GameObject* b = scene.CreateObject("tile");
    EXPECT_EQ(scene.Find("tile"), a);
    a->SetActive(false);
    EXPECT_EQ(scene.Find("tile"), b);
    b->setName("Three");
    // The first object still bears the name but is inactive, so it is not found.
    EXPECT_EQ(scene.Find("tile"), nullptr);
    EXPECT_EQ(scene.Find("Three"), b);
}

TEST_F(SceneTest, InactiveParentHidesChildrenFromFindAndDefersTheirWake) {
    GameObject* panel = scene.CreateObject("panel");
    // Switched off before the label exists, so adding the probe cannot wake it.
    panel->SetActive(false);
    GameObject* label = scene.CreateObject("label", &panel->transform());
    label->AddComponent<Probe>();
    EXPECT_FALSE(label->activeInHierarchy());
    EXPECT_EQ(scene.Find("label"), nullptr);
    EXPECT_TRUE(events.empty());
    panel->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"label:awake", "label:enable"}));
    events.clear();
    panel->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"label:disable"}));
}

TEST_F(SceneTest, ReloadDestroysAllButSurvivorsAndRebuilds) {
    int builds = 0;
    scene.SetBuilder([&](Scene& s) {
        ++builds;
        s.CreateObject("board")->AddComponent<Probe>();
    });
    scene.Load();
    GameObject* keeper = scene.CreateObject("analytics");
    scene.CreateObject("keeperChild", &keeper->transform());
    scene.DontDestroyOnLoad(keeper);
    // The rebuilt board has the same name, so a handle is needed to tell that the old one went.
    Ref<GameObject> oldBoard(scene.Find("board"));
    f.Frames(1);
    scene.RequestReload();
    EXPECT_TRUE(oldBoard);  // takes effect at the next frame boundary
    f.Frames(1);
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(oldBoard);
    EXPECT_NE(scene.Find("board"), nullptr);
    EXPECT_EQ(scene.Find("analytics"), keeper);
    // The child was never marked itself; it survives through its parent.
    EXPECT_NE(scene.Find("keeperChild"), nullptr);
}

TEST_F(SceneTest, InstantiateWakesTheWholeTreeAfterItIsBuilt) {
    int childCountSeenAtWake = -1;
    // A local class cannot reach the test's variables, so the result goes out through a pointer.
    struct Root : Component {
        int* seen = nullptr;
        void Awake() override { *seen = transform().childCount(); }
    };
    Template tmpl = [&](Scene& s) {
        GameObject* root = s.CreateObject("die");
        // The pointer is set after AddComponent returns; an Awake run inside that call would write
        // through null.
        root->AddComponent<Root>()->seen = &childCountSeenAtWake;
        s.CreateObject("Face", &root->transform());
        return root;
    };
    GameObject* die = scene.Instantiate(tmpl, {2, 3, 0});
    // Counts the face, which the template adds after the component.
    EXPECT_EQ(childCountSeenAtWake, 1);
    EXPECT_FLOAT_EQ(die->transform().position().x, 2);
    EXPECT_NE(scene.Instantiate(tmpl), die);
}

// Destroying a scene is a reload that spares nothing: survivors, children and objects created by a
// teardown moment are disabled and destroyed, routines end with their locals, and a never-woken
// component gets no moments, as in a reload.
TEST_F(SceneTest, DestroyingTheSceneTearsDownEveryComponentAsAReloadDoes) {
    struct Sentinel {
        bool* destroyed;
        ~Sentinel() { *destroyed = true; }
    };
    auto doomed = std::make_unique<Scene>();
    GameObject* keeper = doomed->CreateObject("keeper");
    keeper->AddComponent<Probe>();
    doomed->DontDestroyOnLoad(keeper);
    GameObject* parent = doomed->CreateObject("parent");
    auto* child = doomed->CreateObject("child", &parent->transform())->AddComponent<Probe>();
    GameObject* asleep = doomed->CreateObject("asleep");
    asleep->SetActive(false);
    asleep->AddComponent<Probe>();
    child->onDestroy = [](Probe& p) { p.scene().CreateObject("late")->AddComponent<Probe>(); };
    bool localsGone = false;
    // No frame runs in this test, so the sentinel exists only because StartRoutine carries the
    // body to its first await. The loop never ends, so its destructor can run only when the
    // routine is torn down.
    child->StartRoutine([](bool& gone) -> Routine {
        Sentinel s{&gone};
        for (;;) co_await NextFrame();
    }(localsGone));
    events.clear();

    doomed.reset();
    // Nothing from "asleep" appears, and "late", created in the middle of the teardown, still gets
    // its full set of moments.
    EXPECT_EQ(events,
              (std::vector<std::string>{"keeper:disable", "keeper:destroy", "child:disable", "child:destroy",
                                        "late:awake", "late:enable", "late:disable", "late:destroy"}));
    EXPECT_TRUE(localsGone);
    // Holds although the fixture's own scene is still alive.
    EXPECT_EQ(Scene::Current(), nullptr);
}

// Reaching through a handle whose object is gone stops with one line naming the handle's type, where
// it would otherwise be a bare null dereference somewhere in the caller.
TEST(RefDeathTest, ReachingThroughADeadHandleStopsWithALineNamingTheType) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check is compiled out of release builds";
#else
    // This style runs the test afresh in a new process for each death check, instead of continuing
    // from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testsupport::SceneFixture f;
    Ref<GameObject> stale(f.scene.CreateObject("gone"));
    f.scene.Destroy(stale.get());
    f.scene.FlushDestroyed();
    EXPECT_DEATH(stale->name(),
                 "\\[assert\\] Ref<engine::GameObject> used while empty: its object was "
                 "destroyed or never set \\(.*Ref\\.h:[0-9]+\\)");
    // Covers a handle that was never set, and the star operator beside the arrow.
    EXPECT_DEATH(*Ref<Component>(), "Ref<engine::Component> used while empty");
#endif
}

}  // namespace
