#pragma once
// Starting and stopping the game around the frame loop: scenes, rendering,
// the frame hooks of the services.

#include <string>

#include "core/SceneNames.h"

namespace app {

struct GameSetup {
    bool headless = false;
    std::string scene = core::kInitScene;
    int level = 0;  // battle scene level (0: keep the stored one)
    bool arena = false;
};

bool StartGame(const GameSetup& setup);
void StopGame();
bool IsHeadless();
bool SaveScreenshot(const std::string& path);

}  // namespace app
