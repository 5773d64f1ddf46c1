// The yardstick for the game: the least an SDL2 program does with one window and one renderer. One
// texture made in memory, 80 textured quads a frame, nothing else. Built by the same Emscripten, it is
// the page the game's page is measured against; built natively, the desktop window the game's memory is
// measured against (it runs until its window is closed, or for the seconds its one argument gives).

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <array>
#include <cmath>
#include <cstdint>

namespace {

// Setup in main runs once and hands a single Page to the browser's loop, which passes it back to
// Frame on every call. The window must exist before the renderer, and the renderer before the
// texture. After that only the frame counter changes, and it drives the motion.
constexpr int kQuads = 80;
constexpr int kTextureSize = 64;

struct Page {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int frame = 0;
    bool quit = false;
};

SDL_Texture* MakeTexture(SDL_Renderer* renderer) {
    std::array<uint32_t, kTextureSize * kTextureSize> pixels{};
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            // Cells are 8 texels wide: x=7, y=0 gives 0 and is light, x=8, y=0 gives 1 and is
            // dark.
            const bool light = ((x / 8) + (y / 8)) % 2 == 0;
            pixels[static_cast<size_t>(y * kTextureSize + x)] = light ? 0xfff2c14eu : 0xff1d2a44u;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             kTextureSize, kTextureSize);
    // The pitch is in bytes: 64 texels of 4 bytes make 256 per row.
    SDL_UpdateTexture(texture, nullptr, pixels.data(), kTextureSize * 4);
    return texture;
}

void Frame(void* argument) {
    auto* page = static_cast<Page*>(argument);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) page->quit = true;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(page->renderer, &width, &height);
    SDL_SetRenderDrawColor(page->renderer, 29, 42, 68, 255);
    SDL_RenderClear(page->renderer);
    const float side = static_cast<float>(width) / 8;
    for (int i = 0; i < kQuads; ++i) {
        const float wobble = std::sin(0.05f * static_cast<float>(page->frame + i)) * side * 0.1f;
        const SDL_FRect quad{static_cast<float>(i % 8) * side + wobble, static_cast<float>(i / 8) * side,
                             side, side};
        SDL_RenderCopyF(page->renderer, page->texture, nullptr, &quad);
    }
    SDL_RenderPresent(page->renderer);
    ++page->frame;
}

#ifndef __EMSCRIPTEN__
// What the browser's main loop does: frames until the window closes, paced by vsync or, without it, to 60
// a second.
void RunFrames(Page& page, Uint32 seconds) {
    constexpr Uint32 kFrameMilliseconds = 16;
    const Uint32 end = SDL_GetTicks() + seconds * 1000;
    while (!page.quit && (seconds == 0 || !SDL_TICKS_PASSED(SDL_GetTicks(), end))) {
        const Uint32 start = SDL_GetTicks();
        Frame(&page);
        const Uint32 spent = SDL_GetTicks() - start;
        if (spent < kFrameMilliseconds) SDL_Delay(kFrameMilliseconds - spent);
    }
}
#endif

}  // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    static Page page;
    page.window = SDL_CreateWindow("Bare SDL2 page", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 390, 844,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    page.renderer = SDL_CreateRenderer(page.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!page.window || !page.renderer) return 1;
    page.texture = MakeTexture(page.renderer);
#ifdef __EMSCRIPTEN__
    emscripten_set_main_loop_arg(&Frame, &page, 0, 1);
#else
    RunFrames(page, argc > 1 ? static_cast<Uint32>(SDL_atoi(argv[1])) : 0);
    SDL_DestroyTexture(page.texture);
    SDL_DestroyRenderer(page.renderer);
    SDL_DestroyWindow(page.window);
    SDL_Quit();
#endif
    return 0;
}
