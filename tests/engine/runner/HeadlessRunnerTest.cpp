/*
 * Drives a HeadlessRunner with scripts of one JSON step a line and checks the exit code, the error
 * text, the frame count and what the scene saw. The fixture builds a small scene on an engine
 * state of its own, and Run hands the runner a script held in a string. Touches travel from a step
 * through Input to the probe component, and through the event system to the button on the canvas.
 * The clock carries on from one Run to the next within a test, so tests that loop over cases open
 * a further EngineScope for each one to count frames from 0.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/headless/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/state/EngineScope.h"
#include "engine/storage/JsonText.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using nlohmann::json;

namespace {

// Records the first touch of every frame.
class TouchProbe : public Component {
public:
    // Grows by at most one entry a frame, and a frame without a touch leaves no entry. Its size is
    // therefore the number of frames with a touch, which can be less than the frame count.
    std::vector<Touch> seen;

protected:
    void Update() override {
        if (Input::touchCount() > 0) seen.push_back(Input::GetTouch(0));
    }
};

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::path(::testing::TempDir()) / name;
}

json ReadJson(const std::filesystem::path& file) {
    // A file that could not be opened gives the parser no text, so json::parse throws and the test
    // fails there rather than comparing an empty object.
    std::ifstream in(file);
    return json::parse(in);
}

class HeadlessRunnerTest : public ::testing::Test {
protected:
    HeadlessRunnerTest() {
        // The builder has to be set before Load, which is what runs Build. This is the
        // constructor's body, so the members are initialised by then and the null initialiser of
        // probe cannot overwrite the pointer Build stores.
        scene.SetBuilder([this](Scene& s) { Build(s); });
        scene.Load();
    }

    // A camera of half height 5 on a 1080 x 1920 screen: 192 pixels a unit, world (0, 0) at the centre.
    void Build(Scene& s) {
        s.CreateObject("Main Camera")->AddComponent<Camera>();
        probe = s.CreateObject("Probe")->AddComponent<TouchProbe>();
        // On the screen this is (540 + 1 * 192, 960 + 2 * 192) = (732, 1344), the position the
        // touch tests expect for world [1, 2] and for a tap on Die.
        s.CreateObject("Die")->transform().setPosition({1, 2, 0});
        GameObject* hidden = s.CreateObject("Hidden");
        s.CreateObject("HiddenChild", &hidden->transform());
        // Only the parent is switched off. HiddenChild keeps its own flag and is inactive through
        // its parent alone, which the dump test tells apart.
        hidden->SetActive(false);
        // Two objects share this name, the active one made first. The order matters: the dump
        // reports the flags of the first and a count of 2.
        s.CreateObject("Twin");
        s.CreateObject("Twin")->SetActive(false);

        s.CreateObject("EventSystem")->AddComponent<EventSystem>();
        GameObject* canvas = s.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* play = s.CreateObject("Play", &canvas->transform());
        auto* rect = play->AddComponent<RectTransform>();
        rect->anchoredPosition = {200, -300};
        rect->sizeDelta = {300, 120};
        play->AddComponent<ui::Image>();
        // The listener holds this fixture and raises its counter, so clicks proves that a tap went
        // all the way through the event system to the button.
        play->AddComponent<Button>()->onClick().AddListener([this] { ++clicks; });
    }

    int Run(const std::string& script) {
        std::istringstream in(script);
        // Drops the messages of the run before, so that a test running several scripts compares
        // the text of the last one alone.
        errors.str("");
        return runner.RunScript(in, errors);
    }

    // Declared first, so it is constructed before the scene, platform and runner and destroyed
    // after them: they live wholly inside this engine state.
    EngineScope engine;
    Scene scene;
    HeadlessPlatform platform;
    // Keeps working on the scene and platform declared above it, so these must stay ahead of it in
    // the class.
    HeadlessRunner runner{scene, platform};
    TouchProbe* probe = nullptr;
    int clicks = 0;
    std::ostringstream errors;
};

TEST_F(HeadlessRunnerTest, FramesAndSecondsRunWholeFixedSteps) {
    struct Case {
        const char* script;
        uint64_t frames;
    };
    // A second is 60 fixed steps, so 0.05 seconds is 3 frames. The last script adds 2 frames and
    // 0.5 * 60 = 30 to make 32; its empty line, its line of spaces and its carriage return are
    // passed over without an error.
    const Case cases[] = {
        {R"({"frames": 3})", 3},   {R"({"frames": 0})", 0},
        {R"({"seconds": 1})", 60}, {R"({"seconds": 0.05})", 3},
        {R"({"seconds": 0})", 0},  {"\n{\"frames\": 2}\n   \n{\"seconds\": 0.5}\r\n\n", 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Puts the frame count back to 0 for this case and lasts to the end of the loop body, so
        // the count below is that of one script.
        const EngineScope freshClock;
        EXPECT_EQ(Run(c.script), HeadlessRunner::kExitOk) << errors.str();
        EXPECT_EQ(Time::frameCount(), c.frames);
    }
}

TEST_F(HeadlessRunnerTest, TapClicksAButtonThroughTheEventSystem) {
    EXPECT_EQ(Run(R"({"frames": 1})"
                  "\n"
                  R"({"tap": "Play"})"),
              HeadlessRunner::kExitOk)
        << errors.str();
    EXPECT_EQ(clicks, 1);
    // One frame from the first step and two from the tap: the finger goes down in one frame and up
    // in the next.
    EXPECT_EQ(Time::frameCount(), 3u);
    const Vector2 centre = scene.Find("Play")->GetComponent<RectTransform>()->ScreenCenter();
    // ASSERT rather than EXPECT, because the lines below index both entries.
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].phase, TouchPhase::Began);
    EXPECT_EQ(probe->seen[1].phase, TouchPhase::Ended);
    EXPECT_EQ(probe->seen[0].position, centre);
    EXPECT_EQ(probe->seen[1].position, centre);
}

TEST_F(HeadlessRunnerTest, AFrameListenerSeesEveryFrameOfEveryStep) {
    std::vector<uint64_t> seen;
    // The listener captures the local vector by reference, so it may not be called once the test
    // body has ended; it is taken off again below.
    runner.SetFrameListener([&] { seen.push_back(Time::frameCount()); });
    EXPECT_EQ(Run(R"({"frames": 2})"
                  "\n"
                  R"({"tap": "Play"})"),
              HeadlessRunner::kExitOk)
        << errors.str();
    // Two frames from the first step and two from the tap. The listener runs after the clock has
    // moved on, so the first number it sees is 1.
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3, 4}));
    // An empty function removes the listener. The frame run next must leave the four entries as
    // they were.
    runner.SetFrameListener({});
    runner.RunFrames(1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(HeadlessRunnerTest, TouchStepsReachInputForOneFrameEach) {
    const std::string script = R"({"touch": "began", "screen": [100, 200]}
{"touch": "moved", "screen": [110, 190]}
{"frames": 1}
{"touch": "stationary", "world": [1, 2]}
{"touch": "ended", "world": [0, 0]}
{"touch": "canceled", "screen": [5, 6]}
{"tap": "Die"})";
    ASSERT_EQ(Run(script), HeadlessRunner::kExitOk) << errors.str();
    // Five touch steps of one frame each, one frame without a touch and two for the tap: 5 + 1 + 2
    // = 8. The probe has seven entries, as the touchless frame adds none.
    EXPECT_EQ(Time::frameCount(), 8u);
    struct Expected {
        TouchPhase phase;
        Vector2 position;
        Vector2 delta;
    };
    // A delta is measured from the last touch position, even across the frame without a touch:
    // Stationary is (732 - 110, 1344 - 190) = (622, 1154), although the phase says the finger
    // rests. Began has no delta wherever the touch before it was, so the tap starts at (0, 0) and
    // not from (5, 6).
    const Expected expected[] = {
        {TouchPhase::Began, {100, 200}, {0, 0}},
        {TouchPhase::Moved, {110, 190}, {10, -10}},
        {TouchPhase::Stationary, {732, 1344}, {622, 1154}},
        {TouchPhase::Ended, {540, 960}, {-192, -384}},
        {TouchPhase::Canceled, {5, 6}, {-535, -954}},
        {TouchPhase::Began, {732, 1344}, {0, 0}},
        {TouchPhase::Ended, {732, 1344}, {0, 0}},
    };
    ASSERT_EQ(probe->seen.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(probe->seen[i].fingerId, 0);
        EXPECT_EQ(probe->seen[i].phase, expected[i].phase);
        EXPECT_EQ(probe->seen[i].position, expected[i].position);
        EXPECT_EQ(probe->seen[i].deltaPosition, expected[i].delta);
    }
}

TEST_F(HeadlessRunnerTest, DumpHoldsClockObjectsAndTheGamesSections) {
    runner.AddDumpSection("score", [] { return nlohmann::ordered_json{{"value", 1}}; });
    runner.AddDumpSection("board", [] { return nlohmann::ordered_json::array(); });
    // Adding a name again replaces its function but keeps its place: the value becomes 42, while
    // "score" still comes before "board" in the dump.
    runner.AddDumpSection("score", [] { return nlohmann::ordered_json{{"value", 42}}; });
    const auto file = TempFile("runner_dumps") / "state.json";
    // The folder is removed too, so the dump step has to create it before it can write the file.
    std::filesystem::remove_all(file.parent_path());
    ASSERT_EQ(Run(R"({"frames": 6})"
                  "\n"
                  R"({"dump": ")" +
                  file.string() + R"("})"),
              HeadlessRunner::kExitOk)
        << errors.str();
    const json dump = ReadJson(file);
    EXPECT_EQ(dump["frame"], 6);
    // Six frames at 60 a second make 0.1 seconds. The scaled and the real clock agree because the
    // time scale is 1.
    EXPECT_NEAR(dump["time"].get<double>(), 0.1, 1e-6);
    EXPECT_NEAR(dump["realtime"].get<double>(), 0.1, 1e-9);
    EXPECT_EQ(dump["timeScale"], 1.0);
    const json& objects = dump["objects"];
    EXPECT_EQ(objects["Die"], (json{{"activeSelf", true}, {"activeInHierarchy", true}, {"count", 1}}));
    EXPECT_EQ(objects["Hidden"], (json{{"activeSelf", false}, {"activeInHierarchy", false}, {"count", 1}}));
    EXPECT_EQ(objects["HiddenChild"],
              (json{{"activeSelf", true}, {"activeInHierarchy", false}, {"count", 1}}));
    // The first of a shared name speaks for it.
    EXPECT_EQ(objects["Twin"], (json{{"activeSelf", true}, {"activeInHierarchy", true}, {"count", 2}}));
    EXPECT_EQ(dump["score"]["value"], 42);
    std::vector<std::string> keys;
    // The order of the keys is checked on a fresh Dump and not on the file read above:
    // nlohmann::json sorts the keys of an object, while ordered_json keeps them as they were
    // inserted.
    const nlohmann::ordered_json ordered = runner.Dump();
    for (const auto& [key, value] : ordered.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "realtime", "timeScale", "objects", "score",
                                              "board"}));
}

TEST_F(HeadlessRunnerTest, AMalformedLineStopsTheRunNamingTheLine) {
    struct Case {
        std::string bad;
        std::string message;
    };
    // Builds a "frames" step whose value is that many arrays, one inside the other: nested(2)
    // gives {"frames": [[]]}.
    const auto nested = [](std::size_t arrays) {
        return R"({"frames": )" + std::string(arrays, '[') + std::string(arrays, ']') + "}";
    };
    // Each entry pairs one bad line with its exact message. With kMaxDepth - 1 arrays the step
    // object brings the depth to the limit itself, so the line parses and is refused for its
    // value; one array more and it is refused as JSON.
    const Case cases[] = {
        {R"({"frames": 2)", "not valid JSON"},
        {R"([1, 2])", "a step must be a JSON object"},
        {R"({})", "empty step"},
        {R"({"jump": 3})", R"(unknown key "jump")"},
        {R"({"frames": 1, "times": 2})", R"(unknown key "times" in a "frames" step)"},
        {R"({"frames": 1, "seconds": 2})", R"("frames" and "seconds" are two steps: one a line)"},
        {R"({"frames": -1})", R"("frames" needs a whole number of frames, 0 or more)"},
        {R"({"frames": 1.5})", R"("frames" needs a whole number of frames, 0 or more)"},
        {R"({"seconds": "1"})", R"("seconds" needs a number of seconds, 0 or more)"},
        {R"({"touch": "pressed", "screen": [1, 2]})",
         R"("touch" needs a phase: began, moved, stationary, ended or canceled)"},
        {R"({"touch": "began"})", R"("touch" needs "world": [x, y] or "screen": [px, py])"},
        {R"({"touch": "began", "screen": [1]})", R"("touch" needs "world": [x, y] or "screen": [px, py])"},
        {R"({"touch": "began", "screen": [1, 2], "world": [1, 2]})",
         R"("touch" needs "world": [x, y] or "screen": [px, py])"},
        {R"({"tap": 3})", R"("tap" needs the name of a scene object)"},
        {R"({"dump": ""})", R"("dump" needs a file name)"},
        // Nesting is refused past the stored JSON's depth limit, the step object counting as one level.
        {nested(JsonText::kMaxDepth - 1), R"("frames" needs a whole number of frames, 0 or more)"},
        {nested(JsonText::kMaxDepth), "not valid JSON"},
        {R"({"tap": ")" + std::string(HeadlessRunner::kMaxLineBytes, 'x') + R"("})",
         "longer than " + std::to_string(HeadlessRunner::kMaxLineBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        // Cut to 80 characters because the last case is longer than kMaxLineBytes and would flood
        // the output of a failure.
        SCOPED_TRACE(c.bad.substr(0, 80));
        const EngineScope freshClock;
        const std::string script = "{\"frames\": 2}\n\n" + c.bad + "\n{\"frames\": 5}\n";
        EXPECT_EQ(Run(script), HeadlessRunner::kExitMalformed);
        EXPECT_EQ(errors.str(), "script line 3: " + c.message + "\n");
        // The steps before it ran; nothing after it did.
        EXPECT_EQ(Time::frameCount(), 2u);
    }
}

// A well-formed step that cannot be carried out in the scene as it stands fails the run with its own code.
TEST_F(HeadlessRunnerTest, AStepThatFailsAtRunTimeStopsTheRunWithItsOwnCode) {
    struct Case {
        const char* step;
        const char* message;
    };
    // Hidden does exist in the scene but is inactive, and the run reports it just like a name that
    // no object has.
    const Case cases[] = {
        {R"({"tap": "Nobody"})", R"(no active scene object named "Nobody")"},
        {R"({"tap": "Hidden"})", R"(no active scene object named "Hidden")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        const EngineScope freshClock;
        const std::string script = "{\"frames\": 2}\n" + std::string(c.step) + "\n{\"frames\": 5}\n";
        EXPECT_EQ(Run(script), HeadlessRunner::kExitFailed);
        EXPECT_EQ(errors.str(), "script line 2: " + std::string(c.message) + "\n");
        EXPECT_EQ(Time::frameCount(), 2u);
    }
}

TEST_F(HeadlessRunnerTest, GameStepsTakeTheirParametersAndReportTheirOwnErrors) {
    std::vector<json> drops;
    // The list at the end names the further keys this step may carry beside "drop". The function
    // can run frames itself in the middle of a script, and they count on the same clock.
    runner.AddStep("drop",
                   [&](const json& step) {
                       if (!step["drop"].is_array()) return StepResult::Malformed(R"("drop" needs [x, y])");
                       drops.push_back(step);
                       runner.RunFrames(step.value("frames", 1));
                       return StepResult::Ok();
                   },
                   {"frames"});
    runner.AddStep("save", [](const json&) { return StepResult::Failed("disk full"); });

    EXPECT_EQ(Run(R"({"drop": [1, 2], "frames": 4})"
                  "\n"
                  R"({"drop": [0, 0]})"),
              HeadlessRunner::kExitOk)
        << errors.str();
    EXPECT_EQ(drops.size(), 2u);
    // The first drop asks for 4 frames, the second falls back to the default of 1.
    EXPECT_EQ(Time::frameCount(), 5u);

    EXPECT_EQ(Run(R"({"drop": 7})"), HeadlessRunner::kExitMalformed);
    // The runner puts the line number in front of the text a game step returns, and the kind of
    // result picks the exit code: Malformed here, Failed for the "save" step below.
    EXPECT_EQ(errors.str(), "script line 1: \"drop\" needs [x, y]\n");
    EXPECT_EQ(Run(R"({"frames": 1})"
                  "\n"
                  R"({"save": true})"),
              HeadlessRunner::kExitFailed);
    EXPECT_EQ(errors.str(), "script line 2: disk full\n");
}

TEST_F(HeadlessRunnerTest, ScreenshotWritesAPngAndUnwritableFilesFailTheRun) {
    platform.SetScreenSize(108, 192);
    const auto file = TempFile("runner_shot.png");
    // Removes the picture of an earlier run, which would otherwise pass the signature check
    // without anything being written.
    std::filesystem::remove(file);
    ASSERT_EQ(Run(R"({"frames": 1})"
                  "\n"
                  R"({"screenshot": ")" +
                  file.string() + R"("})"),
              HeadlessRunner::kExitOk)
        << errors.str();
    std::ifstream png(file, std::ios::binary);
    // Holds eight zero bytes until the read. A missing or shorter file leaves some of them in
    // place and fails the comparison with the PNG signature.
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    // Taken now, without running a frame.
    EXPECT_EQ(Time::frameCount(), 1u);

    // A folder that cannot be made: its name is taken by a file.
    const auto blocker = TempFile("runner_blocker");
    // The temporary stream is closed at the end of this statement, so the file is on the disk
    // before a path below it is tried.
    std::ofstream(blocker) << "file";
    // A stem only; each step below adds its own extension. Nothing can be created under it, since
    // its parent is a regular file.
    const std::string missing = (blocker / "x").string();
    EXPECT_EQ(Run(R"({"dump": ")" + missing + R"(.json"})"), HeadlessRunner::kExitFailed);
    EXPECT_EQ(errors.str(), "script line 1: could not write \"" + missing + ".json\"\n");
    EXPECT_EQ(Run(R"({"screenshot": ")" + missing + R"(.png"})"), HeadlessRunner::kExitFailed);

    std::ostringstream fileErrors;
    // A script that cannot be opened counts as malformed, not failed, and its message has no line
    // number because no line was read.
    EXPECT_EQ(runner.RunScriptFile(missing + ".jsonl", fileErrors), HeadlessRunner::kExitMalformed);
    EXPECT_EQ(fileErrors.str(), "cannot read script " + missing + ".jsonl\n");
}

// A device such as /dev/zero never ends a line nor the file; a pipe ends when its writer does.
TEST_F(HeadlessRunnerTest, ScriptsAreReadFromRegularFilesAndPipesOnly) {
    const auto folder = TempFile("runner_scripts");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "script.jsonl") << "{\"frames\": 3}\n";
    const auto fifo = folder / "fifo";
    // Must exist before the writer starts, or the ofstream would create a regular file of that
    // name.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The writer opens the FIFO once the runner does, writes one step and closes it.
    std::thread writer([&] { std::ofstream(fifo) << "{\"frames\": 3}\n"; });
    struct Case {
        std::filesystem::path file;
        int code;
        std::string errors;
    };
    // The writer sends its step just once, so the FIFO can stand in this table only once; a second
    // read would wait for a writer that is gone.
    const Case cases[] = {
        {folder / "script.jsonl", HeadlessRunner::kExitOk, ""},
        {fifo, HeadlessRunner::kExitOk, ""},
        {"/dev/zero", HeadlessRunner::kExitMalformed,
         "cannot read script /dev/zero: not a regular file or a pipe\n"},
        {folder, HeadlessRunner::kExitMalformed,
         "cannot read script " + folder.string() + ": not a regular file or a pipe\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        const EngineScope freshClock;
        std::ostringstream fileErrors;
        // EXPECT and not ASSERT while the writer runs: leaving the test early would destroy a
        // thread not yet joined, which ends the whole process.
        EXPECT_EQ(runner.RunScriptFile(c.file, fileErrors), c.code);
        EXPECT_EQ(fileErrors.str(), c.errors);
        // A refused file runs no frame, so its fresh clock still stands at 0.
        EXPECT_EQ(Time::frameCount(), c.code == HeadlessRunner::kExitOk ? 3u : 0u);
    }
    // Lets the writer go should the runner have refused the FIFO.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // The descriptor stays open until the thread has finished, so that a writer released by it
    // still has a reader; writing to a pipe without one raises SIGPIPE.
    writer.join();
    ::close(unblock);
}

}  // namespace
