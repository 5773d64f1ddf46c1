#include <span>

#include "app/App.h"
#include "scene/GameDump.h"
#include "scene/GameScene.h"

#ifdef DICE_HEADLESS_TOOLS
#include "tools/Bot.h"
#include "tools/RunnerSteps.h"
#endif

int main(int argc, char** argv) {
    dice::GameEntry entry;
    entry.buildScene = dice::BuildGameScene;
    entry.extendDump = dice::RegisterGameDump;
#ifdef DICE_HEADLESS_TOOLS
    // The runner's game steps and the bot are tools of the desktop build; the web page runs no script.
    entry.extendRunner = dice::RegisterGameRunner;
    entry.runBot = [](engine::HeadlessRunner& runner, int games) { return dice::RunBot(runner, games); };
#endif
    dice::App app(entry);
    return app.Run(std::span<const char* const>(argv + 1, static_cast<size_t>(argc - 1)));
}
