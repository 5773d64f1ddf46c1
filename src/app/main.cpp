#include <span>

#include "app/App.h"
#include "app/TestScene.h"

int main(int argc, char** argv) {
    dice::App app({.buildScene = dice::BuildTestScene, .extendRunner = {}});
    return app.Run(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)));
}
