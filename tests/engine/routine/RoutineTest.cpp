/*
 * Runs coroutine routines inside a small scene to pin down when they start, when each kind of wait
 * resumes, how one routine awaits another, and what stopping does to a suspended body.
 * StartRoutine runs a body up to its first wait; after that f.Frames(n) steps the scene at 1/60 s
 * a frame and resumes what is due. Bodies report through logs, counters and flags passed by
 * reference, which must stay alive as long as the body can run. A routine belongs to the component
 * it was started on, so stopping that component's routines, deactivating its object or destroying
 * it ends the routine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Tween.h"
#include "support/StepPlatform.h"

using namespace engine;

namespace {

struct Host : Component {};

// Sets a flag when destroyed, to see whether a routine's locals were torn down.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

// The name is taken by value and lives in the coroutine's frame, while the log is only referenced
// and must outlive the routine. With 3 steps it logs at the start and in the next two frames, then
// ends in the third; with 0 it ends without waiting.
Routine Ticker(std::vector<std::string>& log, std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        log.push_back(name);
        co_await NextFrame();
    }
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = f.scene.CreateObject("host")->AddComponent<Host>();
        // One frame passes first, so routines are started on a host that has already been through
        // a frame.
        f.Frames(1);
    }
    testsupport::SceneFixture f;
    // Owned by the scene in f, and valid only until its object is destroyed.
    Host* host = nullptr;
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenOncePerFrameInStartOrder) {
    std::vector<std::string> log;
    host->StartRoutine(Ticker(log, "a", 3));
    host->StartRoutine(Ticker(log, "b", 3));
    // No frame has run since the start, so both entries were written inside StartRoutine.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    f.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
}

struct WaitCase {
    const char* name;
    // A factory instead of a finished routine: the test makes the coroutine itself and binds it to
    // its own counter.
    std::function<Routine(int&)> make;
    // True for waits that end on frames or real time, false for those that count scaled time.
    bool resumesWhileTimeStands;
};

class WaitKindTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitKindTest, UnderTimeScaleZero) {
    int resumed = 0;
    Time::setTimeScale(0);
    host->StartRoutine(GetParam().make(resumed));
    // Thirty frames are 0.5 s, well past the 0.1 s waits, so a wait still pending is held by the
    // time scale and not by too few frames.
    f.Frames(30);
    EXPECT_EQ(resumed > 0, GetParam().resumesWhileTimeStands) << GetParam().name;
    // Standing time must only delay a scaled wait, not drop it: the same routine has to finish
    // once time moves again.
    Time::setTimeScale(1);
    f.Frames(30);
    EXPECT_GT(resumed, 0) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WaitKindTest,
                         ::testing::Values(WaitCase{"next frame",
                                                    [](int& n) -> Routine {
                                                        co_await NextFrame();
                                                        ++n;
                                                    },
                                                    true},
                                           WaitCase{"scaled seconds",
                                                    [](int& n) -> Routine {
                                                        co_await WaitForSeconds(0.1);
                                                        ++n;
                                                    },
                                                    false},
                                           WaitCase{"real seconds",
                                                    [](int& n) -> Routine {
                                                        co_await WaitForSecondsRealtime(0.1);
                                                        ++n;
                                                    },
                                                    true},
                                           WaitCase{"end of frame",
                                                    [](int& n) -> Routine {
                                                        co_await EndOfFrame();
                                                        ++n;
                                                    },
                                                    true}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "next frame" becomes "next_frame".
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST_F(RoutineTest, SecondsWaitsCountFramesAtTheFixedStep) {
    int frameResumed = 0;
    // The counter is a parameter, not a capture. The lambda object is gone after this statement
    // while the coroutine is still suspended, so a captured reference would be lost, whereas
    // parameters are kept in the coroutine's frame.
    host->StartRoutine([](int& at) -> Routine {
        co_await WaitForSeconds(0.1);
        at = static_cast<int>(Time::frameCount());
    }(frameResumed));
    // Read after the start, but no frame has passed in between, so this is the frame in which the
    // wait began.
    const int startFrame = static_cast<int>(Time::frameCount());
    f.Frames(10);
    EXPECT_EQ(frameResumed - startFrame, 6);  // 6 steps of 1/60 s reach 0.1 s
}

TEST_F(RoutineTest, EndOfFrameResumesAfterRenderingOfTheSameFrame) {
    std::vector<std::string> log;
    struct Renders : Component {
        std::vector<std::string>* log;
        void Update() override { log->push_back("update"); }
    };
    f.scene.CreateObject("u")->AddComponent<Renders>()->log = &log;
    f.Frames(1);
    // Drops the "update" from the frame just run, so the expected log covers only the two frames
    // below.
    log.clear();
    host->StartRoutine([](std::vector<std::string>& l, testsupport::StepPlatform& p) -> Routine {
        for (int i = 0; i < 2; ++i) {
            co_await EndOfFrame();
            l.push_back("eof after render " + std::to_string(p.rendered));
        }
    }(log, f.platform));
    // The routine is already suspended at its first wait and has logged nothing. Seeing this count
    // plus 1 in its first entry proves that the frame was rendered before the routine resumed.
    const int rendered = f.platform.rendered;
    f.Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "eof after render " + std::to_string(rendered + 1),
                                             "update", "eof after render " + std::to_string(rendered + 2)}));
}

TEST_F(RoutineTest, AwaitingARoutineResumesTheCallerInTheFrameItEnds) {
    std::vector<std::string> log;
    host->StartRoutine([](Host* h, std::vector<std::string>& l) -> Routine {
        l.push_back("outer begins");
        // The inner routine runs to its own first wait before the outer one suspends on the
        // handle.
        co_await h->StartRoutine([](std::vector<std::string>& l2) -> Routine {
            co_await WaitForSeconds(0.05);
            l2.push_back("inner ends at " + std::to_string(Time::frameCount()));
        }(l));
        l.push_back("outer resumes at " + std::to_string(Time::frameCount()));
    }(host, log));
    // A wait of 0.05 s is 3 steps of 1/60 s, so five frames leave room for both routines to end.
    f.Frames(5);
    ASSERT_EQ(log.size(), 3u);
    // Compares just the frame numbers: "inner ends at " has 14 characters and "outer resumes at "
    // has 17, so changing either text means changing its offset.
    EXPECT_EQ(log[1].substr(14), log[2].substr(17));
}

TEST_F(RoutineTest, AwaitingARoutineThatEndsAtOnceDoesNotSuspend) {
    bool after = false;
    host->StartRoutine([](Host* h, bool& done) -> Routine {
        co_await h->StartRoutine([]() -> Routine { co_return; }());
        done = true;
    }(host, after));
    // Checked before any frame runs: the outer body passed the await and finished within
    // StartRoutine.
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatNameAndDestroysItsLocals) {
    std::vector<std::string> log;
    bool destroyed = false;
    host->StartRoutine("Blink", [](bool& d) -> Routine {
        Sentinel s{&d};
        // The loop has no end of its own, so the local can be destroyed only by stopping the
        // routine.
        for (;;) co_await NextFrame();
    }(destroyed));
    host->StartRoutine("Other", Ticker(log, "other", 100));
    host->StopRoutine("Blink");
    // A suspended routine is torn down within the stop call, not in the next frame.
    EXPECT_TRUE(destroyed);
    f.Frames(2);
    // One entry from the start and one from each of the two frames.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirComponentAndWhenItsObjectGoesInactive) {
    std::vector<std::string> log;
    host->StartRoutine(Ticker(log, "t", 100));
    host->gameObject().SetActive(false);
    f.Frames(2);
    // Only the entry written at the start: an inactive object's routine gets no further steps.
    EXPECT_EQ(log.size(), 1u);
    host->gameObject().SetActive(true);
    bool destroyed = false;
    host->StartRoutine([](bool& d) -> Routine {
        Sentinel s{&d};
        for (;;) co_await NextFrame();
    }(destroyed));
    f.scene.Destroy(&host->gameObject());
    // Destroy is deferred. The object and its suspended routine last until the next frame, and the
    // local's destructor runs then.
    EXPECT_FALSE(destroyed);
    f.Frames(1);
    EXPECT_TRUE(destroyed);
}

TEST_F(RoutineTest, ARoutineBelongsToTheComponentItWasStartedOn) {
    auto* other = f.scene.CreateObject("other")->AddComponent<Host>();
    std::vector<std::string> log;
    // The routine is made by "other" but started on host: stopping other leaves it running.
    host->StartRoutine(Ticker(log, "t", 100));
    other->StopAllRoutines();
    f.Frames(1);
    // One entry from the start and one from the frame after "other" was stopped.
    EXPECT_EQ(log.size(), 2u);
    host->StopAllRoutines();
    f.Frames(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(RoutineTest, ARoutineNeverStartedDoesNothingAndFreesItsLocals) {
    bool ran = false;
    bool destroyed = false;
    {
        // Calling the lambda only creates the coroutine; its body waits for StartRoutine. Leaving
        // the inner scope destroys it unstarted.
        Routine unused = [](bool& r, bool& d) -> Routine {
            Sentinel s{&d};
            r = true;
            co_return;
        }(ran, destroyed);
    }
    EXPECT_FALSE(ran);
    EXPECT_FALSE(destroyed);  // the body never ran, so the local was never made
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndEndsAtItsNextWait) {
    int steps = 0;
    host->StartRoutine("Self", [](Host* h, int& n) -> Routine {
        for (;;) {
            ++n;
            // The body is running at this point, so it is not torn down on the spot: it goes on to
            // the next co_await and is not resumed after it.
            h->StopRoutine("Self");
            co_await NextFrame();
        }
    }(host, steps));
    f.Frames(3);
    EXPECT_EQ(steps, 1);
    // One step alone could also mean a routine left suspended for good; the count shows that the
    // scene has let go of it.
    EXPECT_EQ(f.scene.routines().count(), 0u);
}

TEST_F(RoutineTest, StoppingAnAwaitedRoutineReleasesItsCaller) {
    auto* worker = f.scene.CreateObject("worker")->AddComponent<Host>();
    bool callerDone = false;
    std::vector<std::string> log;
    host->StartRoutine([](Host* w, bool& done, std::vector<std::string>& l) -> Routine {
        // With 0 steps this routine ends at once, so the caller passes the await and reaches the
        // endless routine before StartRoutine returns.
        co_await w->StartRoutine(Ticker(l, "x", 0));
        co_await w->StartRoutine([]() -> Routine {
            for (;;) co_await NextFrame();
        }());
        done = true;
    }(worker, callerDone, log));
    // Stops the endless routine, which belongs to the worker. The caller belongs to host, so this
    // call does not end it; its await is released and it finishes in the next frame.
    worker->StopAllRoutines();
    f.Frames(1);
    EXPECT_TRUE(callerDone);
}

// Awaiting one routine is not reserved to one caller: every waiter resumes in the frame it ends, in
// the order the waiters were started, and a stopped one releases them all.
TEST_F(RoutineTest, EveryRoutineAwaitingOneResumesInStartOrder) {
    for (const bool stopIt : {false, true}) {
        SCOPED_TRACE(stopIt ? "stopped" : "ends");
        std::vector<std::string> log;
        // Handles can be copied: each of the three waiters below gets its own, and all refer to
        // this one routine.
        RoutineHandle awaited = host->StartRoutine([](std::vector<std::string>& l) -> Routine {
            co_await WaitForSeconds(0.05);
            l.push_back("ends at " + std::to_string(Time::frameCount()));
        }(log));
        for (const char* name : {"a", "b", "c"}) {
            host->StartRoutine(
                [](RoutineHandle target, std::string n, std::vector<std::string>& l) -> Routine {
                    co_await target;
                    l.push_back(n + " at " + std::to_string(Time::frameCount()));
                }(awaited, name, log));
        }
        const uint64_t start = Time::frameCount();
        // No frame has run yet, so the waiters are suspended and the awaited routine is still in
        // its wait.
        if (stopIt) host->StopRoutine(awaited);
        f.Frames(6);
        // A routine that ends by itself logs its frame, read from behind the 8 characters of "ends
        // at ", so "ends at 12" gives 12. A stopped one logs nothing, and its waiters resume in
        // the frame after the stop.
        const std::string at = std::to_string(stopIt ? start + 1 : std::stoull(log.front().substr(8)));
        std::vector<std::string> expected{"a at " + at, "b at " + at, "c at " + at};
        if (!stopIt) expected.insert(expected.begin(), "ends at " + at);
        EXPECT_EQ(log, expected);
        // Nothing may be left over, since the second pass uses the same host and scene.
        EXPECT_EQ(f.scene.routines().count(), 0u);
    }
}

// Before each frame the platform hears how long nothing but an event can change the frame: until the
// first routine is due in real time, whatever it waits for.
TEST_F(RoutineTest, ThePlatformHearsWhenTheFirstRoutineIsDue) {
    // Stands for no routine coming due by itself, however long the platform rests.
    constexpr double kNever = std::numeric_limits<double>::infinity();
    const auto waitSeconds = [](double s) -> Routine { co_await WaitForSeconds(s); };
    const auto waitReal = [](double s) -> Routine { co_await WaitForSecondsRealtime(s); };
    const struct {
        const char* what;
        float timeScale;
        std::function<void(Host&)> start;
        // In real seconds. A scaled wait is divided by the time scale, so 2 s at 0.5 gives 4 and
        // at 0 never comes due, while a real-time wait is unaffected. With several routines the
        // smallest value counts.
        double rest;
    } cases[] = {
        {"no routine", 1, [](Host&) {}, kNever},
        {"scaled seconds", 1, [&](Host& h) { h.StartRoutine(waitSeconds(2)); }, 2},
        {"scaled seconds at half speed", 0.5f, [&](Host& h) { h.StartRoutine(waitSeconds(2)); }, 4},
        {"scaled seconds while time stands", 0, [&](Host& h) { h.StartRoutine(waitSeconds(2)); }, kNever},
        {"real seconds while time stands", 0, [&](Host& h) { h.StartRoutine(waitReal(1.5)); }, 1.5},
        {"an animation's tick", 1,
         [](Host& h) { h.StartRoutine([]() -> Routine { co_await Tween::Tick(); }()); }, kAnimationTick},
        {"the next frame", 1, [](Host& h) { h.StartRoutine([]() -> Routine { co_await NextFrame(); }()); },
         0},
        {"the soonest of two", 1,
         [&](Host& h) {
             h.StartRoutine(waitSeconds(3));
             h.StartRoutine(waitReal(1));
         },
         1},
        {"a routine awaiting one that waits", 1,
         [&](Host& h) {
             // The outer routine has no due time of its own, so the 2 comes from the inner one. A
             // Routine is handed over by move, and as a parameter it is kept in the outer
             // coroutine's frame until it is started.
             h.StartRoutine([](Host& host, Routine inner) -> Routine {
                 co_await host.StartRoutine(std::move(inner));
             }(h, waitSeconds(2)));
         },
         2},
        {"a reload", 1, [](Host& h) { h.scene().RequestReload(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one host, so a shorter wait left from an earlier case would hide the one
        // under test.
        host->StopAllRoutines();
        Time::setTimeScale(c.timeScale);
        c.start(*host);
        // Cleared so that front() belongs to the single frame below. It is reported before that
        // frame advances the clock, so a 2 s wait reads 2 and not 2 less one step.
        f.platform.rests.clear();
        f.Frames(1);
        ASSERT_EQ(f.platform.rests.size(), 1u);
        // This comparison also accepts two equal infinities, which the cases that never come due
        // rely on.
        EXPECT_DOUBLE_EQ(f.platform.rests.front(), c.rest);
    }
}

}  // namespace
