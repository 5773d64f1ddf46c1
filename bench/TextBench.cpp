#include <benchmark/benchmark.h>

#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "../tests/engine/render/RenderTestSupport.h"
#include "engine/assets/AssetPaths.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

// Text as the game draws it on a phone (1170 x 2532, 1.083 pixels per reference unit): labels through
// the UI's Text, rimmed where the game rims them. The target is tiny, so what is timed is the text's
// own work (layout, glyphs, uploads, vertices) rather than the software rasteriser filling pixels.
namespace {

using namespace engine;

constexpr float kPixelsPerUnit = 1.083f;
constexpr SDL_FRect kBox{0, 0, 16, 16};

struct Style {
    const char* text;
    float fontSize;
    bool bold;
    float outline = 0;
};

void SetUp(Text& label, const Style& style) {
    label.text = style.text;
    label.fontSize = style.fontSize;
    label.bold = style.bold;
    label.outlineWidth = style.outline;
}

// A praise text popping up: from nothing to its size in about ten frames, its points line with it,
// then again from the start, as combo after combo does.
void BM_GrowingText(benchmark::State& state) {
    rendertest::SoftwareTarget target(16, 16);
    Text praise;
    Text points;
    SetUp(praise, {"Amazing!", 100, true, 4});
    SetUp(points, {"+120 points", 56, true, 3});
    DrawList frame;
    int frames = 0;
    for (auto _ : state) {
        const float grown = static_cast<float>(frames++ % 12) / 10;
        frame.Begin(16, 16);
        praise.Draw(frame, kBox, 1, kPixelsPerUnit * grown);
        points.Draw(frame, kBox, 1, kPixelsPerUnit * grown);
        frame.DrawOn(target.renderer());
    }
}
BENCHMARK(BM_GrowingText)->Unit(benchmark::kMicrosecond);

// The labels of a game screen with its settings panel open, drawn once a frame.
void BM_ScreenOfText(benchmark::State& state) {
    rendertest::SoftwareTarget target(16, 16);
    const Style styles[] = {
        {"1280", 110, true, 4},
        {"Best 4096", 48, true},
        {"Goal 1500", 44, false},
        {"Settings", 96, true, 4},
        {"Sound effects", 54, false},
        {"Music", 54, false},
        {"Piece above finger", 50, false},
        {"Resume", 64, true},
        {"Restart", 64, true},
        {"Theme", 64, true},
        {"3", 56, true},
        {"2", 56, true},
        {"Drag the dice onto the board. Three equal neighbours merge into the next level.", 48, true},
    };
    std::array<Text, std::size(styles)> labels;
    for (size_t i = 0; i < labels.size(); ++i) SetUp(labels[i], styles[i]);
    DrawList frame;
    for (auto _ : state) {
        frame.Begin(16, 16);
        for (const Text& label : labels) label.Draw(frame, kBox, 1, kPixelsPerUnit);
        frame.DrawOn(target.renderer());
    }
}
BENCHMARK(BM_ScreenOfText)->Unit(benchmark::kMicrosecond);

// What a text's first frame pays per glyph: rasterising it into the atlas, at the sizes of the game's
// labels on a phone (the atlas starts over whenever it fills, as a long game's would).
void BM_FirstUseOfAGlyph(benchmark::State& state) {
    const std::string bytes = AssetPaths::ReadText("fonts/DejaVuSans-Bold.ttf").value_or("");
    std::optional<Font> font(std::in_place, bytes);
    const int sizes[] = {48, 54, 60, 64, 70, 104, 119};
    constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    size_t next = 0;
    for (auto _ : state) {
        const size_t at = next++ % (kLetters.size() * std::size(sizes));
        // Each size once per round of letters, and every round a new generation, so each bake is a first.
        if (at == 0 && next > 1) {
            state.PauseTiming();
            font.emplace(bytes);
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(
            font->Bake(static_cast<char32_t>(kLetters[at % kLetters.size()]), sizes[at / kLetters.size()]));
    }
}
BENCHMARK(BM_FirstUseOfAGlyph)->Unit(benchmark::kMicrosecond);

}  // namespace
