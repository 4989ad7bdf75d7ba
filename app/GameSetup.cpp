#include "app/GameSetup.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "scenes/CoreScenes.h"

namespace app {
namespace {
bool g_headless = true;
}

bool StartGame(const GameSetup& setup) {
    g_headless = setup.headless;
    scenes::RegisterCoreScenes();
    if (!platform::SceneManager::HasScene(setup.scene)) {
        platform::log::Error("No scene named " + setup.scene);
        return false;
    }
    platform::SceneManager::LoadScene(setup.scene);
    return true;
}

void StopGame() {}

bool IsHeadless() {
    return g_headless;
}

bool SaveScreenshot(const std::string&) {
    return false;
}

}  // namespace app
