#include <span>

#include "app/App.h"
#include "input/Bot.h"
#include "scene/GameRunner.h"
#include "scene/GameScene.h"

int main(int argc, char** argv) {
    dice::App app(
        {.buildScene = dice::BuildGameScene,
         .extendRunner = dice::RegisterGameRunner,
         .extendDump = dice::RegisterGameDump,
         .runBot = [](engine::HeadlessRunner& runner, int games) { return dice::RunBot(runner, games); }});
    return app.Run(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)));
}
