#pragma once

#include <string>
#include <utility>

namespace engine {

// What one script step came to. A malformed step is the script's fault (exit code 2); a failed one
// could not be carried out, such as a file that cannot be written (exit code 1).
struct StepResult {
    enum class Kind { Ok, Malformed, Failed };

    Kind kind = Kind::Ok;
    std::string message;

    static StepResult Ok() { return {}; }
    static StepResult Malformed(std::string why) { return {Kind::Malformed, std::move(why)}; }
    static StepResult Failed(std::string why) { return {Kind::Failed, std::move(why)}; }
    bool ok() const { return kind == Kind::Ok; }
};

}  // namespace engine
