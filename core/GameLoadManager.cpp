/*
 * Runs the loading screen as one coroutine, which takes its target from the static NameScene that
 * callers set beforehand.
 */
#include "core/GameLoadManager.h"

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace core {

std::string GameLoadManager::NameScene;

namespace {
const platform::ClassState::Registrar kReset("core::GameLoadManager",
                                             [] { GameLoadManager::NameScene.clear(); });
}

void GameLoadManager::Start() {
    StartCoroutine(LoadNext());
}

platform::Routine GameLoadManager::LoadNext() {
    if (NameScene.empty()) {
        platform::log::Error("GameLoadManager: no scene to load next");
        co_return;
    }
    auto op = platform::SceneManager::LoadSceneAsync(NameScene);
    // Without this a quick load would switch scenes before kHoldSeconds had passed; a slower load
    // still activates only once it is ready.
    op->allowSceneActivation = false;
    co_await platform::WaitForSecondsRealtime(kHoldSeconds);
    op->allowSceneActivation = true;
}

}  // namespace core
