#pragma once

#include <SDL.h>

#include <memory>

#include "engine/assets/Image.h"

namespace engine {

class Renderer2D;

// An RGBA surface with SDL's software renderer on it: frames drawn without a window or a display, for
// screenshots and for the headless platform's kept screen.
class SoftwareScreen {
public:
    // Check valid(): SDL may not make it (SDL_GetError says why).
    SoftwareScreen(int width, int height);
    ~SoftwareScreen();
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    bool valid() const { return renderer_ != nullptr; }
    Renderer2D& renderer() { return *renderer_; }
    // What has been drawn so far.
    Image Pixels();

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<Renderer2D> renderer_;
};

}  // namespace engine
