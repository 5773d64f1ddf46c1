/*
 * Turns the command line into an AppOptions value, or into nothing plus a reason. Parse walks the
 * arguments once, handling the switches itself and looking every other flag up in a table of
 * setters, which write into the options and return whether the value was acceptable. A setter may
 * store a value before rejecting it; that does no harm because Parse then drops the whole object.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <string_view>

namespace dice {

namespace {

// The whole text must be a number in range: "12" passes, while "", "12px", " 12" and "+12" fail,
// as does "-1" for an unsigned Number.
template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    const char* end = text.data() + text.size();
    auto [last, failure] = std::from_chars(text.data(), end, value);
    return failure == std::errc{} && last == end;
}

bool ParseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" fails because
    // "20x30" is not wholly a number.
    const size_t x = text.find('x');
    const auto fits = [](int side) { return side > 0 && side <= AppOptions::kMaxScreenSide; };
    return x != std::string_view::npos && ParseNumber(text.substr(0, x), width) &&
           ParseNumber(text.substr(x + 1), height) && fits(width) && fits(height);
}

using ValueSetter = std::function<bool(AppOptions&, std::string_view)>;

ValueSetter PathFlag(std::optional<std::filesystem::path> AppOptions::*member) {
    return [member](AppOptions& o, std::string_view v) {
        o.*member = std::filesystem::path(v);
        return !v.empty();
    };
}

const std::map<std::string_view, ValueSetter>& ValueFlags() {
    // Built on the first call and shared after that; the keys view string literals, so they stay
    // valid.
    static const std::map<std::string_view, ValueSetter> flags{
        {"--data-dir", PathFlag(&AppOptions::dataDir)},
        {"--seed", [](AppOptions& o, std::string_view v) { return ParseNumber(v, o.seed.emplace()); }},
        {"--assets", PathFlag(&AppOptions::assets)},
        {"--frames", [](AppOptions& o,
                        std::string_view v) { return ParseNumber(v, o.frames.emplace()) && *o.frames >= 0; }},
        {"--script", PathFlag(&AppOptions::script)},
        {"--dump", PathFlag(&AppOptions::dump)},
        {"--screenshot", PathFlag(&AppOptions::screenshot)},
        {"--bot",
         [](AppOptions& o, std::string_view v) { return ParseNumber(v, o.bot.emplace()) && *o.bot > 0; }},
        {"--ads",
         [](AppOptions& o, std::string_view v) {
             o.ads = std::string(v);
             return v == "local" || v == "none" || v == "fail" || v == "script";
         }},
        {"--size", [](AppOptions& o, std::string_view v) { return ParseSize(v, o.width, o.height); }},
    };
    return flags;
}

// Flags that only make sense without a window.
constexpr std::string_view kHeadlessOnly[] = {"--script", "--dump", "--screenshot", "--size", "--bot"};

}  // namespace

std::optional<AppOptions> AppOptions::Parse(std::span<const char* const> args, std::string& error) {
    AppOptions options;
    std::string_view headlessFlag;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        // Help does not end the parse, so a bad argument after it is still an error.
        if (flag == "--help" || flag == "-h") {
            options.help = true;
            continue;
        }
        if (flag == "--headless") {
            options.headless = true;
            continue;
        }
        auto setter = ValueFlags().find(flag);
        if (setter == ValueFlags().end()) {
            error = "unknown option " + std::string(flag);
            return std::nullopt;
        }
        // The bounds test comes first, so the setter never reads past the last argument.
        if (i + 1 >= args.size() || !setter->second(options, args[i + 1])) {
            error = std::string(flag) + (i + 1 >= args.size()
                                             ? " needs a value"
                                             : " has a bad value \"" + std::string(args[i + 1]) + "\"");
            return std::nullopt;
        }
        // Steps over the value, so in "--seed 7" the 7 is not looked up as a flag.
        ++i;
        for (std::string_view only : kHeadlessOnly) {
            if (flag == only) headlessFlag = only;
        }
    }
    // Checked after the loop so that --headless may stand anywhere; with several such flags, the
    // error names the last one.
    if (!options.headless && !headlessFlag.empty()) {
        error = std::string(headlessFlag) + " needs --headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace dice
