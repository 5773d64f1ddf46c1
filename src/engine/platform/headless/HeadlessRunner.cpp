/*
 * Runs a script by reading one line at a time, parsing it as a JSON object and passing it to the
 * handler of the step it names. Built-in steps and those added from outside sit in the same table
 * and follow the same key checks. Handlers answer with a StepResult, which RunScript turns into a
 * message and an exit code. Steps that pass time end up in RunFrames, which advances the loop and
 * calls the listener; a touch is queued just before its frame. Dumps and screenshots run no frame,
 * so they show the scene as the previous step left it.
 */
#include "engine/platform/headless/HeadlessRunner.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <fstream>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "engine/platform/ScreenPoint.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/storage/JsonText.h"

namespace engine {

namespace {

// The one JSON type of the game, so the library is built into the program once.
using json = nlohmann::ordered_json;

// Names are matched exactly, case included. TouchStep's error message lists the same five, so the
// two change together.
constexpr std::array<std::pair<std::string_view, TouchPhase>, 5> kPhases{{
    {"began", TouchPhase::Began},
    {"moved", TouchPhase::Moved},
    {"stationary", TouchPhase::Stationary},
    {"ended", TouchPhase::Ended},
    {"canceled", TouchPhase::Canceled},
}};

bool IsBlank(std::string_view line) {
    // The parameter is unsigned char because isspace is undefined for negative values, which bytes
    // past 127 can be as plain char. An empty line counts as blank too, as does a lone carriage
    // return.
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return std::isspace(c); });
}

bool IsPoint(const json& value) {
    return value.is_array() && value.size() == 2 && value[0].is_number() && value[1].is_number();
}

// Call IsPoint first: nothing here checks the shape of the value.
Vector2 ToPoint(const json& value) { return {value[0].get<float>(), value[1].get<float>()}; }

// The pointer leads into the JSON value itself, so it is good only as long as the step is. Null
// means not a string, or an empty one.
const std::string* FileName(const json& value) {
    return value.is_string() && !value.get_ref<const std::string&>().empty()
               ? &value.get_ref<const std::string&>()
               : nullptr;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

enum class LineRead { Line, End, TooLong };

// Like getline, but a line past the limit stops the reading there instead of growing without end.
LineRead ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf& buffer = *in.rdbuf();
    // The character stays an int until after the test for the end, so that a byte of 0xFF is not
    // taken for it.
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        if (c == '\n') return LineRead::Line;
        // Tested after the line break, so a line of exactly 65536 bytes still passes; one byte
        // more is refused.
        if (line.size() == HeadlessRunner::kMaxLineBytes) return LineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    // A last line without a line break still counts as a line; the call after it reports the end.
    return line.empty() ? LineRead::End : LineRead::Line;
}

}  // namespace

HeadlessRunner::HeadlessRunner(Scene& scene, HeadlessPlatform& platform)
    : scene_(scene), platform_(platform), loop_(scene, platform), state_(scene) {
    // The built-in handlers hold `this`, so the runner must stay at the address where it was
    // built. Going in first also lets a later AddStep with the same key replace a built-in step.
    AddBuiltInSteps();
}

void HeadlessRunner::AddStep(std::string key, StepHandler handler, std::vector<std::string> parameters) {
    steps_[std::move(key)] = {std::move(handler), std::move(parameters)};
}

void HeadlessRunner::AddDumpSection(std::string key, DumpSection section) {
    state_.AddSection(std::move(key), std::move(section));
}

void HeadlessRunner::AddBuiltInSteps() {
    AddStep("frames", [this](const json& step) { return Frames(step); });
    AddStep("seconds", [this](const json& step) { return Seconds(step); });
    AddStep("touch", [this](const json& step) { return TouchStep(step); }, {"world", "screen"});
    AddStep("tap", [this](const json& step) { return Tap(step); });
    AddStep("dump", [this](const json& step) { return DumpStep(step); });
    AddStep("screenshot", [this](const json& step) { return ScreenshotStep(step); });
}

int HeadlessRunner::RunScriptFile(const std::filesystem::path& file, std::ostream& errors) {
    // A device such as /dev/zero never ends; a file or a pipe (a FIFO, the shell's stdin) does.
    std::error_code error;
    // With the error code, status does not throw. A path that does not exist is let through below,
    // so that opening it fails and gives the plain message.
    const std::filesystem::file_type type = std::filesystem::status(file, error).type();
    if (type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo &&
        type != std::filesystem::file_type::not_found) {
        errors << "cannot read script " << file.string() << ": not a regular file or a pipe\n";
        return kExitMalformed;
    }
    std::ifstream script(file);
    if (!script) {
        errors << "cannot read script " << file.string() << "\n";
        return kExitMalformed;
    }
    return RunScript(script, errors);
}

int HeadlessRunner::RunScript(std::istream& script, std::ostream& errors) {
    std::string line;
    // Blank lines are skipped but still counted, so the number in a message matches the line in
    // the file.
    for (int number = 1;; ++number) {
        const LineRead read = ReadLine(script, line);
        if (read == LineRead::End) return kExitOk;
        if (read == LineRead::TooLong) {
            errors << "script line " << number << ": longer than " << kMaxLineBytes << " bytes\n";
            return kExitMalformed;
        }
        if (IsBlank(line)) continue;
        const StepResult result = RunLine(line);
        if (result.ok()) continue;
        errors << "script line " << number << ": " << result.message << "\n";
        return result.kind == StepResult::Kind::Malformed ? kExitMalformed : kExitFailed;
    }
}

StepResult HeadlessRunner::RunLine(const std::string& line) {
    const json step = JsonText::Parse(line);
    if (step.is_discarded()) return StepResult::Malformed("not valid JSON");
    if (!step.is_object()) return StepResult::Malformed("a step must be a JSON object");
    return Dispatch(step);
}

StepResult HeadlessRunner::Dispatch(const json& step) {
    if (step.empty()) return StepResult::Malformed("empty step");
    // First gather the keys that name steps, then drop those that are parameters of another one
    // present. Say a step "wait" takes "frames": {"wait": 1, "frames": 5} names both, "frames"
    // drops out and "wait" runs. {"frames": 1, "tap": "A"} keeps both and is refused.
    std::vector<std::string> named;
    for (const auto& [key, value] : step.items()) {
        if (steps_.contains(key)) named.push_back(key);
    }
    // A step may take a parameter that is also a step's name ("frames"); the parameter does not count.
    auto isParameterOfAnother = [&](const std::string& key) {
        return std::any_of(named.begin(), named.end(), [&](const std::string& other) {
            const std::vector<std::string>& parameters = steps_.find(other)->second.parameters;
            return other != key && std::find(parameters.begin(), parameters.end(), key) != parameters.end();
        });
    };
    std::vector<std::string> found;
    std::copy_if(named.begin(), named.end(), std::back_inserter(found),
                 [&](const std::string& key) { return !isParameterOfAnother(key); });
    // The ordered JSON type keeps keys as written, so this names the line's first key, and the
    // message below names two steps in script order.
    if (found.empty()) return StepResult::Malformed("unknown key " + Quoted(step.begin().key()));
    if (found.size() > 1) {
        return StepResult::Malformed(Quoted(found[0]) + " and " + Quoted(found[1]) +
                                     " are two steps: one a line");
    }
    const std::string& name = found.front();
    const Step& chosen = steps_.find(name)->second;
    // Being a step's name does not excuse a key here: whatever is left must be a parameter of the
    // chosen step.
    for (const auto& [key, value] : step.items()) {
        if (key != name &&
            std::find(chosen.parameters.begin(), chosen.parameters.end(), key) == chosen.parameters.end()) {
            return StepResult::Malformed("unknown key " + Quoted(key) + " in a " + Quoted(name) + " step");
        }
    }
    // A handler runs only when its own key is in the object. The built-in ones rely on this, since
    // reading a missing key from a const object is undefined.
    return chosen.handler(step);
}

StepResult HeadlessRunner::Frames(const json& step) {
    const json& frames = step["frames"];
    // A number written as 3.0 is not an integer to the library and is refused. The range is
    // checked before the conversion to int; 0 is fine and runs no frame.
    if (!frames.is_number_integer() || frames < 0 || frames > INT_MAX) {
        return StepResult::Malformed("\"frames\" needs a whole number of frames, 0 or more");
    }
    RunFrames(frames.get<int>());
    return StepResult::Ok();
}

StepResult HeadlessRunner::Seconds(const json& step) {
    const json& seconds = step["seconds"];
    // Without the tolerance, 1 s at 1/60 s a frame would be 60.000000000000004 steps and run 61 frames.
    constexpr double kTolerance = 1e-9;
    // Part of a step rounds up to a whole frame: at 1/60 s, 0.02 s is 1.2 steps and runs 2 frames.
    // SetStep keeps the step above zero, so the division holds. Bad input becomes -1 and fails the
    // check below.
    const double frames = seconds.is_number() && seconds >= 0
                              ? std::ceil(seconds.get<double>() / platform_.step() - kTolerance)
                              : -1;
    // Converting a double too large for int is undefined, so the range comes first. For 0 seconds
    // the tolerance gives ceil(-1e-9), a negative zero, which passes and runs no frame.
    if (!(frames >= 0 && frames <= INT_MAX)) {
        return StepResult::Malformed("\"seconds\" needs a number of seconds, 0 or more");
    }
    RunFrames(static_cast<int>(frames));
    return StepResult::Ok();
}

StepResult HeadlessRunner::TouchStep(const json& step) {
    const json& phaseName = step["touch"];
    auto phase = std::find_if(kPhases.begin(), kPhases.end(), [&](const auto& p) {
        return phaseName.is_string() && phaseName.get_ref<const std::string&>() == p.first;
    });
    if (phase == kPhases.end()) {
        return StepResult::Malformed("\"touch\" needs a phase: began, moved, stationary, ended or canceled");
    }
    const bool hasWorld = step.contains("world");
    const bool hasScreen = step.contains("screen");
    // With neither key, the step itself merely gives the reference something to bind to. The next
    // test refuses that case, and the one with both keys, before looking at the point.
    const json& point = hasWorld ? step["world"] : hasScreen ? step["screen"] : step;
    if (hasWorld == hasScreen || !IsPoint(point)) {
        return StepResult::Malformed(R"("touch" needs "world": [x, y] or "screen": [px, py])");
    }
    Vector2 screen = ToPoint(point);
    if (hasWorld) {
        const Camera* camera = Camera::main();
        // Failed rather than malformed: the line is well formed, and it is the scene that lacks
        // something.
        if (!camera) return StepResult::Failed("\"world\" needs a camera in the scene");
        screen = camera->WorldToScreenPoint(Vector3(screen)).xy();
    }
    Touch(phase->second, screen);
    return StepResult::Ok();
}

StepResult HeadlessRunner::Tap(const json& step) {
    const json& name = step["tap"];
    if (!name.is_string()) return StepResult::Malformed("\"tap\" needs the name of a scene object");
    const GameObject* object = scene_.Find(name.get_ref<const std::string&>());
    if (!object)
        return StepResult::Failed("no active scene object named " +
                                  Quoted(name.get_ref<const std::string&>()));
    // The point is worked out once, before any frame runs. Those frames may move or remove the
    // object, so the release uses the same point and the object is not touched again.
    const std::optional<Vector2> screen = ScreenPointOf(*object);
    if (!screen) {
        return StepResult::Failed("tapping the world object " + Quoted(object->name()) + " needs a camera");
    }
    // Each call runs a frame, so a tap takes two: the press in the first, the release in the
    // second.
    Touch(TouchPhase::Began, *screen);
    Touch(TouchPhase::Ended, *screen);
    return StepResult::Ok();
}

StepResult HeadlessRunner::DumpStep(const json& step) const {
    const std::string* file = FileName(step["dump"]);
    if (!file) return StepResult::Malformed("\"dump\" needs a file name");
    return WriteDump(*file) ? StepResult::Ok() : StepResult::Failed("could not write " + Quoted(*file));
}

StepResult HeadlessRunner::ScreenshotStep(const json& step) {
    const std::string* file = FileName(step["screenshot"]);
    if (!file) return StepResult::Malformed("\"screenshot\" needs a file name");
    return WriteScreenshot(*file) ? StepResult::Ok() : StepResult::Failed("could not write " + Quoted(*file));
}

void HeadlessRunner::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // The listener comes after the frame, so it sees that frame's outcome.
        loop_.Frame();
        if (frameListener_) frameListener_();
    }
}

void HeadlessRunner::Touch(TouchPhase phase, Vector2 screen) {
    // Qualified because inside the class the plain name means this method, not the type.
    engine::Touch touch;
    touch.fingerId = 0;
    touch.position = screen;
    // A press starts afresh; other phases measure from the last touch, whichever step made it.
    // Began at (100, 200), then moved to (130, 190), gives (30, -10).
    touch.deltaPosition = phase == TouchPhase::Began ? Vector2{} : screen - lastTouch_;
    touch.phase = phase;
    lastTouch_ = screen;
    // Queued before the frame runs, since PollEvents passes on what the queue holds at that
    // moment.
    platform_.QueueTouch(touch);
    RunFrames(1);
}

bool HeadlessRunner::WriteDump(const std::filesystem::path& file) const {
    // Like screenshots, dumps may name a folder that does not exist yet.
    std::error_code ignored;
    // An error here needs no report of its own: without the folder the file cannot open, and the
    // result below is false.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << Dump().dump(2) << "\n";
    // Flushing before the test brings out write errors that buffered output would hide until the
    // file closes. A failed open shows up here as well.
    return static_cast<bool>(out.flush());
}

bool HeadlessRunner::WriteScreenshot(const std::filesystem::path& file) {
    // Saved at once, unlike RequestScreenshot, which waits for the next rendered frame.
    return platform_.SaveScreenshot(scene_, file);
}

}  // namespace engine
